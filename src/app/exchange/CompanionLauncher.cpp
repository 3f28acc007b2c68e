/*
 * Finds, starts and talks to the companion programs. Each companion is a CompanionProgram value
 * built fresh by a function in Companions; its path is the program folder plus its executable, and
 * its window is looked up by title among key-message windows. One shared limit, 5000 ms unless
 * changed, bounds both the wait for a window and the window lookup when a key message is sent. The
 * no-answer and missing-companion boxes go through the shared prompts.
 */
#include "app/exchange/CompanionLauncher.h"

#include "addressbook/CompanionFiles.h"

#include "core/Prompt.h"
#include "platform/KeyMessage.h"
#include "platform/Shell.h"
#include "storage/DataPaths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

namespace {

// A function-local static, so the limit exists before its first use; every wait and send reads it,
// and SetCompanionWaitLimit writes through this same reference.
int &waitLimit()
{
    static int limit = 5000;
    return limit;
}

} // namespace

namespace Companions {
CompanionProgram addressBook()
{
    return {QStringLiteral("Corvid"), QStringLiteral("corvid"), AddressBookTitle()};
}
CompanionProgram accounting()
{
    return {QStringLiteral("Ledra"), QStringLiteral("ledra"), QStringLiteral("Ledra[Qavo Worksアプリ]")};
}
CompanionProgram postalCodeSearch()
{
    return {QStringLiteral("Zipfin"), QStringLiteral("zipfin"), QString()};
}
CompanionProgram moneyTransfer()
{
    return {QStringLiteral("Transa"), QStringLiteral("transa"), QString()};
}
} // namespace Companions

QString MakerHomePage()
{
    return QStringLiteral("https://qavoworks.example/");
}

QString CompanionPath(const CompanionProgram &companion)
{
    return ProgramFolder() + QLatin1Char('/') + companion.executable;
}

bool CompanionInstalled(const CompanionProgram &companion)
{
    const QFileInfo file(CompanionPath(companion));
    return file.isFile() && file.isExecutable();
}

bool StartCompanion(const CompanionProgram &companion, const QStringList &arguments, bool minimised)
{
    return shell().startProgram(CompanionPath(companion), arguments, ProgramFolder(), minimised);
}

bool CompanionWindowExists(const CompanionProgram &companion)
{
    return KeyMessageWindowExists(companion.title);
}

bool WaitForCompanionWindow(const CompanionProgram &companion)
{
    // The deadline starts once, before polling. With 5000 ms the window is checked about every 50
    // ms, so roughly 100 times. A limit of 0 has already expired and only the first check counts;
    // a negative limit makes QDeadlineTimer wait forever.
    const QDeadlineTimer deadline(waitLimit());
    while (!KeyMessageWindowExists(companion.title)) {
        if (deadline.hasExpired()) return false;
        // Input events stay queued during the wait, so the user cannot start another action
        // meanwhile; paint and other events still run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(50);
    }
    return true;
}

bool SendKeyMessageToCompanion(const CompanionProgram &companion, const QString &text)
{
    // The time limit is for finding the window. Once the companion has the message, the program waits for
    // it to be handled, as a synchronous send does, so that the exchange file it reads is not replaced
    // meanwhile; a companion that takes long (or asks its user something) is no failure, and after a
    // minute the program simply goes on.
    constexpr int HandlingWaitMs = 60000;
    // Only a missing window counts as failure; any other delivery outcome, including handling that
    // runs past a minute, returns true.
    return DeliverKeyMessage(companion.title, text, waitLimit(), HandlingWaitMs, true)
           != KeyMessageDelivery::NoWindow;
}

int CompanionWaitLimit()
{
    return waitLimit();
}

void SetCompanionWaitLimit(int milliseconds)
{
    waitLimit() = milliseconds;
}

void TellCompanionDidNotAnswer(const CompanionProgram &companion)
{
    prompts().notify(companion.name + QStringLiteral("から応答がありませんでした。\n") + companion.name +
                         QStringLiteral("が起動しているか確認して、もう一度お試しください。"),
                     PromptIcon::Exclamation);
}

void OfferMissingCompanion(const CompanionProgram &companion, int majorVersion)
{
    const QString version = companion.name + QStringLiteral("Ver") + QString::number(majorVersion);
    const QString visit = QStringLiteral("Qavo Worksホームページへアクセスしますか？");
    PromptAnswer answer;
    // Companions are told apart by their executable names. These two get the Question form under
    // the application's title.
    if (companion.executable == Companions::moneyTransfer().executable ||
        companion.executable == Companions::accounting().executable) {
        answer =
            prompts().ask(AppTitle(), version + QStringLiteral(" がインストールされていません。\n") + visit,
                          PromptIcon::Question, PromptButtons::YesNo);
    } else {
        // The address book gets a download line of its own; the postal-code search gets the
        // general one.
        const QString download =
            companion.executable == Companions::addressBook().executable
                ? QStringLiteral("CorvidはQavo Worksホームページからダウンロードしていただけます")
                : QStringLiteral("Qavo Worksホームページからダウンロードしていただけます");
        answer = prompts().ask(QStringLiteral("[Qavo Worksアプリ]"),
                               version + QStringLiteral(" がインストールされていません\n") + download +
                                   QLatin1Char('\n') + visit,
                               PromptIcon::Exclamation, PromptButtons::YesNo);
    }
    // The home page opens only on Yes; any other answer does nothing.
    if (answer == PromptAnswer::Yes) shell().openUrl(MakerHomePage());
}
