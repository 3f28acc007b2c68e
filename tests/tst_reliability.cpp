/*
 * Tests that the program's file writing and messaging hold up under stress. They cover atomic
 * writes with and without unnamed temporary files, a helper process killed at random while saving,
 * two processes numbering slips in one folder, full and read-only drives, and the issued-PDF
 * archive with its chained index, checkpoints, link refusals and search. Several tests start the
 * PELMO_SAVER helper and read its standard output line by line, so they depend on its saved,
 * renumbered, asked-overwrite and kept lines. The key-message server is driven with raw and Qt
 * sockets to show that idle, slow and flooding senders cannot block a real one. Helpers in the
 * anonymous namespace read files and rewrite index lines in CP932 with CR LF endings.
 */
#include "BatchRun.h"
#include "ExportFixture.h"
#include "TestHome.h"

#include "ChurnVersions.h"

#include "catalogue/ProductCatalogue.h"
#include "core/Prompt.h"
#include "exchange/AddressHandOver.h"
#include "export/SlipExport.h"
#include "export/SlipExportCommand.h"
#include "parties/IssuerRecords.h"
#include "platform/KeyMessage.h"
#include "platform/Printers.h"
#include "platform/SingleInstance.h"
#include "storage/FileErrors.h"
#include "invoice/CombinedInvoice.h"
#include "invoice/InvoiceCsv.h"
#include "storage/Cp932.h"
#include "storage/ArchiveIndex.h"
#include "storage/IssuedArchive.h"
#include "storage/TextFile.h"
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
#include <QDirIterator>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <functional>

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

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// On a failed open, QVERIFY records the failure and returns from this helper only. The calling
// test carries on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Hidden and system entries are included, so the dot-named temporary files of safe writes show up.
// Names are sorted.
QStringList everyName(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Sets both the access and the modification time to secondsAgo before now, so cleanup that goes by
// age treats the file as old.
void makeOld(const QString &path, int secondsAgo)
{
    const time_t when = time(nullptr) - secondsAgo;
    const utimbuf times{when, when};
    QCOMPARE(::utime(QFile::encodeName(path).constData(), &times), 0);
}


// Issued PDF k kept in the archive of dataRoot for the given party.
ArchiveResult keepIssued(const QString &dataRoot, qint64 k, const QString &party = QStringLiteral("山田商店"))
{
    // churn gives the entry and the PDF bytes numbered by k. Only the party is replaced.
    ArchiveEntry entry = churn::issuedEntry(k);
    entry.party = party;
    return ArchiveIssuedPdf(dataRoot, churn::issuedPdf(k), entry);
}

// Rewrites the index's lines (CP932, without CR LF) through edit.
void editIndex(const QString &indexPath, const std::function<void(QList<QByteArray> &)> &edit)
{
    // Splitting on LF leaves a CR at the end of each line and an empty last element after the
    // final CR LF. Both are removed so edit sees bare lines, e.g. "a\r\nb\r\n" becomes {"a", "b"}.
    QList<QByteArray> lines = readAll(indexPath).split('\n');
    for (QByteArray &line : lines)
        line.chop(line.endsWith('\r') ? 1 : 0);
    if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();
    edit(lines);
    QFile::remove(indexPath);
    // Every line, the last included, is written back ending in CR LF.
    writeBytes(indexPath, lines.join("\r\n") + "\r\n");
}

// One field of an index line changed.
QByteArray withField(const QByteArray &line, int field, const QString &value)
{
    // Splits only on the ASCII comma. A full-width comma inside a party name is another character
    // and stays within its field.
    QStringList fields = DecodeCp932(line).text.split(u',');
    fields[field] = value;
    return EncodeCp932(fields.join(u','));
}

// Every file under a folder with its content.
QMap<QString, QByteArray> contentsUnder(const QString &folder)
{
    QMap<QString, QByteArray> contents;
    // Keyed by full path, with subfolders and hidden files included. Two snapshots compare equal
    // only when no file was added, removed or changed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        contents.insert(path, readAll(path));
    }
    return contents;
}

// One line per finding, as where: what, so a test can look for a phrase anywhere in the findings.
QString findingsText(const ArchiveCheck &check)
{
    QStringList said;
    for (const ArchiveFinding &finding : check.findings)
        said << finding.where + QStringLiteral(": ") + finding.what;
    return said.join(u'\n');
}

} // namespace

class TestReliability : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every slot. A slot that turns named temporaries on and then fails midway still
    // leaves unnamed ones allowed for the next.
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
    void archiveFromManyProcessesAtOnce_data();
    void archiveFromManyProcessesAtOnce();
    void archiveChangesAreFound_data();
    void archiveChangesAreFound();
    void archiveRefusesLinks_data();
    void archiveRefusesLinks();
    void archiveIndexOfOlderVersions();
    void archiveCheckpointThroughTheCommand();
    void archiveSearchMatchesWhatWasTyped_data();
    void archiveSearchMatchesWhatWasTyped();
    void derivedNamesFitAndHoldNoControlCharacters_data();
    void derivedNamesFitAndHoldNoControlCharacters();
    void writtenButNotKeptExitStatus_data();
    void writtenButNotKeptExitStatus();
    void twoImportsOfOneProductNumber();
    void numberBeyondIntInHandOver();
};

// Eight rows: four write situations, each with and without unnamed temporary files. CreateNew over
// an existing file is the only case that gives NameTaken and keeps "old". Every other row writes
// "new".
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

// An existing file is given mode 0600 first, so the check at the end proves a replacing write
// keeps the target's permissions.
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
    // With unnamed temporaries off, the write goes through a named hidden temporary, which must be
    // gone from the listing afterwards.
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
    // Masking with 0777 keeps only the permission bits of st_mode.
    if (existing) QCOMPARE(int(st.st_mode & 0777), 0600);
}

