#include "TestHome.h"

#include "ChurnVersions.h"

#include "catalogue/ProductCatalogue.h"
#include "core/Prompt.h"
#include "exchange/AddressHandOver.h"
#include "export/SlipExportCommand.h"
#include "parties/IssuerRecords.h"
#include "platform/KeyMessage.h"
#include "platform/Printers.h"
#include "platform/SingleInstance.h"
#include "storage/FileErrors.h"
#include "storage/IssuedArchive.h"
#include "storage/SafeWrite.h"
#include "storage/SettingsFile.h"
#include "storage/SlipFileName.h"
#include "storage/SlipFileReader.h"
#include "storage/SlipHistory.h"
#include "storage/SlipSave.h"

#include <QLocalSocket>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList everyName(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

void makeOld(const QString &path, int secondsAgo)
{
    const time_t when = time(nullptr) - secondsAgo;
    const utimbuf times{when, when};
    QCOMPARE(::utime(QFile::encodeName(path).constData(), &times), 0);
}

} // namespace

class TestReliability : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { SetUnnamedTemporaryFilesAllowed(true); }

    void safeWrite_data();
    void safeWrite();
    void temporaryFilesAreNeverListed();
    void pdfAndArchiveWritesStayHidden();
    void killWhileSaving_data();
    void killWhileSaving();
    void twoPcsShareOneSlipFolder();
    void takenNumberIsOfferedAgain_data();
    void takenNumberIsOfferedAgain();
    void runtimeFolderIsPrivate();
    void keyChannelDropsIdleAndRecovers();
    void keyChannelServesPastSlowSenders();
    void fullDiskAndReadOnlyFolders();
    void numberBeyondIntInHandOver();
};

void TestReliability::safeWrite_data()
{
    QTest::addColumn<bool>("unnamed");
    QTest::addColumn<bool>("createNew");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QByteArray>("content");
    const int written = int(SafeWriteOutcome::Written), taken = int(SafeWriteOutcome::NameTaken);
    for (const bool unnamed : {true, false}) {
        const QByteArray tag = unnamed ? "unnamed " : "named ";
        QTest::newRow(QByteArray(tag + "replace existing").constData())
            << unnamed << false << true << written << QByteArray("new");
        QTest::newRow(QByteArray(tag + "replace missing").constData())
            << unnamed << false << false << written << QByteArray("new");
        QTest::newRow(QByteArray(tag + "create new").constData())
            << unnamed << true << false << written << QByteArray("new");
        QTest::newRow(QByteArray(tag + "create taken").constData())
            << unnamed << true << true << taken << QByteArray("old");
    }
}

void TestReliability::safeWrite()
{
    QFETCH(bool, unnamed);
    QFETCH(bool, createNew);
    QFETCH(bool, existing);
    QFETCH(int, outcome);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("220401_000001_客"));
    if (existing) {
        writeBytes(path, "old");
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    SetUnnamedTemporaryFilesAllowed(unnamed);
    QString error;
    QCOMPARE(int(WriteFileAtomically(path, "new",
                                     createNew ? SafeWriteMode::CreateNew : SafeWriteMode::Replace, &error)),
             outcome);
    QCOMPARE(readAll(path), content);
    // Nothing but the file itself is left in the folder, and a replaced file keeps its permissions.
    QCOMPARE(everyName(dir.path()), QStringList{QFileInfo(path).fileName()});
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    if (existing) QCOMPARE(int(st.st_mode & 0777), 0600);
}

