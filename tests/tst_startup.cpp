/*
 * Tests the start-up pieces: reading the label file and the slip-name file, the command-line
 * token, captions, the single-instance lock, the desktop opener and key messages over a local
 * socket. The executable has two roles: main checks for the helper argument first and then runs
 * holdLock instead of the tests, so startHolder can start a second process that holds a lock while
 * this one tries to take it. Files under test are written as CP932 text with CRLF line ends,
 * through crLfFile and writeBytes. Tests that change XDG_RUNTIME_DIR, TMPDIR or PATH put the old
 * values back after use.
 */
#include "TestHome.h"

#include "app/shell/MainWindow.h"
#include "core/Prompt.h"
#include "platform/FileOpening.h"

#include "core/SlipDocument.h"
#include "platform/KeyMessage.h"
#include "platform/Shell.h"
#include "platform/SingleInstance.h"
#include "storage/Cp932.h"
#include "storage/DataPaths.h"
#include "storage/LabelFile.h"
#include "storage/SettingsStartup.h"
#include "storage/SlipNames.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Replaces the whole file with the given bytes. If the open fails, QVERIFY records the failure and
// returns from this helper only, so the calling test keeps running.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Encodes each line with EncodeCp932 and puts CRLF after every line, the last one included. For
// example {"A", ""} gives "A\r\n\r\n", and an empty list gives empty bytes.
QByteArray crLfFile(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += EncodeCp932(line) + "\r\n";
    return bytes;
}

// Argument that main checks to enter helper mode; the lock path follows it as the third argument.
const char *const kHoldLock = "--hold-lock";

// The helper mode of this executable: takes the lock named on the command line, says "held" or "refused",
// then keeps it until its standard input closes. A refused copy ends at once with status 0, as the program
// does.
int holdLock(const QString &path)
{
    SingleInstance instance(path);
    // A refused copy prints its answer and exits with 0, which lockHeldByAnotherProcess checks
    // for.
    if (!instance.tryAcquire()) {
        std::fputs("refused\n", stdout);
        // Flushing is needed because stdout to a pipe is buffered; without it the parent's
        // waitForReadyRead and readLine would not see the word while this process is still
        // waiting.
        std::fflush(stdout);
        return 0;
    }
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    // Blocks until the parent closes its write channel, or until the process is killed. The
    // SingleInstance stays in scope until then.
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}

} // namespace

// QTest data columns can only carry types known to the meta-type system, so this lets
// commandLine_data use StartToken.
Q_DECLARE_METATYPE(StartToken)

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void labelFile_data();
    void labelFile();
    void labelFileMissing();

    void slipNameFileMoved();
    void slipNameFileKeptWhenProgramFolderRefuses();
    void slipKindList_data();
    void slipKindList();
    void blankSlipNameLines();

    void commandLine_data();
    void commandLine();
    void captions();
    void typefaceMarker();

    void secondAcquirerRefused();
    void lockHeldByAnotherProcess();
    void lockWithoutRuntimeFolder();
    void lockOfACrashedCopyIsTakenOver();
    void lockThatNoRunningCopyHolds_data();
    void lockThatNoRunningCopyHolds();
    void lockOfAnEarlierVersionStillCounts();
    void startsWithoutPrivateRuntimeFolder();

    void shellRefusesNonWebAddresses();
    void failedOpenerIsTold_data();
    void failedOpenerIsTold();

    void keyMessageReceived();
    void staleKeyMessageSocketReplaced();

private:
    // Starts this executable in helper mode on lockPath and waits until it has printed its first
    // line.
    QProcess *startHolder(const QString &lockPath);
};

// Lines of a full label file: every line its own distinct text.
static QStringList fullLabelLines()
{
    QStringList lines;
    for (int n = 1; n <= 25; ++n)
        lines << QStringLiteral("見出し%1").arg(n);
    lines[15] = QStringLiteral("＄");
    return lines;
}