// Sets up three hidden temporaries: one of ours made an hour old, one of ours just written, and
// one without our prefix, also an hour old. Slip and issuer listings must show only the slip file,
// and the catalogue must hide ours.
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
    // Forces named temporaries, so the PDF under way is visible as a hidden file beside the
    // target.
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
        // While the PDF is open, the only extra entry is one temporary with our hidden name.
        // Leaving the block destroys the output without finish(), which must discard the temporary
        // and keep the old bytes.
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
        // finish() puts the written PDF in place of the old file, which now starts with a real PDF
        // header.
        QVERIFY(pdf->finish());
    }
    QVERIFY(readAll(pdfPath).startsWith("%PDF-1."));
    QVERIFY(others().isEmpty());

    // Two issues of one document: two read-only copies, the second with a suffix, no temporary left.
    const QString dataRoot = dir.path() + u'/';
    const ArchiveEntry entry{QStringLiteral("20261213"), QStringLiteral("山田商店"), 52910,
                             QStringLiteral("納品書"), QStringLiteral("000123"), {}, {}};
    // Keeping one entry twice gives two archive names joined from date, party, amount, document
    // and number. The second gets _2 before .pdf.
    const ArchiveResult first = ArchiveIssuedPdf(dataRoot, pdfPath, entry);
    const ArchiveResult second = ArchiveIssuedPdf(dataRoot, pdfPath, entry);
    QVERIFY(first.ok && second.ok);
    QCOMPARE(QDir(ArchiveFolder(dataRoot) + QStringLiteral("2026")).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("20261213_山田商店_52910_納品書_000123.pdf"),
                          QStringLiteral("20261213_山田商店_52910_納品書_000123_2.pdf")}));
    // Root can write whatever the permission bits say, so the writable check is waived for root.
    // The owner write bit must be cleared either way.
    QVERIFY(!QFileInfo(second.path).isWritable() || ::geteuid() == 0);
    QCOMPARE(QFileInfo(second.path).permissions() & QFileDevice::WriteOwner, QFileDevice::Permissions());
    QCOMPARE(readAll(second.path), readAll(pdfPath));
    SetUnnamedTemporaryFilesAllowed(true);
}

// Imitates four kinds of drive. The unnamed flag is passed to the helper, hard links are withheld
// through a preloaded library, and rename without replace is turned off through an environment
// variable.
void TestReliability::killWhileSaving_data()
{
    QTest::addColumn<bool>("unnamed");
    QTest::addColumn<bool>("hardLinks");
    QTest::addColumn<bool>("renameNoReplace");
    QTest::newRow("unnamed temporary files") << true << true << true;
    QTest::newRow("drive without them") << false << true << true;
    QTest::newRow("drive without hard links") << false << false << true;
    QTest::newRow("drive without hard links or rename without replace") << false << false << false;
}

// A saving helper is killed at random moments; every file must be one complete version, and nothing but
// our hidden temporary files may appear: no empty or partial file under a new name, and every kept PDF of
// the archive with its index line (a keeping cut off between the two is completed from the PDF itself).
void TestReliability::killWhileSaving()
{
    QFETCH(bool, unnamed);
    QFETCH(bool, hardLinks);
    QFETCH(bool, renameNoReplace);
    // PELMO_KILL_ROUNDS overrides the default of 30 rounds.
    const int rounds = qEnvironmentVariableIsSet("PELMO_KILL_ROUNDS")
                           ? qEnvironmentVariableIntValue("PELMO_KILL_ROUNDS")
                           : 30;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("slips"));
    QDir(dir.path()).mkpath(QStringLiteral("products"));
    QDir(dir.path()).mkpath(QStringLiteral("new"));
    const QString dataRoot = dir.path() + u'/';
    const QString slipName = QStringLiteral("261213_000001_耐久テスト");
    // The folder may show at most one file, with the expected name, and every other entry must be
    // one of our temporaries. The file's bytes must equal the whole version k that
    // churn::versionIn finds in them, so a file that mixes two versions or is cut short fails.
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
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!hardLinks) {
        // LD_PRELOAD loads the library named by PELMO_NO_HARD_LINKS into the helper.
        // AddressSanitizer's link-order check is turned off, since it would stop a helper whose
        // runtime is not the first library loaded.
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PELMO_NO_HARD_LINKS));
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    }
    if (!renameNoReplace) env.insert(QStringLiteral("PELMO_NO_RENAME_NOREPLACE"), QStringLiteral("1"));
    int completed = 0, newSlips = 0, repaired = 0;
    for (int round = 0; round < rounds; ++round) {
        QProcess saver;
        saver.setProcessEnvironment(env);
        // Each round passes round × 1,000,000 (3,000,000 in round 3) and the unnamed flag as 1 or
        // 0 to the helper's churn mode.
        saver.start(QStringLiteral(PELMO_SAVER),
                    {QStringLiteral("churn"), dir.path(), QString::number(round * 1000000),
                     unnamed ? QStringLiteral("1") : QStringLiteral("0")});
        QVERIFY(saver.waitForStarted());
        // The kill comes 20 to 139 ms after start, since bounded(120) gives 0 to 119.
        QTest::qSleep(20 + int(QRandomGenerator::global()->bounded(120)));
        // If the helper has already ended, the kill would test nothing, so the round fails with
        // the helper's error output.
        if (saver.state() != QProcess::Running)
            QFAIL(qPrintable(QStringLiteral("the helper ended on its own: ") +
                             QString::fromLocal8Bit(saver.readAllStandardError())));
        saver.kill();
        QVERIFY(saver.waitForFinished());
        check(dir.filePath(QStringLiteral("slips")), slipName, churn::slipBytes, false);
        // A failed QVERIFY inside check only leaves the lambda, so the test is stopped here.
        QVERIFY(!QTest::currentTestFailed());
        const QStringList products = QDir(dir.filePath(QStringLiteral("products"))).entryList(QDir::Files);
        // products.value(0) is empty when the folder shows no file, and check then accepts an
        // empty folder.
        check(dir.filePath(QStringLiteral("products")), products.value(0), churn::productBytes, true);
        QVERIFY(!QTest::currentTestFailed());
        const QStringList top = QDir(dir.path()).entryList(QDir::Files);
        // Only the settings file may appear at the top. A round in which it exists counts as
        // completed.
        QVERIFY2(top.isEmpty() || top == QStringList{QStringLiteral("pelm7.ini")},
                 qPrintable(top.join(u',')));
        if (!top.isEmpty()) {
            ++completed;
            check(dir.path(), QStringLiteral("pelm7.ini"), churn::settingsBytes, false);
        }
        // Every slip saved under a new name is complete: never an empty file under a slip's name.
        const QString fresh = dir.filePath(QStringLiteral("new"));
        for (const QString &name : everyName(fresh)) {
            if (IsSafeWriteTemporaryName(name)) continue;
            const QByteArray bytes = readAll(fresh + u'/' + name);
            const qint64 k = churn::versionIn(bytes);
            SlipDocument expected = churn::numberedSlip(k);
            // A slip under a new name must hold one numbered version's exact bytes and carry the
            // name that version's document gets. An empty or partial file under a slip name fails
            // here.
            QVERIFY2(k >= 0 && bytes == churn::numberedSlipBytes(k) && name == SlipFileName(expected),
                     qPrintable(QStringLiteral("%1 (%2 bytes)").arg(name).arg(bytes.size())));
        }
        // The new folder keeps its files across rounds, and only the last round's count is kept
        // for the report.
        newSlips = int(ListSlipFileNames(fresh).size());
        // VerifyArchive completes a keeping cut off between the PDF and its index line and lists
        // it in repaired. Any finding fails the round.
        const ArchiveCheck archive = VerifyArchive(dataRoot);
        for (const ArchiveFinding &finding : archive.findings)
            qWarning("%s: %s", qPrintable(finding.where), qPrintable(finding.what));
        QVERIFY(archive.findings.isEmpty());
        repaired += int(archive.repaired.size());
    }
    QVERIFY2(completed > 0, "no round got as far as writing the settings file");
    qInfo("%d new slips, %d archive entries, %d keepings completed after a kill", newSlips,
          int(ReadArchiveIndex(dataRoot).size()), repaired);
    // Whatever stray temporary files the kills left are never listed and go at start-up.
    QCOMPARE(ListSlipFileNames(dir.filePath(QStringLiteral("slips"))), QStringList{slipName});
    QStringList folders{dir.path(), dir.filePath(QStringLiteral("slips")), dir.filePath(QStringLiteral("products")),
                        dir.filePath(QStringLiteral("new"))};
    folders += ArchiveFolders(dataRoot);
    for (const QString &folder : folders) {
        // An age limit of 0 removes all of our temporaries whatever their age, after which none
        // may remain in any folder.
        RemoveStaleTemporaryFiles(folder, 0);
        for (const QString &name : everyName(folder))
            QVERIFY2(!IsSafeWriteTemporaryName(name), qPrintable(name));
    }
}