void TestReliability::temporaryFilesAreNeverListed()
{
    QTemporaryDir dir;
    const QString old = QStringLiteral(".pelmo-220401_000001_客.1abc.tmp");
    const QString fresh = QStringLiteral(".pelmo-001 商品.2def.tmp");
    const QString foreign = QStringLiteral(".other.tmp");
    for (const QString &name : {old, fresh, foreign, QStringLiteral("220401_000001_客")})
        writeBytes(dir.filePath(name), "x");
    makeOld(dir.filePath(old), 3600);
    makeOld(dir.filePath(foreign), 3600);

    QCOMPARE(ListSlipFileNames(dir.path()), QStringList{QStringLiteral("220401_000001_客")});
    QCOMPARE(IssuerRecordNames(dir.path()), QStringList{QStringLiteral("220401_000001_客")});
    ProductCatalogue catalogue;
    catalogue.setFolder(dir.path());
    QVERIFY(!catalogue.files().contains(old) && !catalogue.files().contains(fresh));
    QVERIFY(catalogue.files().contains(foreign)); // the catalogue lists strays that are not ours

    // Start-up removes only ours, and only when old enough not to be a save under way on another PC.
    QCOMPARE(RemoveStaleTemporaryFiles(dir.path()), QStringList{old});
    QVERIFY(QFileInfo::exists(dir.filePath(fresh)) && QFileInfo::exists(dir.filePath(foreign)));
}

// On a drive without unnamed temporary files a PDF being written and an archive copy show only our hidden
// names; a PDF that is never finished (the program killed) leaves the old file and nothing else.
void TestReliability::pdfAndArchiveWritesStayHidden()
{
    SetUnnamedTemporaryFilesAllowed(false);
    QTemporaryDir dir;
    const QString pdfPath = dir.filePath(QStringLiteral("伝票.pdf"));
    writeBytes(pdfPath, "%PDF old");
    auto others = [&] {
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("伝票.pdf"));
        return names;
    };
    auto draw = [](PrintOutput &pdf) {
        QPainter painter(pdf.device());
        painter.drawText(100, 100, QStringLiteral("納品書"));
    };
    {
        auto pdf = PrintOutput::openPdfFile(pdfPath);
        QVERIFY(pdf);
        draw(*pdf);
        QCOMPARE(others().size(), 1);
        QVERIFY(IsSafeWriteTemporaryName(others().constFirst()));
    } // never finished
    QCOMPARE(readAll(pdfPath), QByteArray("%PDF old"));
    QVERIFY(others().isEmpty());
    {
        auto pdf = PrintOutput::openPdfFile(pdfPath);
        QVERIFY(pdf);
        draw(*pdf);
        QVERIFY(pdf->finish());
    }
    QVERIFY(readAll(pdfPath).startsWith("%PDF-1."));
    QVERIFY(others().isEmpty());

    // Two issues of one document: two read-only copies, the second with a suffix, no temporary left.
    const QString dataRoot = dir.path() + u'/';
    const ArchiveEntry entry{QStringLiteral("20261213"), QStringLiteral("山田商店"), 52910,
                             QStringLiteral("納品書"), QStringLiteral("000123"), {}, {}};
    const ArchiveResult first = ArchiveIssuedPdf(dataRoot, pdfPath, entry);
    const ArchiveResult second = ArchiveIssuedPdf(dataRoot, pdfPath, entry);
    QVERIFY(first.ok && second.ok);
    QCOMPARE(QDir(ArchiveFolder(dataRoot) + QStringLiteral("2026")).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("20261213_山田商店_52910_納品書_000123.pdf"),
                          QStringLiteral("20261213_山田商店_52910_納品書_000123_2.pdf")}));
    QVERIFY(!QFileInfo(second.path).isWritable() || ::geteuid() == 0);
    QCOMPARE(QFileInfo(second.path).permissions() & QFileDevice::WriteOwner, QFileDevice::Permissions());
    QCOMPARE(readAll(second.path), readAll(pdfPath));
    SetUnnamedTemporaryFilesAllowed(true);
}

void TestReliability::killWhileSaving_data()
{
    QTest::addColumn<bool>("unnamed");
    QTest::newRow("unnamed temporary files") << true;
    QTest::newRow("drive without them") << false;
}