void TestStartup::labelFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("appliedLines");

    // The lines that are applied from a full file: 1–12 without 6, then 14–17, then 20–23.
    const QList<int> applied23 = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 20, 21, 22, 23};
    QTest::newRow("23 lines and more") << crLfFile(fullLabelLines()) << applied23;
    // With only 17 lines, applying stops at the honorific and no invoice caption is set.
    QTest::newRow("17 lines") << crLfFile(fullLabelLines().mid(0, 17))
                              << QList<int>{1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17};
    QStringList gaps = fullLabelLines().mid(0, 23);
    for (int n : {2, 14, 16, 21})
        gaps[n - 1].clear();
    QTest::newRow("empty lines change nothing")
        << crLfFile(gaps) << QList<int>{1, 3, 4, 5, 7, 8, 9, 10, 11, 12, 15, 17, 20, 22, 23};
    // The same first five lines with LF line ends are still split into lines.
    QByteArray lf = crLfFile(fullLabelLines().mid(0, 5));
    lf.replace("\r\n", "\n");
    QTest::newRow("LF line ends") << lf << QList<int>{1, 2, 3, 4, 5};
    // An empty file still counts as present but gives no overrides.
    QTest::newRow("empty file") << QByteArray() << QList<int>{};
}

void TestStartup::labelFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, appliedLines);

    const QString path = ProgramDriveRoot() + LabelFileName();
    writeBytes(path, bytes);
    const LabelFile label = ReadLabelFile(path);
    QVERIFY(label.present);

    struct Target
    {
        LabelTarget target;
        int index;
    };
    const auto expectedTarget = [](int n) -> Target {
        if (n <= 12)
            return {LabelTarget::MainCaption, n - 1};
        if (n <= 15)
            return {LabelTarget::TaxOption, n - 14};
        if (n == 16)
            return {LabelTarget::CurrencyMark, 0};
        if (n == 17)
            return {LabelTarget::Honorific, 0};
        return {LabelTarget::InvoiceCaption, n - 20};
    };
    QList<LabelOverride> expected;
    // The expected text comes from fullLabelLines. This works for the gaps row too, because each
    // line it cleared is missing from appliedLines.
    for (int n : appliedLines)
        expected.append({n, expectedTarget(n).target, expectedTarget(n).index, fullLabelLines().at(n - 1)});
    QCOMPARE(label.overrides, expected);
    QCOMPARE(label.currencyMark, appliedLines.contains(16) ? QStringLiteral("＄") : QString());
    // Lines 6, 13, 18, 19 are read but never applied; line 24 is not read at all.
    for (const LabelOverride &o : label.overrides)
        QVERIFY(o.line != 6 && o.line != 13 && o.line != 18 && o.line != 19 && o.line <= 23);
    QFile::remove(path);
}

void TestStartup::labelFileMissing()
{
    // No file is written here. This relies on every labelFile row removing its file at the end.
    const LabelFile label = ReadLabelFile(ProgramDriveRoot() + LabelFileName());
    QVERIFY(!label.present);
    QVERIFY(label.overrides.isEmpty());
    QVERIFY(label.currencyMark.isEmpty());
}

// A slip-name file at the drive root is moved into the program folder. Its bytes are copied
// exactly and the root copy is deleted, while the returned names leave out blank lines.
void TestStartup::slipNameFileMoved()
{
    QTemporaryDir programFolder;
    const QString atRoot = ProgramDriveRoot() + SlipNameFileName();
    const QString moved = programFolder.path() + QStringLiteral("/伝票名.txt");
    // With neither file present, the list is empty.
    QVERIFY(LoadSlipNameFile(ProgramDriveRoot(), programFolder.path()).isEmpty());

    // An older copy already sits in the program folder, to show that the root file wins and
    // overwrites it.
    writeBytes(moved, crLfFile({QStringLiteral("古い名前")}));
    const QByteArray bytes = crLfFile({QStringLiteral("御見積書"), QString(), QStringLiteral("物品受領書")});
    writeBytes(atRoot, bytes);
    const QStringList expected = {QStringLiteral("御見積書"), QStringLiteral("物品受領書")};
    QCOMPARE(LoadSlipNameFile(ProgramDriveRoot(), programFolder.path()), expected);
    QVERIFY(!QFile::exists(atRoot));
    QFile file(moved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The moved copy still holds the blank line; only the returned list drops it.
    QCOMPARE(file.readAll(), bytes);
    file.close();

    // The next start reads the moved copy.
    QCOMPARE(LoadSlipNameFile(ProgramDriveRoot(), programFolder.path()), expected);
}

// The program folder's parent does not exist, so the file cannot be moved. The names are still
// read, and the root file stays where it is.
void TestStartup::slipNameFileKeptWhenProgramFolderRefuses()
{
    QTemporaryDir parent;
    const QString programFolder = parent.path() + QStringLiteral("/missing/bin");
    const QString atRoot = ProgramDriveRoot() + SlipNameFileName();
    writeBytes(atRoot, crLfFile({QStringLiteral("御見積書")}));
    QCOMPARE(LoadSlipNameFile(ProgramDriveRoot(), programFolder), QStringList{QStringLiteral("御見積書")});
    QVERIFY(QFile::exists(atRoot));
    QFile::remove(atRoot);
}

// SlipKindList gives FixedSlipKinds followed by the box's lines. Empty lines and a trailing break
// add nothing, but a line holding only a space counts as a name.
void TestStartup::slipKindList_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("extra");

    QTest::newRow("empty box") << QString() << QStringList{};
    QTest::newRow("two names") << QStringLiteral("御見積書\r\n物品受領書")
                               << QStringList{QStringLiteral("御見積書"), QStringLiteral("物品受領書")};
    QTest::newRow("blank lines and trailing break")
        << QStringLiteral("\r\n御見積書\r\n\r\n物品受領書\r\n")
        << QStringList{QStringLiteral("御見積書"), QStringLiteral("物品受領書")};
    QTest::newRow("a blank is a name") << QStringLiteral(" \r\nA") << QStringList{QStringLiteral(" "),
                                                                                  QStringLiteral("A")};
}