// Two saving programs number their new slips from one folder as fast as they can: no number goes to two
// slips, and no slip is replaced without the question.
void TestReliability::twoPcsShareOneSlipFolder()
{
    // Both helpers run at once on one folder, each saving count slips under its own letter.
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
        // Each output line is a word followed by arguments: saved with file name and content,
        // renumbered, or asked-overwrite.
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
    // Each of the 2 × 60 = 120 attempts ends either in a save or in an overwrite question.
    QCOMPARE(savedBy.size() + asked, 2 * count);
    const QStringList names = ListSlipFileNames(dir.path());
    // The files on disk and the reported saves must be the same set of names.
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

// A dangling link holds the slip's name, so creating the file fails. The prompt then offers
// 000002, and after Yes the document itself carries the new number.
void TestReliability::takenNumberIsOfferedAgain()
{
    QFETCH(bool, accept);
    QTemporaryDir dir;
    SlipDocument doc = churn::slip(1);
    const QString taken = dir.filePath(SlipFileName(doc));
    // The link points to a path that does not exist, so the slip's name exists only as a link.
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
    // The link is never listed as a slip. Declining leaves the folder with no slip at all.
    QCOMPARE(ListSlipFileNames(dir.path()),
             accept ? QStringList{QStringLiteral("261213_000002_耐久テスト")} : QStringList{});
    if (accept) {
        QCOMPARE(doc.SlipNumber, QStringLiteral("000002"));
        QCOMPARE(result.fileName, QStringLiteral("261213_000002_耐久テスト"));
    }
}

// PerUserRuntimeFolder takes XDG_RUNTIME_DIR only while its mode is 0700. Otherwise it falls back
// to a folder under ~/.cache, creating it or tightening it to 0700. Run as root, a fallback owned
// by another user gives an empty result.
void TestReliability::runtimeFolderIsPrivate()
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir dir;
    const QString runtime = dir.filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkpath(runtime));
    const QString fallback = QDir::homePath() + QStringLiteral("/.cache/pelmo-runtime");
    // lstat does not follow a link. 07777 also keeps the setuid, setgid and sticky bits, so any of
    // them would fail the comparison with 0700.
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
    // With the variable unset, the fallback is used directly.
    qunsetenv("XDG_RUNTIME_DIR");
    ::chmod(QFile::encodeName(fallback).constData(), 0777); // ours, loosened: tightened again
    QCOMPARE(PerUserRuntimeFolder(), fallback);
    QCOMPARE(modeOf(fallback), 0700);
    if (::geteuid() == 0) {
        // A folder of someone else's under that name is never used.
        QVERIFY(::chown(QFile::encodeName(fallback).constData(), 65534, 65534) == 0);
        QCOMPARE(PerUserRuntimeFolder(), QString()); // and never the home folder itself
        // The owner is set back so later runs can use the folder again.
        QVERIFY(::chown(QFile::encodeName(fallback).constData(), 0, 0) == 0);
    }
    // The single-instance lock lives in the same private folder.
    QCOMPARE(SingleInstance::defaultLockPath(), fallback + QStringLiteral("/pelmo.lock"));
    qputenv("XDG_RUNTIME_DIR", saved);
}