// A saving helper is killed at random moments; every file must be one complete version, and nothing but
// our hidden temporary files may appear.
void TestReliability::killWhileSaving()
{
    QFETCH(bool, unnamed);
    const int rounds = qEnvironmentVariableIsSet("PELMO_KILL_ROUNDS")
                           ? qEnvironmentVariableIntValue("PELMO_KILL_ROUNDS")
                           : 30;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("slips"));
    QDir(dir.path()).mkpath(QStringLiteral("products"));
    const QString slipName = QStringLiteral("261213_000001_耐久テスト");
    auto check = [&](const QString &folder, const QString &name, auto bytesOf, bool priceFirst) {
        const QStringList visible = QDir(folder).entryList(QDir::Files, QDir::Name);
        QVERIFY2(visible.isEmpty() || visible == QStringList{name}, qPrintable(visible.join(u',')));
        for (const QString &hidden : everyName(folder))
            QVERIFY2(hidden == name || IsSafeWriteTemporaryName(hidden), qPrintable(hidden));
        if (visible.isEmpty()) return;
        const QByteArray bytes = readAll(folder + u'/' + name);
        const qint64 k = churn::versionIn(bytes, priceFirst);
        QVERIFY2(k >= 0 && bytes == bytesOf(k), qPrintable(folder + u'/' + name));
    };
    int completed = 0;
    for (int round = 0; round < rounds; ++round) {
        QProcess saver;
        saver.start(QStringLiteral(PELMO_SAVER),
                    {QStringLiteral("churn"), dir.path(), QString::number(round * 1000000),
                     unnamed ? QStringLiteral("1") : QStringLiteral("0")});
        QVERIFY(saver.waitForStarted());
        QTest::qSleep(20 + int(QRandomGenerator::global()->bounded(120)));
        if (saver.state() != QProcess::Running)
            QFAIL(qPrintable(QStringLiteral("the helper ended on its own: ") +
                             QString::fromLocal8Bit(saver.readAllStandardError())));
        saver.kill();
        QVERIFY(saver.waitForFinished());
        check(dir.filePath(QStringLiteral("slips")), slipName, churn::slipBytes, false);
        QVERIFY(!QTest::currentTestFailed());
        const QStringList products = QDir(dir.filePath(QStringLiteral("products"))).entryList(QDir::Files);
        check(dir.filePath(QStringLiteral("products")), products.value(0), churn::productBytes, true);
        QVERIFY(!QTest::currentTestFailed());
        const QStringList top = QDir(dir.path()).entryList(QDir::Files);
        QVERIFY2(top.isEmpty() || top == QStringList{QStringLiteral("pelm7.ini")},
                 qPrintable(top.join(u',')));
        if (!top.isEmpty()) {
            ++completed;
            check(dir.path(), QStringLiteral("pelm7.ini"), churn::settingsBytes, false);
        }
    }
    QVERIFY2(completed > 0, "no round got as far as writing the settings file");
    // Whatever stray temporary files the kills left are never listed and go at start-up.
    QCOMPARE(ListSlipFileNames(dir.filePath(QStringLiteral("slips"))), QStringList{slipName});
    for (const QString &folder :
         {dir.path(), dir.filePath(QStringLiteral("slips")), dir.filePath(QStringLiteral("products"))}) {
        RemoveStaleTemporaryFiles(folder, 0);
        for (const QString &name : everyName(folder))
            QVERIFY2(!IsSafeWriteTemporaryName(name), qPrintable(name));
    }
}

// Two saving programs number their new slips from one folder as fast as they can: no number goes to two
// slips, and no slip is replaced without the question.
void TestReliability::twoPcsShareOneSlipFolder()
{
    QTemporaryDir dir;
    const int count = 60;
    QProcess a, b;
    a.start(QStringLiteral(PELMO_SAVER),
            {QStringLiteral("share"), dir.path(), QStringLiteral("A"), QString::number(count)});
    b.start(QStringLiteral(PELMO_SAVER),
            {QStringLiteral("share"), dir.path(), QStringLiteral("B"), QString::number(count)});
    QVERIFY(a.waitForFinished(120000) && b.waitForFinished(120000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);
    QHash<QString, QString> savedBy; // file name -> what its writer put in it
    int renumbered = 0, asked = 0;
    for (QProcess *p : {&a, &b}) {
        for (const QByteArray &line : p->readAllStandardOutput().split('\n')) {
            const QStringList parts = QString::fromUtf8(line).split(u' ');
            if (parts.value(0) == QStringLiteral("saved")) {
                QVERIFY2(!savedBy.contains(parts.value(1)),
                         qPrintable(QStringLiteral("saved twice: ") + parts.value(1)));
                savedBy.insert(parts.value(1), parts.value(2));
            }
            renumbered += parts.value(0) == QStringLiteral("renumbered");
            asked += parts.value(0) == QStringLiteral("asked-overwrite");
        }
    }
    QCOMPARE(savedBy.size() + asked, 2 * count);
    const QStringList names = ListSlipFileNames(dir.path());
    QCOMPARE(QSet<QString>(names.cbegin(), names.cend()),
             QSet<QString>(savedBy.keyBegin(), savedBy.keyEnd()));
    for (const QString &name : names) {
        SlipDocument doc;
        QVERIFY(ReadSlipFile(dir.filePath(name), doc).ok);
        QCOMPARE(doc.Message, savedBy.value(name)); // still the slip its writer saved
    }
    qInfo("%d slips, %d offered the next free number, %d overwrite questions", int(names.size()), renumbered,
          asked);
}

// The number taken between the check and the save (here a name that only exists when written: a dangling
// link, which the existence check does not see): the user is told and offered the next free number.
void TestReliability::takenNumberIsOfferedAgain_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("next number accepted") << true;
    QTest::newRow("declined") << false;
}