void TestStartup::slipKindList()
{
    QFETCH(QString, box);
    QFETCH(QStringList, extra);
    QCOMPARE(SlipKindList(box), FixedSlipKinds() + extra);
}

void TestStartup::blankSlipNameLines()
{
    // Empty lines that follow a name are removed, so five breaks between A and B become one, and
    // the two at the end become one. A leading empty line before the first name is kept.
    QCOMPARE(RemoveBlankSlipNameLines(QStringLiteral("A\r\n\r\n\r\n\r\n\r\nB\r\n\r\n")),
             QStringLiteral("A\r\nB\r\n"));
    QCOMPARE(RemoveBlankSlipNameLines(QStringLiteral("\r\nA")), QStringLiteral("\r\nA"));
}

// Only a single argument that matches exactly selects a token. A trailing blank, different letter
// case, a second argument or a longer word all give None.
void TestStartup::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<StartToken>("token");

    QTest::newRow("none") << QStringList{} << StartToken::None;
    QTest::newRow("qapp5") << QStringList{QStringLiteral("qapp5")} << StartToken::AddressHandOver;
    QTest::newRow("Parvex") << QStringList{QStringLiteral("Parvex")} << StartToken::ParcelImport;
    QTest::newRow("qapp5 with a blank") << QStringList{QStringLiteral("qapp5 ")} << StartToken::None;
    QTest::newRow("capitals") << QStringList{QStringLiteral("QAPP5")} << StartToken::None;
    QTest::newRow("parvex lower case") << QStringList{QStringLiteral("parvex")} << StartToken::None;
    QTest::newRow("second argument") << QStringList{QStringLiteral("qapp5"), QStringLiteral("x")}
                                     << StartToken::None;
    QTest::newRow("other") << QStringList{QStringLiteral("qapp5a")} << StartToken::None;
}

void TestStartup::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(StartToken, token);
    QCOMPARE(CommandLineToken(arguments), token);
}

void TestStartup::captions()
{
    // The caption is "Ver. " plus the version plus five spaces; the rate caption is the number
    // followed by "%対象".
    QCOMPARE(VersionCaption(QStringLiteral("0.1.0")), QStringLiteral("Ver. 0.1.0     "));
    QCOMPARE(VersionCaption(QStringLiteral("1.10.2")), QStringLiteral("Ver. 1.10.2     "));
    QCOMPARE(RateCaption(10), QStringLiteral("10%対象"));
    QCOMPARE(RateCaption(8), QStringLiteral("8%対象"));
}

void TestStartup::typefaceMarker()
{
    // Only the file's existence counts, so an empty file is enough.
    QVERIFY(!TypefaceMarkerPresent(ProgramDriveRoot()));
    writeBytes(ProgramDriveRoot() + QStringLiteral("pelmfont.txt"), QByteArray());
    QVERIFY(TypefaceMarkerPresent(ProgramDriveRoot()));
    QFile::remove(ProgramDriveRoot() + QStringLiteral("pelmfont.txt"));
}

