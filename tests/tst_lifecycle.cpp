// The running window program: a question raised by a key message and answered late, the signals that end
// it while a box is open, and the slip kept for the next start.

#include "TestHome.h"

#include "app/shell/MainWindow.h"
#include "app/printing/PrintService.h"
#include "app/printing/PrinterDialog.h"
#include "app/history/SlipFileActions.h"
#include "app/printing/SlipPrintCommands.h"
#include "app/shell/WindowProgram.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "exchange/ExchangeFile.h"
#include "platform/KeyMessage.h"
#include "platform/SingleInstance.h"
#include "storage/DataPaths.h"
#include "storage/SlipRecovery.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalSocket>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

const char *const kWindowHelper = "--window-helper";

// Answers every question after the user has thought about it for a while: the box's own event loop runs
// meanwhile, as it does for a message box.
class LateAnswers : public Prompt
{
public:
    PromptAnswer ask(const QString &, const QString &text, PromptIcon, PromptButtons) override
    {
        questions << text;
        if (whileAsking)
            whileAsking();
        QEventLoop thinking;
        QTimer::singleShot(delayMs, Qt::PreciseTimer, &thinking, &QEventLoop::quit);
        thinking.exec();
        return answer;
    }

    int delayMs = 10000;
    PromptAnswer answer = PromptAnswer::Yes;
    std::function<void()> whileAsking;
    QStringList questions;
};

// The helper mode of this executable: the window program as the desktop starts it, in the home given by
// the environment. Once shown, a slip is typed and the role's box is opened; "box" is written on standard
// output once a modal box is up. The role "key" opens none itself: a key message from the test does.
int runWindowHelper(char *argv[], const QString &role)
{
    return RunWindowProgram(1, argv, [role](MainWindow &form) {
        SlipEditor &editor = form.editor();
        editor.setPartyLine(1, QStringLiteral("東京都千代田区千代田1-1"));
        editor.setPartyLine(3, QStringLiteral("未保存商店"));
        editor.setProductName(0, QStringLiteral("りんご"));
        editor.setQuantity(0, QStringLiteral("3"));
        editor.setUnitPrice(0, QStringLiteral("150"));
        auto *poll = new QTimer(&form);
        QObject::connect(poll, &QTimer::timeout, poll, [poll] {
            if (QApplication::activeModalWidget()) {
                std::fputs("box\n", stdout);
                std::fflush(stdout);
                poll->stop();
            }
        });
        poll->start(50);
        QTimer::singleShot(0, &form, [&form, role] {
            if (role == QStringLiteral("unsaved"))
                form.ConfirmDiscardChanges();
            else if (role == QStringLiteral("print"))
                form.printService().printerDialog().Run();
            else if (role == QStringLiteral("notice"))
                prompts().notify(QStringLiteral("お知らせ"));
        });
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
    });
}

} // namespace

class TestLifecycle : public QObject
{
    Q_OBJECT

private slots:
    // A slip kept by one test is not offered to the next.
    void init() { RemoveRecoveryFile(DefaultAppDataDir()); }
    void lateAnswerToAKeyMessageQuestion_data();
    void lateAnswerToAKeyMessageQuestion();
    void signalEndsTheProgramWhateverBoxIsOpen_data();
    void signalEndsTheProgramWhateverBoxIsOpen();
    void keptSlipIsDroppedOnceSaved_data();
    void keptSlipIsDroppedOnceSaved();
};

void TestLifecycle::lateAnswerToAKeyMessageQuestion_data()
{
    QTest::addColumn<bool>("senderWaits");
    QTest::newRow("the companion waits for the answer") << true;
    QTest::newRow("the companion gives up while the question is open") << false;
}

void TestLifecycle::lateAnswerToAKeyMessageQuestion()
{
    // The postal-code search answers with Shift+F9 while a longer address is typed: the window asks
    // whether to replace it, and the user answers only after 10 seconds, long after the channel's own time
    // for a message.
    QFETCH(bool, senderWaits);
    LateAnswers prompt;
    PromptGuard guard(&prompt);
    auto form = std::make_unique<MainWindow>(QStringList{});
    QVERIFY(form->startUp());
    form->show();
    form->editor().setPartyLine(1, QStringLiteral("東京都千代田区千代田1-1"));
    QVERIFY(WriteExchangeFile(ExchangeFilePath(AppDataDir(), ExchangeFiles::PostalCodeResult()),
                              {QStringLiteral("100-0001"), QStringLiteral("東京都千代田区千代田")}));

    QElapsedTimer clock;
    clock.start();
    QProcess sender;
    QLocalSocket leaving;
    if (senderWaits) {
        sender.start(QStringLiteral(PELMO_BUILD_DIR "/src/pelmo-sendkey"), {AppTitle(), QStringLiteral("120_1")});
        QVERIFY(sender.waitForStarted(10000));
    } else {
        leaving.connectToServer(KeyMessageSocketPath(AppTitle()));
        QVERIFY(leaving.waitForConnected(2000));
        leaving.write(QByteArray("120_1") + '\0');
        QVERIFY(leaving.waitForBytesWritten(2000));
        prompt.whileAsking = [&leaving] { QTimer::singleShot(500, &leaving, [&leaving] { leaving.abort(); }); };
    }
    QTRY_COMPARE_WITH_TIMEOUT(form->editor().document().Party[1], QStringLiteral("東京都千代田区千代田"), 30000);
    QVERIFY(clock.elapsed() >= prompt.delayMs);
    QCOMPARE(prompt.questions.size(), 1);
    QVERIFY2(prompt.questions[0].startsWith(QStringLiteral("すでに住所が入力されています")),
             qPrintable(prompt.questions[0]));
    if (senderWaits) {
        QTRY_COMPARE_WITH_TIMEOUT(sender.state(), QProcess::NotRunning, 5000);
        QCOMPARE(sender.exitCode(), 0);
    }
    // The window goes on taking key messages.
    prompt.delayMs = 0;
    form->editor().setPartyLine(1, QStringLiteral("東京都千代田区千代田1-1"));
    QProcess again;
    again.start(QStringLiteral(PELMO_BUILD_DIR "/src/pelmo-sendkey"), {AppTitle(), QStringLiteral("120_1")});
    QTRY_COMPARE_WITH_TIMEOUT(again.state(), QProcess::NotRunning, 10000);
    QCOMPARE(again.exitCode(), 0);
    QCOMPARE(form->editor().document().Party[1], QStringLiteral("東京都千代田区千代田"));
    form->CloseWithoutAsking();
}