void TestReliability::keyChannelDropsIdleAndRecovers()
{
    // A 200 ms message deadline and a 100 ms recovery interval make the idle drop and the
    // relistening quick enough to see within the waits below.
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
    // The idle socket counts as dropped once it is disconnected or invalid. The short
    // waitForReadyRead inside the comma expression lets a pending disconnect be processed before
    // the state is read again.
    QTRY_VERIFY_WITH_TIMEOUT(idle.state() == QLocalSocket::UnconnectedState || !idle.isValid() ||
                                 (idle.waitForReadyRead(10), idle.state() != QLocalSocket::ConnectedState),
                             3000);

    // A crowd of idle connections: at most MaxOpenConnections are kept open, the oldest making room for each
    // newcomer, so a sender that comes after them is served at once.
    server.setMessageDeadline(60000);
    std::vector<std::unique_ptr<QLocalSocket>> flood;
    // Opens MaxOpenConnections + 40 connections, processing events after each so the server
    // accepts them one at a time.
    for (int i = 0; i < KeyMessageServer::MaxOpenConnections + 40; ++i) {
        flood.push_back(std::make_unique<QLocalSocket>());
        flood.back()->connectToServer(KeyMessageSocketPath(title));
        QCoreApplication::processEvents();
    }
    QTest::qWait(100);
    QCOMPARE(server.openConnections(), KeyMessageServer::MaxOpenConnections);
    KeyMessageDelivery afterCrowd = KeyMessageDelivery::NoWindow;
    // DeliverKeyMessage blocks, so it runs on a thread while the QTRY loop on the main thread runs
    // the server's events.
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
    // Lowering the soft limit to 512 makes the handles quick to exhaust. The hard limit stays as
    // it was.
    low.rlim_cur = 512;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> fillers;
    // Opens /dev/null until open fails, taking every free handle.
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        fillers.push_back(fd);
    ::close(fillers.back()); // the last free handle goes to the connection, none is left to accept it
    fillers.pop_back();
    QLocalSocket last;
    last.connectToServer(KeyMessageSocketPath(title));
    // The failed accept makes the server stop listening.
    QTRY_VERIFY_WITH_TIMEOUT(!server.isListening(), 2000);
    for (const int fd : fillers)
        ::close(fd);
    // Once the handles are freed, the old limit restored and recovery set back to 100 ms, the
    // server must listen again within 3 s.
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &old), 0);
    server.setRecoveryInterval(100);
    QTRY_VERIFY_WITH_TIMEOUT(server.isListening(), 3000);

    bool answered = false;
    // SendKeyMessage also blocks. It returns true once the server has answered.
    std::thread sender([&] { answered = SendKeyMessage(title, QStringLiteral("123_1"), 3000); });
    QTRY_VERIFY_WITH_TIMEOUT(received.contains(QStringLiteral("123_1")), 4000);
    sender.join();
    QVERIFY(answered);
}