void TestStartup::secondAcquirerRefused()
{
    // With XDG_RUNTIME_DIR set, the default lock is pelmo.lock inside it.
    QCOMPARE(SingleInstance::defaultLockPath(), qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/pelmo.lock"));
    SingleInstance first;
    SingleInstance second;
    // The lock belongs to a SingleInstance object, not to the process: two objects in the same
    // process still exclude each other.
    QVERIFY(first.tryAcquire());
    QVERIFY(first.tryAcquire()); // asking again keeps it
    QVERIFY(!second.tryAcquire());
    QVERIFY(!second.isHeld());
    // After release, the other object in this process can take the lock.
    first.release();
    QVERIFY(second.tryAcquire());
}

QProcess *TestStartup::startHolder(const QString &lockPath)
{
    // Parented to the test object, so it is deleted with it. It runs this same executable in
    // helper mode.
    auto *process = new QProcess(this);
    process->start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kHoldLock), lockPath});
    // Waits up to 10 s for the process to start and then for its first output. If it never starts,
    // readLine gives an empty line and the "held" comparison fails.
    if (process->waitForStarted(10000))
        process->waitForReadyRead(10000);
    return process;
}

void TestStartup::lockHeldByAnotherProcess()
{
    const QString lockPath = SingleInstance::defaultLockPath();
    QProcess *holder = startHolder(lockPath);
    QCOMPARE(holder->readLine().trimmed(), QByteArray("held"));

    // This process and a further copy are refused while the holder runs; the further copy ends with 0.
    SingleInstance here(lockPath);
    QVERIFY(!here.tryAcquire());
    QProcess second;
    second.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kHoldLock), lockPath});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardOutput().trimmed(), QByteArray("refused"));

    // Closing the write channel gives the helper end-of-file, which ends its read loop. Once it
    // has exited, the lock is free again.
    holder->closeWriteChannel();
    QVERIFY(holder->waitForFinished(10000));
    QVERIFY(here.tryAcquire());
}

void TestStartup::lockWithoutRuntimeFolder()
{
    // Saves both variables, unsets XDG_RUNTIME_DIR and points TMPDIR at a fresh folder, then reads
    // the paths. The variables are restored before any check, so a failing check still leaves the
    // environment as it was.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmp = qgetenv("TMPDIR");
    QTemporaryDir temp;
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const QString folder = PerUserRuntimeFolder();
    const QString lockPath = SingleInstance::defaultLockPath();
    qputenv("XDG_RUNTIME_DIR", runtime);
    // isNull tells an unset variable from an empty one, so TMPDIR is removed again only if it was
    // unset before.
    if (tmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmp);

    // A per-user folder that only its owner may enter, in the home folder rather than the shared
    // temporary folder, where another user could have made it first.
    QVERIFY(!folder.startsWith(temp.path() + QLatin1Char('/')));
    // Without a runtime folder, the fallback is a fixed folder under the home folder's .cache.
    QCOMPARE(folder, QDir::homePath() + QStringLiteral("/.cache/pelmo-runtime"));
    // The folder must carry no group or other permission bits.
    QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther
                                                 | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup),
             QFile::Permissions());
    // The lock path was taken while the variables were unset, so it lies in the fallback folder,
    // and the lock still works there.
    SingleInstance first(lockPath), second(lockPath);
    QVERIFY(first.tryAcquire());
    QVERIFY(!second.tryAcquire());
}

void TestStartup::lockOfACrashedCopyIsTakenOver()
{
    const QString lockPath = SingleInstance::defaultLockPath();
    QProcess *holder = startHolder(lockPath);
    QCOMPARE(holder->readLine().trimmed(), QByteArray("held"));
    // kill ends the helper with SIGKILL, so it has no chance to remove its file.
    holder->kill();
    QVERIFY(holder->waitForFinished(10000));
    QVERIFY(QFile::exists(lockPath)); // left behind

    SingleInstance next(lockPath);
    QVERIFY(next.tryAcquire());
}

// Each row leaves something different under the lock's name. Even a file that names a live process
// of this host (pid 1) does not count, so the file's content alone does not decide whether the
// lock is held. The explicit size of 16 keeps every byte of the garbage literal.
void TestStartup::lockThatNoRunningCopyHolds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    QTest::newRow("naming another host") << QStringLiteral("file") << QByteArray("4242\npelmo\nanother-pc\n");
    QTest::newRow("naming a live process of this host") << QStringLiteral("file") << QByteArray("1\npelmo\n" + host + "\n");
    QTest::newRow("empty (power cut while written)") << QStringLiteral("file") << QByteArray();
    QTest::newRow("garbage") << QStringLiteral("file") << QByteArray("\xff\xfe\x00\x01 not a lock", 16);
    QTest::newRow("a folder") << QStringLiteral("folder") << QByteArray();
    QTest::newRow("a dangling link") << QStringLiteral("dangling") << QByteArray();
    QTest::newRow("a link to another file") << QStringLiteral("link") << QByteArray("someone else's file");
}