void TestLifecycle::signalEndsTheProgramWhateverBoxIsOpen_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("signal");
    QTest::newRow("question raised by a key message, SIGTERM") << QStringLiteral("key") << int(SIGTERM);
    QTest::newRow("unsaved-slip question, SIGHUP") << QStringLiteral("unsaved") << int(SIGHUP);
    QTest::newRow("print dialog, SIGTERM") << QStringLiteral("print") << int(SIGTERM);
    QTest::newRow("notice, SIGTERM") << QStringLiteral("notice") << int(SIGTERM);
}

void TestLifecycle::signalEndsTheProgramWhateverBoxIsOpen()
{
    QFETCH(QString, role);
    QFETCH(int, signal);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString config = home.filePath(QStringLiteral("config"));
    const QString appData = config + QStringLiteral("/pelmo");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kWindowHelper), role});
    QVERIFY(program.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine(), 30000);
    QCOMPARE(program.readLine().trimmed(), QByteArray("shown"));

    QProcess sender;
    if (role == QStringLiteral("key")) {
        QVERIFY(WriteExchangeFile(ExchangeFilePath(appData, ExchangeFiles::PostalCodeResult()),
                                  {QStringLiteral("100-0001"), QStringLiteral("東京都千代田区千代田")}));
        sender.setProcessEnvironment(env);
        sender.start(QStringLiteral(PELMO_BUILD_DIR "/src/pelmo-sendkey"), {AppTitle(), QStringLiteral("120_1")});
        QVERIFY(sender.waitForStarted(10000));
    }
    QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine(), 10000);
    QCOMPARE(program.readLine().trimmed(), QByteArray("box"));
    const QString settings = appData + QStringLiteral("/pelm7.ini");
    QVERIFY(!QFile::exists(settings));

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(::kill(static_cast<pid_t>(program.processId()), signal), 0);
    QVERIFY2(program.waitForFinished(2000), "the program still runs 2 seconds after the signal");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    // The typed slip waits for the next start, the settings are written, and the next start is not stopped.
    const std::optional<SlipDocument> kept = ReadRecoveryFile(appData);
    QVERIFY(kept);
    QCOMPARE(kept->Party[3], QStringLiteral("未保存商店"));
    QCOMPARE(kept->Party[1], QStringLiteral("東京都千代田区千代田1-1")); // the question was not answered
    QVERIFY(QFileInfo(settings).size() > 0);
    SingleInstance next(runtime + QStringLiteral("/pelmo.lock"));
    QVERIFY(next.tryAcquire());
    QVERIFY(next.isHeld());
    if (role == QStringLiteral("key")) {
        QVERIFY(sender.waitForFinished(5000)); // its window is gone; the message had been taken
        QCOMPARE(sender.exitCode(), 0);
    }
}

void TestLifecycle::keptSlipIsDroppedOnceSaved_data()
{
    QTest::addColumn<bool>("saved");
    QTest::newRow("saved after all") << true;
    QTest::newRow("still unsaved") << false;
}

void TestLifecycle::keptSlipIsDroppedOnceSaved()
{
    // The desktop session announced its end, so the unsaved slip was kept for the next start; then the
    // session went on and the user saved the slip. The next start must not offer it again.
    QFETCH(bool, saved);
    ScriptedPrompt prompt;
    prompt.defaultAnswer = PromptAnswer::Yes;
    PromptGuard guard(&prompt);
    auto form = std::make_unique<MainWindow>(QStringList{});
    QVERIFY(form->startUp());
    form->editor().setPartyLine(3, QStringLiteral("保存商店"));
    form->editor().setProductName(0, QStringLiteral("みかん"));
    form->editor().setQuantity(0, QStringLiteral("1"));
    form->KeepUnsavedSlip();
    QVERIFY(ReadRecoveryFile(AppDataDir()));
    if (saved)
        QVERIFY(form->slipFiles()->saveSlip(false).saved);
    form->close();
    QCOMPARE(bool(ReadRecoveryFile(AppDataDir())), !saved);
    RemoveRecoveryFile(AppDataDir());
}

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], kWindowHelper) == 0)
        return runWindowHelper(argv, QString::fromLocal8Bit(argv[2]));
    TestHome home;
    QApplication app(argc, argv);
    // Closing one test's window must not end the event loops of the next one's questions.
    app.setQuitOnLastWindowClosed(false);
    TestLifecycle tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_lifecycle.moc"