void TestReliability::takenNumberIsOfferedAgain()
{
    QFETCH(bool, accept);
    QTemporaryDir dir;
    SlipDocument doc = churn::slip(1);
    const QString taken = dir.filePath(SlipFileName(doc));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), taken));
    ScriptedPrompt prompt;
    prompt.answers = {accept ? PromptAnswer::Yes : PromptAnswer::No};
    PromptGuard guard(&prompt);
    const SlipSaveResult result = SaveSlip(doc, dir.path(), false);
    QCOMPARE(prompt.messages.size(), 1);
    QVERIFY(prompt.messages.at(0).text.contains(QStringLiteral("000001")));
    QVERIFY(prompt.messages.at(0).text.contains(QStringLiteral("次の空き番号 000002")));
    QCOMPARE(result.saved, accept);
    QCOMPARE(result.declined, !accept);
    QVERIFY(QFileInfo(taken).isSymLink()); // the other program's file is left alone
    QCOMPARE(ListSlipFileNames(dir.path()),
             accept ? QStringList{QStringLiteral("261213_000002_耐久テスト")} : QStringList{});
    if (accept) {
        QCOMPARE(doc.SlipNumber, QStringLiteral("000002"));
        QCOMPARE(result.fileName, QStringLiteral("261213_000002_耐久テスト"));
    }
}

void TestReliability::runtimeFolderIsPrivate()
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir dir;
    const QString runtime = dir.filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkpath(runtime));
    const QString fallback = QDir::homePath() + QStringLiteral("/.cache/pelmo-runtime");
    auto modeOf = [](const QString &path) {
        struct stat st;
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };

    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    QCOMPARE(PerUserRuntimeFolder(), runtime);
    ::chmod(QFile::encodeName(runtime).constData(), 0755); // others may look in: not private
    QCOMPARE(PerUserRuntimeFolder(), fallback);
    QCOMPARE(modeOf(fallback), 0700);
    qunsetenv("XDG_RUNTIME_DIR");
    ::chmod(QFile::encodeName(fallback).constData(), 0777); // ours, loosened: tightened again
    QCOMPARE(PerUserRuntimeFolder(), fallback);
    QCOMPARE(modeOf(fallback), 0700);
    if (::geteuid() == 0) {
        // A folder of someone else's under that name is never used.
        QVERIFY(::chown(QFile::encodeName(fallback).constData(), 65534, 65534) == 0);
        QCOMPARE(PerUserRuntimeFolder(), QString()); // and never the home folder itself
        QVERIFY(::chown(QFile::encodeName(fallback).constData(), 0, 0) == 0);
    }
    QCOMPARE(SingleInstance::defaultLockPath(), fallback + QStringLiteral("/pelmo.lock"));
    qputenv("XDG_RUNTIME_DIR", saved);
}