void TestReliability::keyChannelServesPastSlowSenders()
{
    KeyMessageServer server;
    // Each connection has 1,000 ms to deliver a whole message.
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
    // A message is its text ended by NUL, six bytes here.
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
    // Every 100 ms each slow socket gets one byte and the spread sender its next byte. The
    // six-byte message therefore takes six ticks, 600 ms, within the 1,000 ms deadline.
    trickle.start(100);

    // Meanwhile a sender with a whole message is served at once.
    KeyMessageDelivery meanwhile = KeyMessageDelivery::NoWindow;
    std::thread sender([&] { meanwhile = DeliverKeyMessage(title, QStringLiteral("122_1"), 1000, 1000); });
    QTRY_VERIFY_WITH_TIMEOUT(received.contains(QStringLiteral("122_1")), 1000);
    sender.join();
    QCOMPARE(meanwhile, KeyMessageDelivery::Handled);
    QTRY_VERIFY_WITH_TIMEOUT(received.contains(QStringLiteral("123_1")), 1500);
    // One byte waiting on the spread socket is the server's answer.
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
    // A raw Unix socket is used so that sends block in the kernel instead of piling up in Qt's
    // buffer. The 5 s send timeout ends a stalled send with an error.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zero-initialised address supplies the terminating NUL after the copied path.
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    QCOMPARE(::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    const timeval patience{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof(patience));
    qint64 poured = 0;
    int stoppedBy = 0;
    std::thread pourer([&] {
        const QByteArray nuls(64 * 1024, '\0');
        while (poured < 50LL * 1024 * 1024) {
            // MSG_NOSIGNAL makes a closed peer show up as an EPIPE error instead of a SIGPIPE
            // signal.
            const ssize_t n = ::send(fd, nuls.constData(), size_t(nuls.size()), MSG_NOSIGNAL);
            if (n < 0) {
                stoppedBy = errno;
                return;
            }
            poured += n;
        }
    });
    // Waits up to 20 s for either an error or the full 50 MB.
    QTRY_VERIFY_WITH_TIMEOUT(stoppedBy != 0 || poured >= 50LL * 1024 * 1024, 20000);
    pourer.join();
    ::close(fd);
    // The server must have closed the connection, seen as EPIPE or ECONNRESET. A send that timed
    // out gives another errno and fails here.
    QVERIFY2(stoppedBy == EPIPE || stoppedBy == ECONNRESET, qPrintable(QString::number(stoppedBy)));
    // The drop must come before 8 MB have been accepted.
    QVERIFY(poured < 8LL * 1024 * 1024);
}

void TestReliability::fullDiskAndReadOnlyFolders()
{
    if (::geteuid() != 0)
        QSKIP("mounting a small tmpfs needs root; full-disk and read-only folders not tried");
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    // A 64 KiB tmpfs over the temporary folder gives a drive that fills almost at once.
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("no tmpfs may be mounted here; full-disk and read-only folders not tried");
    // Declared after dir, so it is destroyed first. The tmpfs is detached on every way out of the
    // slot, skips and failures included, before QTemporaryDir removes the folder.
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
        // Answers Yes to any question the first save may ask.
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

    // Each writer gets more than it had before, e.g. 2,000 extra characters in the slip message,
    // so it needs new space. Each must fail with the reason FileErrorReason gives and leave every
    // old file byte for byte as it was.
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
        // The year folder still holds only the one PDF kept before.
        QCOMPARE(QDir(yearFolder).entryList(QDir::Files | QDir::Hidden).size(), 1);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(readAll(it.key()) == it.value(), qPrintable(it.key()));
    };

    // Full: a filler takes the rest of the space.
    {
        QFile filler(root + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'f');
        // Writes 1 KiB blocks until a write or a flush comes up short, which fills the drive.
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

void TestReliability::archiveFromManyProcessesAtOnce_data()
{
    QTest::addColumn<int>("processes");
    QTest::newRow("two") << 2;
    QTest::newRow("six") << 6;
}

// Several programs keep documents in one archive at once, under the same names: every PDF gets a name of
// its own and a line in the index.
void TestReliability::archiveFromManyProcessesAtOnce()
{
    QFETCH(int, processes);
    const int count = 5;
    QTemporaryDir dir;
    const QString dataRoot = dir.path() + u'/';
    std::vector<std::unique_ptr<QProcess>> runs;
    // Each helper gets its own number i + 1 and keeps count documents. All of them race for the
    // same archive names.
    for (int i = 0; i < processes; ++i) {
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->start(QStringLiteral(PELMO_SAVER), {QStringLiteral("archive"), dataRoot, QString::number(i + 1),
                                                          QString::number(count)});
    }
    QSet<QString> kept;
    for (const auto &run : runs) {
        QVERIFY(run->waitForFinished(120000));
        QVERIFY2(run->exitCode() == 0, run->readAllStandardError().constData());
        // Each kept line reports the name of one archived file.
        for (const QByteArray &line : run->readAllStandardOutput().split('\n'))
            if (line.startsWith("kept ")) kept.insert(QString::fromUtf8(line.mid(5)));
    }
    // Every keeping gets a name of its own: 2 × 5 = 10 or 6 × 5 = 30 names.
    QCOMPARE(kept.size(), processes * count);
    const QList<ArchiveEntry> entries = ReadArchiveIndex(dataRoot);
    QSet<QString> indexed;
    for (const ArchiveEntry &entry : entries)
        indexed.insert(entry.fileName);
    QCOMPARE(entries.size(), processes * count);
    QCOMPARE(indexed, kept);
    const ArchiveCheck check = VerifyArchive(dataRoot);
    QVERIFY2(check.findings.isEmpty(), qPrintable(findingsText(check)));
}

// Each row names a change made to an archive of three kept documents, says whether to check
// against the checkpoint, and gives a phrase the findings must contain.
void TestReliability::archiveChangesAreFound_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("sinceCheckpoint");
    QTest::addColumn<QString>("found"); // a part of the findings; empty: none
    const QString noLine = QStringLiteral("索引に行がありません");
    const QString chain = QStringLiteral("つながり");
    const QString name = QStringLiteral("ファイル名");
    QTest::newRow("nothing changed") << "none" << false << QString();
    QTest::newRow("a document kept after the checkpoint") << "keep another" << true << QString();
    QTest::newRow("PDF added") << "add pdf" << false << noLine;
    QTest::newRow("line and its PDF deleted") << "delete middle" << false << chain;
    QTest::newRow("line deleted, PDF left") << "delete line" << false << noLine;
    QTest::newRow("amount changed") << "amount middle" << false << chain;
    QTest::newRow("amount changed in the last line") << "amount last" << false << name;
    QTest::newRow("party changed in the last line") << "party last" << false << name;
    QTest::newRow("PDF changed") << "change pdf" << false << QStringLiteral("SHA-256 と合いません");
    QTest::newRow("PDF deleted") << "delete pdf" << false << QStringLiteral("ファイルがありません");
    QTest::newRow("index deleted") << "delete index" << false << QStringLiteral("索引ファイルがありません");
    QTest::newRow("index emptied") << "empty index" << false << noLine;
    QTest::newRow("line leading out of the archive") << "line out" << false << QStringLiteral("外を指して");
    QTest::newRow("PDF replaced by a link") << "pdf link" << false << QStringLiteral("リンクか");
    QTest::newRow("year folder replaced by a link") << "year link" << false << QStringLiteral("年のフォルダがリンク");
    QTest::newRow("index replaced by a link") << "index link" << false << QStringLiteral("索引ファイルがリンク");
    QTest::newRow("last line and its PDF deleted") << "delete last" << true << QStringLiteral("チェックポイント");
}

// Every change a user can make to the archive without rewriting the whole index is found; one that
// removes the last line with its PDF only against a checkpoint taken before.
void TestReliability::archiveChangesAreFound()
{
    QFETCH(QString, change);
    QFETCH(bool, sinceCheckpoint);
    QFETCH(QString, found);
    QTemporaryDir dir, outside;
    const QString dataRoot = dir.path() + u'/';
    // The second party contains a full-width comma, so a comma inside a field is exercised.
    const QStringList parties{QStringLiteral("山田商店"), QStringLiteral("佐藤，物産"), QStringLiteral("鈴木商会")};
    for (int k = 0; k < 3; ++k)
        QVERIFY(keepIssued(dataRoot, k + 1, parties[k]).ok);
    // The checkpoint is taken after the three keepings, and it must survive the round trip through
    // its text form.
    const std::optional<ArchiveCheckpoint> checkpoint =
        CurrentArchiveCheckpoint(dataRoot, QStringLiteral("20261213"), nullptr);
    QVERIFY(checkpoint);
    QCOMPARE(ArchiveCheckpoint::fromText(checkpoint->text())->head, checkpoint->head);
    const QString index = ArchiveIndexPath(dataRoot);
    const QString year = ArchiveFolder(dataRoot) + QStringLiteral("2026");
    const QList<ArchiveEntry> entries = ReadArchiveIndex(dataRoot);
    auto pdf = [&](int i) { return ArchivedFilePath(dataRoot, entries.at(i).fileName); };

    if (change == QStringLiteral("keep another")) {
        QVERIFY(keepIssued(dataRoot, 4).ok);
    } else if (change == QStringLiteral("add pdf")) {
        writeBytes(year + QStringLiteral("/20261213_山田商店_1_納品書_2_2.pdf"), "%PDF-1.4 forged");
    } else if (change == QStringLiteral("delete middle") || change == QStringLiteral("delete last")) {
        const int i = change == QStringLiteral("delete middle") ? 1 : 2;
        editIndex(index, [i](QList<QByteArray> &lines) { lines.removeAt(i + 1); });
        QVERIFY(QFile::remove(pdf(i)));
    } else if (change == QStringLiteral("delete line")) {
        editIndex(index, [](QList<QByteArray> &lines) { lines.removeAt(2); });
    } else if (change == QStringLiteral("amount middle")) {
        // Field 2 is the amount and field 1 the party.
        editIndex(index, [](QList<QByteArray> &lines) { lines[2] = withField(lines[2], 2, QStringLiteral("20000")); });
    } else if (change == QStringLiteral("amount last")) {
        editIndex(index, [](QList<QByteArray> &lines) { lines[3] = withField(lines[3], 2, QStringLiteral("30000")); });
    } else if (change == QStringLiteral("party last")) {
        editIndex(index, [](QList<QByteArray> &lines) { lines[3] = withField(lines[3], 1, QStringLiteral("別会社")); });
    } else if (change == QStringLiteral("change pdf")) {
        // Archived PDFs are read-only, so write permission is given back before one byte is
        // appended.
        QFile::setPermissions(pdf(0), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile file(pdf(0));
        QVERIFY(file.open(QIODevice::Append));
        file.write("x");
    } else if (change == QStringLiteral("delete pdf")) {
        QVERIFY(QFile::remove(pdf(2)));
    } else if (change == QStringLiteral("delete index")) {
        QVERIFY(QFile::remove(index));
    } else if (change == QStringLiteral("empty index")) {
        QVERIFY(QFile::remove(index));
        // The index file is present but holds no lines.
        writeBytes(index, {});
    } else if (change == QStringLiteral("line out")) {
        // A line that fits the chain but names a device outside the archive: never read (it would not end).
        ArchiveEntry out = entries.at(0);
        // chainHead over the current bytes chains the forged line correctly, so only the check on
        // where it points can catch it.
        out.fileName = QStringLiteral("../../../../../../../../dev/zero");
        const QByteArray line = archive_index::entryLine(out, archive_index::chainHead(readAll(index)));
        editIndex(index, [&line](QList<QByteArray> &lines) { lines << line; });
    } else if (change == QStringLiteral("pdf link")) {
        QVERIFY(QFile::remove(pdf(0)));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), pdf(0)));
    } else if (change == QStringLiteral("year link")) {
        // The year folder is moved outside and a link put in its place.
        QVERIFY(QDir().rename(year, outside.filePath(QStringLiteral("2026"))));
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("2026")), year));
    } else if (change == QStringLiteral("index link")) {
        QVERIFY(QDir().rename(index, outside.filePath(QStringLiteral("索引.csv"))));
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("索引.csv")), index));
    } else {
        QCOMPARE(change, QStringLiteral("none"));
    }

    // Checks against the checkpoint only where the row asks for it, and plainly otherwise.
    const ArchiveCheck check = VerifyArchive(dataRoot, sinceCheckpoint ? checkpoint : std::nullopt);
    const QString said = findingsText(check);
    if (found.isEmpty())
        QVERIFY2(check.findings.isEmpty(), qPrintable(said));
    else
        QVERIFY2(said.contains(found), qPrintable(said));
    // Without the checkpoint, deleting the last line together with its PDF leaves no finding.
    if (change == QStringLiteral("delete last")) // without the checkpoint nothing shows it
        QVERIFY2(VerifyArchive(dataRoot).findings.isEmpty(), qPrintable(findingsText(VerifyArchive(dataRoot))));
}