void TestStartup::lockThatNoRunningCopyHolds()
{
    // Whatever is left under the lock's name, nobody holds it: it is taken over and the start goes on.
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString lockPath = dir.filePath(QStringLiteral("pelmo.lock"));
    const QString other = dir.filePath(QStringLiteral("other.txt"));
    // Builds the leftover for the row: a file with the content, a folder that is not empty, a link
    // to a missing name, or a link to another file.
    if (kind == QStringLiteral("file")) {
        writeBytes(lockPath, content);
    } else if (kind == QStringLiteral("folder")) {
        QVERIFY(QDir().mkpath(lockPath + QStringLiteral("/inside")));
        writeBytes(lockPath + QStringLiteral("/inside/x"), "x");
    } else if (kind == QStringLiteral("dangling")) {
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), lockPath));
    } else {
        writeBytes(other, content);
        QVERIFY(QFile::link(other, lockPath));
    }

    SingleInstance first(lockPath);
    QVERIFY(first.tryAcquire());
    QVERIFY(first.isHeld());
    // After taking over, the lock path is a regular file and no longer a link or a folder.
    QVERIFY(QFileInfo(lockPath).isFile() && !QFileInfo(lockPath).isSymLink());
    SingleInstance second(lockPath);
    QVERIFY(!second.tryAcquire()); // and now it stops a second copy
    if (kind == QStringLiteral("link")) {
        QFile file(other);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content); // the link was not followed
    }
}

void TestStartup::lockOfAnEarlierVersionStillCounts()
{
    // A copy of an earlier version holds its lock file the QLockFile way; it is running, so this copy ends.
    QTemporaryDir dir;
    const QString lockPath = dir.filePath(QStringLiteral("pelmo.lock"));
    // tryLock(0) returns at once instead of waiting. A lock held this way still refuses a
    // SingleInstance, and once unlock is called the lock can be taken.
    QLockFile earlier(lockPath);
    QVERIFY(earlier.tryLock(0));
    SingleInstance instance(lockPath);
    QVERIFY(!instance.tryAcquire());
    earlier.unlock();
    QVERIFY(instance.tryAcquire());
}

void TestStartup::startsWithoutPrivateRuntimeFolder()
{
    // No runtime folder and none can be made in the home folder (~/.cache is a file): the window still
    // starts, says that single-instance and key messages are off, and puts nothing into the home folder.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // A plain file named .cache makes the fallback folder impossible to create.
    const QString cache = QDir::homePath() + QStringLiteral("/.cache");
    QDir(cache).removeRecursively();
    writeBytes(cache, "not a folder");
    qunsetenv("XDG_RUNTIME_DIR");
    // With no usable folder, the runtime folder, the lock path and the socket path are all empty.
    QCOMPARE(PerUserRuntimeFolder(), QString());
    QCOMPARE(SingleInstance::defaultLockPath(), QString());
    QCOMPARE(KeyMessageSocketPath(AppTitle()), QString());
    {
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        // Built with an empty argument list and run against the scripted prompt. The first message
        // must say that the protection against a second copy is off.
        MainWindow form(QStringList{});
        QVERIFY(form.startUp());
        QVERIFY(!prompt.messages.isEmpty());
        QVERIFY2(prompt.messages[0].text.contains(QStringLiteral("二重起動の防止")),
                 qPrintable(prompt.messages[0].text));
        QVERIFY(!form.keyMessages()->isListening());
        // No lock file may be placed in the home folder as a further fallback.
        QVERIFY(!QFile::exists(QDir::homePath() + QStringLiteral("/pelmo.lock")));
        // Closes the window inside the block, before the prompt guard goes away, so that closing
        // asks nothing.
        form.CloseWithoutAsking();
    }
    qputenv("XDG_RUNTIME_DIR", runtime);
    QFile::remove(cache);
}