void TestReliability::keyChannelDropsIdleAndRecovers()
{
    KeyMessageServer server;
    server.setMessageDeadline(200);
    server.setRecoveryInterval(100);
    QStringList received;
    connect(&server, &KeyMessageServer::keyMessage, this, [&](const QString &text) { received << text; });
    const QString title = QStringLiteral("耐久テスト窓");
    QVERIFY(server.listen(title));

    // A silent connection is dropped after the idle time.
    QLocalSocket idle;
    idle.connectToServer(KeyMessageSocketPath(title));
    QVERIFY(idle.waitForConnected(1000));
    QTRY_VERIFY_WITH_TIMEOUT(idle.state() == QLocalSocket::UnconnectedState || !idle.isValid() ||
                                 (idle.waitForReadyRead(10), idle.state() != QLocalSocket::ConnectedState),
                             3000);

    // A crowd of idle connections: at most MaxOpenConnections are kept open, the oldest making room for each
    // newcomer, so a sender that comes after them is served at once.
    server.setMessageDeadline(60000);
    std::vector<std::unique_ptr<QLocalSocket>> flood;
    for (int i = 0; i < KeyMessageServer::MaxOpenConnections + 40; ++i) {
        flood.push_back(std::make_unique<QLocalSocket>());
        flood.back()->connectToServer(KeyMessageSocketPath(title));
        QCoreApplication::processEvents();
    }
    QTest::qWait(100);
    QCOMPARE(server.openConnections(), KeyMessageServer::MaxOpenConnections);
    KeyMessageDelivery afterCrowd = KeyMessageDelivery::NoWindow;
    std::thread newcomer([&] { afterCrowd = DeliverKeyMessage(title, QStringLiteral("124_1"), 2000, 2000); });
    QTRY_VERIFY_WITH_TIMEOUT(received.contains(QStringLiteral("124_1")), 3000);
    newcomer.join();
    QCOMPARE(afterCrowd, KeyMessageDelivery::Handled);
    flood.clear();

    // Out of file handles: accepting fails and the server stops listening; it listens again once handles
    // are free.
    server.setRecoveryInterval(60000);
    struct rlimit old;
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &old), 0);
    struct rlimit low = old;
    low.rlim_cur = 512;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> fillers;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        fillers.push_back(fd);
    ::close(fillers.back()); // the last free handle goes to the connection, none is left to accept it
    fillers.pop_back();
    QLocalSocket last;
    last.connectToServer(KeyMessageSocketPath(title));
    QTRY_VERIFY_WITH_TIMEOUT(!server.isListening(), 2000);
    for (const int fd : fillers)
        ::close(fd);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &old), 0);
    server.setRecoveryInterval(100);
    QTRY_VERIFY_WITH_TIMEOUT(server.isListening(), 3000);

    bool answered = false;
    std::thread sender([&] { answered = SendKeyMessage(title, QStringLiteral("123_1"), 3000); });
    QTRY_VERIFY_WITH_TIMEOUT(received.contains(QStringLiteral("123_1")), 4000);
    sender.join();
    QVERIFY(answered);
}

