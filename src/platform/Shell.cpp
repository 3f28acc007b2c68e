#include "platform/Shell.h"

#include "core/Prompt.h"
#include "platform/FileOpening.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// How long the opener is watched: one that fails does so at once (no program for the file, no browser);
// one that is still running then has shown the file (some openers run as long as the viewer is open).
constexpr int OpenerWatchMs = 10000;

// Hands target to the desktop's opener (xdg-open, which asks the desktop's own). False when there is no
// opener or it cannot start; when it ends with a failure while watched, the user is told failureText.
// The opener is not stopped when the program ends.
bool HandToOpener(const QString &target, const QString &failureText)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    auto *process = new QProcess; // no parent: ending the program must not end a viewer it started
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(opener, {target});
    if (!process->waitForStarted(5000)) {
        delete process;
        return false;
    }
    // Only a failure while watched is told; after that the process is left to itself (reaped, then deleted).
    const auto watching = std::make_shared<bool>(true);
    QTimer::singleShot(OpenerWatchMs, process, [watching] { *watching = false; });
    QObject::connect(process, &QProcess::finished, process,
                     [process, watching, failureText](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (*watching && (status != QProcess::NormalExit || exitCode != 0))
                             prompts().notify(failureText, PromptIcon::Information);
                     });
    return true;
}

class DesktopShell : public Shell
{
public:
    bool openFile(const QString &path) override
    {
        if (!QFileInfo::exists(path))
            return false;
        const QString absolute = QFileInfo(path).absoluteFilePath();
        return HandToOpener(absolute, CannotOpenFileText(absolute));
    }

    bool openUrl(const QString &address) override
    {
        const QUrl url(address, QUrl::StrictMode);
        // Only web addresses: a handed-in text must not open a local program or file by its scheme.
        if (!url.isValid() || (url.scheme() != QStringLiteral("https") && url.scheme() != QStringLiteral("http")))
            return false;
        const QString text = url.toString(QUrl::FullyEncoded);
        const QString failure = QStringLiteral("ホームページを表示するブラウザが見つかりません。\n"
                                               "ブラウザで次のアドレスを開いてください。\n\n")
                                + text;
        if (HandToOpener(text, failure))
            return true;
        prompts().notify(failure, PromptIcon::Information);
        return false;
    }

    bool startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder,
                      bool) override
    {
        // A window cannot be asked portably to start minimised; the program starts normally.
        return QProcess::startDetached(program, arguments, workingFolder);
    }
};

} // namespace

Shell *desktopShell()
{
    static DesktopShell shell;
    return &shell;
}