void TestStartup::shellRefusesNonWebAddresses()
{
    // The desktop shell refuses a file: address, a javascript: address and a file that does not
    // exist, and reports each refusal as false.
    Shell *desktop = desktopShell();
    QVERIFY(!desktop->openUrl(QStringLiteral("file:///etc/passwd")));
    QVERIFY(!desktop->openUrl(QStringLiteral("javascript:alert(1)")));
    QVERIFY(!desktop->openFile(ProgramDriveRoot() + QStringLiteral("no-such-file.htm")));

    // While the guard is in scope, shell() is the recorder. The program start is recorded with its
    // arguments, not run.
    RecordingShell recording;
    {
        ShellGuard guard(&recording);
        QVERIFY(shell().startProgram(QStringLiteral("/opt/pelmo/corvid"), {QStringLiteral("qapp5")},
                                     QStringLiteral("/opt/pelmo"), true));
    }
    // Once the guard is gone, no shell is installed and openFile returns false. The recorder's
    // single call shows this call did not reach it.
    QVERIFY(!shell().openFile(QStringLiteral("x"))); // nothing installed again: nothing is opened
    QCOMPARE(recording.calls.size(), 1);
    QCOMPARE(recording.calls.at(0).arguments, QStringList{QStringLiteral("qapp5")});
}

void TestStartup::failedOpenerIsTold_data()
{
    QTest::addColumn<QString>("opener"); // the desktop's opener: its script, or empty for none
    QTest::addColumn<QString>("what");   // "file", "manual" or "address"
    QTest::addColumn<bool>("told");
    // The fake openers: one writes an error and exits with 3; one writes its first argument to
    // "<script>.opened"; one does the same and then keeps running for 3 s, to show that an opener
    // still running is not a failure.
    const QString fails = QStringLiteral("echo 'no method available for opening it' >&2\nexit 3\n");
    const QString works = QStringLiteral("echo \"$1\" > \"$0.opened\"\n");
    const QString stays = QStringLiteral("echo \"$1\" > \"$0.opened\"\nexec /bin/sleep 3\n");
    // With no opener on PATH, and with an opener that fails, the user must be told; an opener that
    // works tells the user nothing.
    QTest::newRow("no opener, PDF") << QString() << QStringLiteral("file") << true;
    QTest::newRow("no opener, manual") << QString() << QStringLiteral("manual") << true;
    QTest::newRow("no opener, home page") << QString() << QStringLiteral("address") << true;
    QTest::newRow("no viewer, PDF") << fails << QStringLiteral("file") << true;
    QTest::newRow("no browser, manual") << fails << QStringLiteral("manual") << true;
    QTest::newRow("no browser, home page") << fails << QStringLiteral("address") << true;
    QTest::newRow("viewer opens it") << works << QStringLiteral("file") << false;
    QTest::newRow("viewer stays open") << stays << QStringLiteral("file") << false;
}

void TestStartup::failedOpenerIsTold()
{
    QFETCH(QString, opener);
    QFETCH(QString, what);
    QFETCH(bool, told);
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    const QString script = bin + QStringLiteral("/xdg-open");
    if (!opener.isEmpty()) {
        writeBytes(script, "#!/bin/sh\n" + opener.toUtf8());
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QByteArray path = qgetenv("PATH");
    // PATH holds only the temporary bin folder, so only the fake opener, or none at all, can be
    // found.
    qputenv("PATH", QFile::encodeName(bin));
    const QString program = dir.filePath(QStringLiteral("program"));
    QVERIFY(QDir().mkpath(program));
    writeBytes(program + QStringLiteral("/pelmo.htm"), "<html></html>");
    const QString pdf = dir.filePath(QStringLiteral("伝票 000012.pdf"));
    writeBytes(pdf, "%PDF-1.4");

    ScriptedPrompt prompt;
    PromptGuard guard(&prompt);
    // Installs the real desktop shell, so the actual opening code runs against the fake opener.
    ShellGuard shellGuard(desktopShell());
    QString target;
    bool handed = false;
    if (what == QStringLiteral("file")) {
        target = pdf;
        handed = OpenFileOrTellPath(pdf);
    } else if (what == QStringLiteral("manual")) {
        target = program + QStringLiteral("/pelmo.htm");
        handed = OpenManual(program);
    } else {
        target = QStringLiteral("https://qavoworks.example/");
        handed = shell().openUrl(target);
    }
    qputenv("PATH", path);
    // The handover reports success whenever an opener exists, even one that fails. The failure
    // message arrives later, which is why the checks use QTRY with a timeout.
    QCOMPARE(handed, !opener.isEmpty());
    if (told) {
        QTRY_COMPARE_WITH_TIMEOUT(prompt.messages.size(), 1, 5000);
        QVERIFY2(prompt.messages[0].text.contains(target), qPrintable(prompt.messages[0].text));
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(script + QStringLiteral(".opened")), 5000);
        QFile opened(script + QStringLiteral(".opened"));
        QVERIFY(opened.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(opened.readAll()).trimmed(), target); // one argument, the full path
        // Waits half a second longer to show that no late message follows a working opener.
        QTest::qWait(500);
        QVERIFY(prompt.messages.isEmpty());
    }
}