void TestReliability::keyChannelServesPastSlowSenders()
{
    KeyMessageServer server;
    server.setMessageDeadline(1000);
    QStringList received;
    connect(&server, &KeyMessageServer::keyMessage, this, [&](const QString &text) { received << text; });
    const QString title = QStringLiteral("遅い送り手");
    QVERIFY(server.listen(title));

    // 16 senders that trickle a byte every 200 ms and never finish a message.
    std::vector<std::unique_ptr<QLocalSocket>> slow;
    for (int i = 0; i < 16; ++i) {
        slow.push_back(std::make_unique<QLocalSocket>());
        slow.back()->connectToServer(KeyMessageSocketPath(title));
        QVERIFY(slow.back()->waitForConnected(1000));
    }
    // One that spreads a whole message over 600 ms, within the deadline.
    QLocalSocket spread;
    spread.connectToServer(KeyMessageSocketPath(title));
    QVERIFY(spread.waitForConnected(1000));
    const QByteArray spreadMessage = QByteArray("123_1") + '\0';
    int spreadSent = 0;
    QTimer trickle;
    connect(&trickle, &QTimer::timeout, this, [&] {
        for (const auto &socket : slow)
            if (socket->state() == QLocalSocket::ConnectedState)
                socket->write("1");
        if (spreadSent < spreadMessage.size())
            spread.write(spreadMessage.mid(spreadSent++, 1));
    });
    trickle.start(100);

    // Meanwhile a sender with a whole message is served at once.
    KeyMessageDelivery meanwhile = KeyMessageDelivery::NoWindow;
    std::thread sender([&] { meanwhile = DeliverKeyMessage(title, QStringLiteral("122_1"), 1000, 1000); });
    QTRY_VERIFY_WITH_TIMEOUT(received.contains(QStringLiteral("122_1")), 1000);
    sender.join();
    QCOMPARE(meanwhile, KeyMessageDelivery::Handled);
    QTRY_VERIFY_WITH_TIMEOUT(received.contains(QStringLiteral("123_1")), 1500);
    QTRY_VERIFY_WITH_TIMEOUT(spread.bytesAvailable() == 1, 1000); // and answered

    // The trickling ones are dropped when their time for a message is up, bytes or no bytes.
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(slow.begin(), slow.end(),
                                         [](const auto &socket) {
                                             return socket->state() == QLocalSocket::UnconnectedState;
                                         }),
                             3000);
    trickle.stop();

    // A sender that pours out NULs (empty messages) and never reads the answers is dropped long before
    // 50 MB: what is kept for it stays small.
    const QByteArray path = QFile::encodeName(KeyMessageSocketPath(title));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    QCOMPARE(::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    const timeval patience{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof(patience));
    qint64 poured = 0;
    int stoppedBy = 0;
    std::thread pourer([&] {
        const QByteArray nuls(64 * 1024, '\0');
        while (poured < 50LL * 1024 * 1024) {
            const ssize_t n = ::send(fd, nuls.constData(), size_t(nuls.size()), MSG_NOSIGNAL);
            if (n < 0) {
                stoppedBy = errno;
                return;
            }
            poured += n;
        }
    });
    QTRY_VERIFY_WITH_TIMEOUT(stoppedBy != 0 || poured >= 50LL * 1024 * 1024, 20000);
    pourer.join();
    ::close(fd);
    QVERIFY2(stoppedBy == EPIPE || stoppedBy == ECONNRESET, qPrintable(QString::number(stoppedBy)));
    QVERIFY(poured < 8LL * 1024 * 1024);
}