void TestReliability::archiveRefusesLinks_data()
{
    QTest::addColumn<QString>("component");
    QTest::newRow("archive folder") << QStringLiteral("電子保存");
    QTest::newRow("year folder") << QStringLiteral("電子保存/2026");
    QTest::newRow("index") << QStringLiteral("電子保存/索引.csv");
}

// A component of the archive replaced by a link: keeping is refused with a notice, and nothing is written
// where the link leads.
void TestReliability::archiveRefusesLinks()
{
    QFETCH(QString, component);
    QTemporaryDir dir, outside;
    const QString dataRoot = dir.path() + u'/';
    QVERIFY(keepIssued(dataRoot, 1).ok);
    // Each row moves one component under Pelmo_Data outside and puts a link in its place.
    const QString path = dataRoot + QStringLiteral("Pelmo_Data/") + component;
    const QString moved = outside.filePath(QStringLiteral("moved"));
    // QFile::rename moves the index file and QDir::rename the folders.
    QVERIFY(QFile::rename(path, moved) || QDir().rename(path, moved));
    QVERIFY(QFile::link(moved, path));
    const QMap<QString, QByteArray> before = contentsUnder(outside.path());

    const ArchiveResult result = keepIssued(dataRoot, 2);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(QStringLiteral("リンク")), qPrintable(result.error));
    QVERIFY(ArchiveFailureNotice(result).contains(result.error));
    // Nothing under outside may have changed.
    QCOMPARE(contentsUnder(outside.path()), before);
}

// An index of the version before the chain: its lines stay as they are and are checked for their files;
// the first line kept after them covers them all, so a later change to one of them is found.
void TestReliability::archiveIndexOfOlderVersions()
{
    // An index chained by the rule (written by a script of its own) reads whole, line for line.
    const archive_index::Parsed sample =
        archive_index::parse(readAll(QStringLiteral(PELMO_TEST_DATA "/archive/chained/索引.csv")));
    QVERIFY(sample.problems.isEmpty());
    QCOMPARE(sample.entries.size(), 3);
    QCOMPARE(sample.entries.at(1).party, QStringLiteral("佐藤，物産"));
    QCOMPARE(sample.chained, (QList<bool>{true, true, true}));

    QTemporaryDir dir;
    const QString dataRoot = dir.path() + u'/';
    const QString year = ArchiveFolder(dataRoot) + QStringLiteral("2026");
    QVERIFY(QDir().mkpath(year));
    // The older format has a header and seven fields, with no chain field.
    QByteArray old = EncodeCp932(QStringLiteral("日付,取引先,金額,書類,番号,ファイル名,SHA-256\r\n"));
    for (int k = 1; k <= 2; ++k) {
        const QString name = QStringLiteral("20261213_旧版商店_%1_納品書.pdf").arg(k);
        writeBytes(year + u'/' + name, churn::issuedPdf(k));
        old += EncodeCp932(QStringLiteral("20261213,旧版商店,%1,納品書,,%2,%3\r\n")
                               .arg(k)
                               .arg(name, FileSha256(year + u'/' + name)));
    }
    writeBytes(ArchiveIndexPath(dataRoot), old);
    QCOMPARE(ReadArchiveIndex(dataRoot).size(), 2);
    QVERIFY2(VerifyArchive(dataRoot).findings.isEmpty(), qPrintable(findingsText(VerifyArchive(dataRoot))));

    QVERIFY(keepIssued(dataRoot, 3).ok);
    const QByteArray bytes = readAll(ArchiveIndexPath(dataRoot));
    QVERIFY(bytes.startsWith(old)); // the older lines are left byte for byte
    const archive_index::Parsed parsed = archive_index::parse(bytes);
    QCOMPARE(parsed.entries.size(), 3);
    // The two old lines stay unchained and the new one is chained. unchainedEntries of 0 shows
    // that the new line covers the old ones.
    QCOMPARE(parsed.chained, (QList<bool>{false, false, true}));
    QCOMPARE(parsed.unchainedEntries, 0);
    QVERIFY(VerifyArchive(dataRoot).findings.isEmpty());

    // lines[1] is the first old entry, and its amount is changed.
    editIndex(ArchiveIndexPath(dataRoot),
              [](QList<QByteArray> &lines) { lines[1] = withField(lines[1], 2, QStringLiteral("10000")); });
    QVERIFY(findingsText(VerifyArchive(dataRoot)).contains(QStringLiteral("4 行目")));
}