// Sends key messages through the tool, as a companion in another process would.
static int sendKey(const QString &title, const QString &text)
{
    QProcess tool;
    // The tool is found in the build folder through PELMO_BUILD_DIR.
    tool.start(QStringLiteral(PELMO_BUILD_DIR "/src/pelmo-sendkey"), {title, text});
    if (!tool.waitForStarted(10000))
        return -1;
    // The tool waits for the answer, which this process gives from its event loop.
    QDeadlineTimer deadline(10000);
    // Polls with qWait instead of waitForFinished, so that this process's event loop keeps running
    // and the server in it can answer the tool.
    while (tool.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(10);
    // Returns −1 when the tool did not start or did not exit normally, and the tool's exit code
    // otherwise.
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

void TestStartup::keyMessageReceived()
{
    const QString title = QStringLiteral("Pelmo[Qavo Worksアプリ]");
    QVERIFY(!KeyMessageWindowExists(title));
    // The tool exits with 1 when no server listens on the title; each accepted message gives 0.
    QCOMPARE(sendKey(title, QStringLiteral("123_1")), 1); // nobody listens

    KeyMessageServer server;
    QVERIFY(server.listen(title));
    QCOMPARE(server.socketPath(), KeyMessageSocketPath(title));
    QVERIFY(server.socketPath().startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/pelmo-")));
    QSignalSpy spy(&server, &KeyMessageServer::keyMessage);
    QCOMPARE(sendKey(title, QStringLiteral("123_1")), 0);
    // Messages are not de-duplicated: each one sends the signal again.
    QCOMPARE(sendKey(title, QStringLiteral("123_1")), 0); // the same message twice acts twice
    QCOMPARE(sendKey(title, QStringLiteral("受信")), 0);
    QCOMPARE(spy.size(), 3);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("123_1"));
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("123_1"));
    QCOMPARE(spy.at(2).at(0).toString(), QStringLiteral("受信"));
    // A different title maps to another socket, where no one listens.
    QCOMPARE(sendKey(QStringLiteral("Ledra[Qavo Worksアプリ]"), QStringLiteral("123_1")), 1);

    // A second window with the same title does not take the socket away.
    KeyMessageServer second;
    // A second listen on the same title fails, and the first server keeps the socket.
    QVERIFY(!second.listen(title));
    QVERIFY(server.isListening());
}

void TestStartup::staleKeyMessageSocketReplaced()
{
    const QString title = QStringLiteral("stale window");
    const QByteArray path = QFile::encodeName(KeyMessageSocketPath(title));
    // A socket file with nobody behind it, as a crashed copy leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must be shorter than sun_path, so that the zeroed address keeps a terminating zero
    // after memcpy.
    QVERIFY(size_t(path.size()) < sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    QVERIFY(QFile::exists(QFile::decodeName(path)));

    KeyMessageServer server;
    // listen has to replace the dead socket file for the message below to arrive.
    QVERIFY(server.listen(title));
    QSignalSpy spy(&server, &KeyMessageServer::keyMessage);
    QCOMPARE(sendKey(title, QStringLiteral("121_1")), 0);
    QCOMPARE(spy.size(), 1);
}

int main(int argc, char *argv[])
{
    // Helper mode is checked first and needs only a QCoreApplication; the test object and TestHome
    // are never created in that case.
    if (argc == 3 && qstrcmp(argv[1], kHoldLock) == 0) {
        QCoreApplication app(argc, argv);
        return holdLock(QString::fromLocal8Bit(argv[2]));
    }
    // TestHome is created before the QApplication and lives until the test run has finished.
    TestHome home;
    QApplication app(argc, argv);
    TestStartup tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_startup.moc"