void TestReliability::fullDiskAndReadOnlyFolders()
{
    if (::geteuid() != 0)
        QSKIP("mounting a small tmpfs needs root; full-disk and read-only folders not tried");
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("no tmpfs may be mounted here; full-disk and read-only folders not tried");
    struct Unmount
    {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{mountPoint};

    const QString root = dir.path();
    const QString slips = root + QStringLiteral("/slips"), products = root + QStringLiteral("/products");
    QDir().mkpath(slips);
    QDir().mkpath(products);
    // The old versions of every file.
    SlipDocument slip = churn::slip(1);
    {
        ScriptedPrompt yes;
        yes.defaultAnswer = PromptAnswer::Yes;
        PromptGuard guard(&yes);
        QVERIFY(SaveSlip(slip, slips, false).saved);
    }
    const QString slipPath = slips + u'/' + SlipFileName(slip);
    const QString settingsPath = root + QStringLiteral("/pelm7.ini");
    QVERIFY(WriteSettings(settingsPath, churn::settings(1)));
    ProductCatalogue catalogue;
    catalogue.setFolder(products);
    QVERIFY(catalogue.registerProduct(churn::product(1)).ok);
    const QString productPath = products + u'/' + catalogue.slotFile(1);
    const QString exportPath = root + QStringLiteral("/export.csv");
    QVERIFY(WriteSlipExport(exportPath, slip, ExportCaptions{}, ExportKind::Csv));
    const QString pdfPath = root + QStringLiteral("/slip.pdf");
    writeBytes(pdfPath, "%PDF old");
    // The archive of issued PDFs holds one entry; the PDF to keep lies outside the small drive.
    QTemporaryDir outside;
    const QString issued = outside.filePath(QStringLiteral("issued.pdf"));
    writeBytes(issued, "%PDF-1.4 issued " + QByteArray(4000, 'x'));
    const QString dataRoot = root + u'/';
    ArchiveEntry entry{QStringLiteral("20261213"), QStringLiteral("山田商店"), 52910, QStringLiteral("納品書"),
                       QStringLiteral("000123"), {}, {}};
    QVERIFY(ArchiveIssuedPdf(dataRoot, issued, entry).ok);
    const QString indexPath = ArchiveIndexPath(dataRoot);
    const QString yearFolder = ArchiveFolder(dataRoot) + QStringLiteral("2026");
    QHash<QString, QByteArray> before;
    for (const QString &path : {slipPath, settingsPath, productPath, exportPath, pdfPath, indexPath})
        before.insert(path, readAll(path));

    auto tryEveryWriter = [&](const QString &reason) {
        ScriptedPrompt prompt;
        prompt.defaultAnswer = PromptAnswer::Yes;
        PromptGuard guard(&prompt);
        SlipDocument bigger = churn::slip(49);
        bigger.Message += QString(2000, QChar(u'満'));
        QVERIFY(!SaveSlip(bigger, slips, false).saved);
        QVERIFY(prompt.messages.constLast().text.contains(reason));
        QString error;
        QVERIFY(!WriteSettings(settingsPath, churn::settings(39), &error));
        QCOMPARE(FileErrorReason(error), reason);
        RegisteredProduct product = churn::product(2);
        product.remarks = QString(3000, QChar(u'満'));
        const RegisterResult registered = catalogue.registerProduct(product);
        QVERIFY(!registered.ok);
        QVERIFY2(registered.message.contains(reason), qPrintable(registered.message));
        QVERIFY(!WriteSlipExport(exportPath, bigger, ExportCaptions{}, ExportKind::Csv, &error));
        QCOMPARE(FileErrorReason(error), reason);
        // A PDF that cannot even be started gives no output at all; one that fails on the way says why.
        if (auto pdf = PrintOutput::openPdfFile(pdfPath)) {
            QPainter painter(pdf->device());
            for (int i = 0; i < 200; ++i)
                painter.drawText(10, 10 + i, QString(80, QChar(u'満')));
            painter.end();
            QVERIFY(!pdf->finish());
            QCOMPARE(pdf->errorText(), reason);
        }
        // Keeping a re-issue: the printout stays done, the archive says why it could not keep the copy.
        const ArchiveResult kept = ArchiveIssuedPdf(dataRoot, issued, entry);
        QVERIFY(!kept.ok);
        QCOMPARE(kept.error, reason);
        QVERIFY(ArchiveFailureNotice(kept).contains(reason));
        QCOMPARE(QDir(yearFolder).entryList(QDir::Files | QDir::Hidden).size(), 1);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(readAll(it.key()) == it.value(), qPrintable(it.key()));
    };

    // Full: a filler takes the rest of the space.
    {
        QFile filler(root + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    tryEveryWriter(QStringLiteral("ディスクの空き容量が足りません。"));
    QVERIFY(!QTest::currentTestFailed());
    QFile::remove(root + QStringLiteral("/filler"));

    // Read-only.
    QCOMPARE(::mount(nullptr, mountPoint.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    tryEveryWriter(QStringLiteral("書き込みが禁止されている場所です（読み取り専用）。"));
}

// Found by fuzzing: a mode number too large for int was converted with undefined behaviour.
void TestReliability::numberBeyondIntInHandOver()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("add5.sys"));
    // The input the fuzzer found: digits broken by line feeds, which the number reading passes over.
    writeBytes(
        path,
        QByteArray::fromBase64(
            "MjE4MDMwCgoNMw0xMDAtMDAwY2MAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
            "AAAA"
            "AAAAAAAAAAAAAAAAAAAAe4+kjpYRCngNCjAzLS4wMDAwLTAwMDANCg0KDQoNCg3+DQoNCg0KDQoNCg0KDQoNCjANCo6pl2pp"
            "cHMKDQoNCg0KDQoNCjANCpKGDQo="));
    const AddressHandOver handOver = ReadAddressHandOver(path);
    QVERIFY(handOver.present);
    QCOMPARE(handOver.mode, -1);
}

PELMO_TEST_MAIN(TestReliability)
#include "tst_reliability.moc"