// The checkpoint printed by the command proves the index up to it unchanged later; the search takes what
// was typed.
void TestReliability::archiveCheckpointThroughTheCommand()
{
    // Works on the real data root through the command-line tool, so the archive is removed at the
    // start and again at the end.
    const QString archive = ArchiveFolder(DataRoot());
    QDir(archive).removeRecursively();
    // --checkpoint gives status 1 while there is no index.
    QCOMPARE(runTool({QStringLiteral("archive"), QStringLiteral("--checkpoint")}).status, 1); // no index yet
    QVERIFY(keepIssued(DataRoot(), 1, QStringLiteral("佐藤，物産")).ok);
    QVERIFY(keepIssued(DataRoot(), 2).ok);
    Run run = runTool({QStringLiteral("archive"), QStringLiteral("--checkpoint")});
    QCOMPARE(run.status, 0);
    // The checkpoint is the second non-empty line of the output.
    const QString token = run.out.split(u'\n', Qt::SkipEmptyParts).value(1);
    const std::optional<ArchiveCheckpoint> checkpoint = ArchiveCheckpoint::fromText(token);
    QVERIFY2(checkpoint && checkpoint->entries == 2, qPrintable(run.out));
    QVERIFY(run.out.contains(QStringLiteral(" 現在 2 件")));

    QVERIFY(keepIssued(DataRoot(), 3).ok);
    const QStringList since{QStringLiteral("archive"), QStringLiteral("--verify"), QStringLiteral("--since"), token};
    QCOMPARE(runTool(since).status, 0);
    // Typed with an ASCII comma, the search finds the party kept with a full-width one, as a
    // single output line.
    run = runTool({QStringLiteral("archive"), QStringLiteral("--party"), QStringLiteral("佐藤,物産")});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out.count(u'\n'), 1);
    QVERIFY(run.out.contains(QStringLiteral("佐藤，物産")));

    // The second line and its PDF removed, the chain mended by hand from there on: only the checkpoint
    // shows it.
    const QList<ArchiveEntry> entries = ReadArchiveIndex(DataRoot());
    QVERIFY(QFile::remove(ArchivedFilePath(DataRoot(), entries.at(1).fileName)));
    editIndex(ArchiveIndexPath(DataRoot()), [](QList<QByteArray> &lines) {
        lines.removeAt(2);
        QByteArray before;
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            before += lines.at(i) + "\r\n";
        lines.last() = withField(lines.last(), 7, QString::fromLatin1(archive_index::chainHead(before)));
    });
    // A plain verify finds nothing. Against the earlier token, the status is 1.
    QCOMPARE(runTool({QStringLiteral("archive"), QStringLiteral("--verify")}).status, 0);
    run = runTool(since);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.out.contains(QStringLiteral("チェックポイント")), qPrintable(run.out));
    // A token the tool cannot accept gives status 2.
    QCOMPARE(runTool({QStringLiteral("archive"), QStringLiteral("--verify"), QStringLiteral("--since"),
                      QStringLiteral("20261213-2-abc")})
                 .status,
             2);
    QDir(archive).removeRecursively();
}

// The rows cover an ASCII and a full-width comma in either place, full-width letters matched by
// lower-case ASCII, and a party that must not match.
void TestReliability::archiveSearchMatchesWhatWasTyped_data()
{
    QTest::addColumn<QString>("party");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    QTest::newRow("half-width comma typed") << QStringLiteral("佐藤，物産") << QStringLiteral("佐藤,物産") << true;
    QTest::newRow("comma in the kept name") << QStringLiteral("佐藤,物産") << QStringLiteral("佐藤,物産") << true;
    QTest::newRow("full-width comma typed") << QStringLiteral("佐藤,物産") << QStringLiteral("佐藤，物産") << true;
    QTest::newRow("full-width letters kept") << QStringLiteral("ＡＢＣ商事") << QStringLiteral("abc") << true;
    QTest::newRow("another party") << QStringLiteral("山田商店") << QStringLiteral("佐藤") << false;
}

void TestReliability::archiveSearchMatchesWhatWasTyped()
{
    QFETCH(QString, party);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    QTemporaryDir dir;
    const QString dataRoot = dir.path() + u'/';
    QVERIFY(keepIssued(dataRoot, 1, party).ok);
    const QList<ArchiveEntry> entries = ReadArchiveIndex(dataRoot);
    QCOMPARE(entries.size(), 1);
    ArchiveFilter filter;
    filter.party = typed;
    QCOMPARE(filter.matches(entries.at(0)), matches);
}

// Rows around and well past 71 characters, plus control characters typed into the name.
void TestReliability::derivedNamesFitAndHoldNoControlCharacters_data()
{
    QTest::addColumn<QString>("customer");
    QTest::newRow("71 kanji") << QString(71, QChar(u'漢'));
    QTest::newRow("72 kanji") << QString(72, QChar(u'漢'));
    QTest::newRow("120 kanji") << QString(120, QChar(u'漢'));
    QTest::newRow("NUL typed") << QStringLiteral("山田") + QChar(0) + QStringLiteral("商店");
    QTest::newRow("tab and escape") << QStringLiteral("山田\t\x1b商店");
}

// Every name made from a customer fits the file system's limit with room for the hidden temporary name,
// holds no control character, and can be written; long names that share their start stay apart.
void TestReliability::derivedNamesFitAndHoldNoControlCharacters()
{
    QFETCH(QString, customer);
    QTemporaryDir dir;
    // Rejects C0 controls below 0x20 and DEL, 0x7F.
    auto plain = [](const QString &text) {
        for (const QChar c : text)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
        return true;
    };
    // Allows at most 255 UTF-8 bytes. Each kanji takes 3 bytes, so the 120-kanji name alone would
    // be 360 bytes and must be shortened.
    auto fits = [&plain](const QString &name) { return plain(name) && !name.isEmpty() && name.toUtf8().size() <= 255; };
    SetUnnamedTemporaryFilesAllowed(false); // the temporary file stands beside the target under a name
    const QString dataRoot = dir.path() + u'/';
    const ArchiveResult first = keepIssued(dataRoot, 1, customer);
    const ArchiveResult second = keepIssued(dataRoot, 1, customer);
    QVERIFY2(first.ok && second.ok, qPrintable(first.error + second.error));
    QVERIFY2(fits(first.entry.fileName) && fits(second.entry.fileName), qPrintable(second.entry.fileName));
    QVERIFY(first.entry.fileName != second.entry.fileName);
    // Past 71 characters, a party that differs only in its last character must not be taken for a
    // third copy of the same name, so it must not get the _3 suffix.
    if (customer.size() > 71) {
        const ArchiveResult other = keepIssued(dataRoot, 1, customer.chopped(1) + QStringLiteral("別"));
        QVERIFY(other.ok);
        QVERIFY(!other.entry.fileName.endsWith(QStringLiteral("_3.pdf")));
    }
    QVERIFY(VerifyArchive(dataRoot).findings.isEmpty());
    for (const ArchiveEntry &entry : ReadArchiveIndex(dataRoot)) // the index keeps no control character
        QVERIFY2(plain(entry.party), qPrintable(entry.party));

    SlipDocument slip = ExportSlipFixture(false);
    slip.Party[PartyBlock::CustomerName] = customer;
    const QString exportName = ExportFileName(slip, ExportKind::Csv);
    QVERIFY2(fits(exportName), qPrintable(exportName));
    QVERIFY(WriteSlipExport(dir.filePath(exportName), slip, ExportCaptions{}, ExportKind::Csv));
    QVERIFY(QFileInfo::exists(dir.filePath(exportName)));

    CombinedInvoice invoice;
    invoice.Party[PartyBlock::CustomerName] = customer;
    const QString csvName = InvoiceCsvName(invoice, QDate(2026, 12, 13));
    QVERIFY2(fits(csvName), qPrintable(csvName));
    // CreateNew must also succeed under the derived name.
    QVERIFY(WriteFileAtomically(dir.filePath(csvName), "x", SafeWriteMode::CreateNew) == SafeWriteOutcome::Written);

    // The PDF printer's file: the slip's name and ".pdf".
    const QString pdfName = SlipFileName(slip) + QStringLiteral(".pdf");
    QVERIFY(fits(pdfName));
    auto pdf = PrintOutput::openPdfFile(dir.filePath(pdfName));
    QVERIFY(pdf);
    {
        QPainter painter(pdf->device());
        painter.drawText(100, 100, QStringLiteral("納品書"));
    }
    QVERIFY(pdf->finish());
    QVERIFY(readAll(dir.filePath(pdfName)).startsWith("%PDF"));
    // writtenPdf returns the bytes finish() wrote, which must equal the file.
    QCOMPARE(readAll(dir.filePath(pdfName)), pdf->writtenPdf());
}

void TestReliability::writtenButNotKeptExitStatus_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("pdf") << QStringLiteral("pdf");
    QTest::newRow("receipt") << QStringLiteral("receipt");
    QTest::newRow("invoice") << QStringLiteral("invoice");
}

// The output written but its copy not kept in the archive (here the archive folder is a link, which is
// refused): status 3 and the reason, and the output is there.
void TestReliability::writtenButNotKeptExitStatus()
{
    QFETCH(QString, command);
    SettingsFile settings;
    // With CheckArchive on, each command keeps its output in the archive.
    settings.CheckArchive = 1;
    QVERIFY(QDir().mkpath(QFileInfo(SettingsPath()).path()));
    QVERIFY(WriteSettings(SettingsPath(), settings));
    QTemporaryDir outside;
    // The archive folder, without its trailing slash, is replaced by a link to an empty folder,
    // and keeping refuses the link.
    const QString archive = ArchiveFolder(DataRoot()).chopped(1);
    QDir(archive).removeRecursively();
    QVERIFY(QDir().mkpath(QFileInfo(archive).path()));
    QVERIFY(QFile::link(outside.path(), archive));
    const QString slip = QDir::home().filePath(QStringLiteral("kept-slip"));
    QVERIFY(WriteTextLines(slip, SlipFileLines(ExportSlipFixture(true))));
    const QString out = QDir::home().filePath(command + QStringLiteral(".pdf"));
    QFile::remove(out);
    const Run run = runTool({command, slip, QStringLiteral("-o"), out});
    // The link and the settings are removed right after the run, before any check that could fail.
    QFile::remove(archive);
    QFile::remove(SettingsPath());
    QVERIFY2(run.status == 3, qPrintable(run.err));
    QVERIFY(readAll(out).startsWith("%PDF"));
    QVERIFY2(run.err.contains(QStringLiteral("電子保存用のPDFを保存できませんでした")), qPrintable(run.err));
    // Nothing was written where the link leads.
    QVERIFY(QDir(outside.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    QVERIFY(runTool({QStringLiteral("--help")}).out.contains(QStringLiteral("3 written, not kept")));
}

// Two imports at once register one product number: whichever writes last stays, as the only file of the
// number (not the one whose name sorts last).
void TestReliability::twoImportsOfOneProductNumber()
{
    QTemporaryDir dir;
    // second reloads after first has created the empty catalogue but before first registers, so it
    // works from a listing without first's file.
    ProductCatalogue first, second; // each with the folder as it was before the other wrote
    first.setFolder(dir.path());
    QVERIFY(first.createEmpty());
    second.setFolder(dir.path());
    second.reload();
    RegisteredProduct product = churn::product(1);
    // Slot 21 gives files that start with 021.
    product.slot = 21;
    product.name = QStringLiteral("もち");
    QVERIFY(first.registerProduct(product).ok);
    product.name = QStringLiteral("あんこ"); // sorts before もち
    product.unitPrice = QStringLiteral("5100");
    QVERIFY(second.registerProduct(product).ok);
    // Only one file of number 021 remains, the one second wrote, although もち sorts after it.
    QStringList ofNumber = QDir(dir.path()).entryList({QStringLiteral("021*")}, QDir::Files);
    QCOMPARE(ofNumber, QStringList{QStringLiteral("021あんこ")});
    ProductCatalogue fresh;
    fresh.setFolder(dir.path());
    fresh.reload();
    QCOMPARE(fresh.slotFile(21), QStringLiteral("021あんこ"));
    // A fresh listing has exactly ProductSlotCount files.
    QCOMPARE(fresh.files().size(), ProductSlotCount);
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
    // The read still finds a hand-over, but it reports mode -1.
    const AddressHandOver handOver = ReadAddressHandOver(path);
    QVERIFY(handOver.present);
    QCOMPARE(handOver.mode, -1);
}

PELMO_TEST_MAIN(TestReliability)
#include "tst_reliability.moc"
