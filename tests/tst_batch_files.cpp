#include "BatchRun.h"
#include "BillingFixture.h"
#include "TestHome.h"

#include "catalogue/ProductCatalogue.h"
#include "parties/IssuerRecords.h"
#include "parties/SealSelection.h"
#include "storage/Cp932.h"
#include "storage/DataPaths.h"
#include "storage/SlipFileName.h"

#include <QDirIterator>
#include <QImage>
#include <QMap>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// pelmo-batch and the user's own files, run through the shell as a user types the commands: outputs that
// would replace a slip or land in a data folder, slip files that are not CP932 text, and the seal of an
// issuer whose name holds a character that never stands in a file name.
class TestBatchFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(tool()).isExecutable(), qPrintable(tool()));
        // Four filed slips: three of May (one of another customer) and one of June.
        m_slips = SlipFolder(DataRoot());
        QVERIFY(QDir().mkpath(m_slips));
        const QStringList names{u"240501_000001_山田商店"_s, u"240502_000002_佐藤物産"_s, u"240503_000003_山田商店"_s,
                                u"240601_000004_山田商店"_s};
        for (int i = 0; i < names.size(); ++i)
            QVERIFY(WriteSlipTo(m_slips, names[i], slip(u"2024/05/0%1"_s.arg(i + 1))));
        // A product of the catalogue and an issuer record.
        QVERIFY(QDir().mkpath(CatalogueFolder(DataRoot())));
        QVERIFY(WriteTextLines(CatalogueFolder(DataRoot()) + u"/001りんご"_s, {u"120"_s, QString()}));
        QVERIFY(QDir().mkpath(IssuerRecordFolder(DataRoot())));
        QVERIFY(WriteTextLines(IssuerRecordFolder(DataRoot()) + u"/Qavo商会"_s, IssuerRecordLines({})));
        // The user's own copies outside the data folders: A and B, a hard link to A and a link to A.
        m_copies = QDir::home().filePath(u"copies"_s);
        QVERIFY(QDir().mkpath(m_copies));
        QVERIFY(QFile::copy(m_slips + u"/240501_000001_山田商店"_s, m_copies + u"/A"_s));
        QVERIFY(QFile::copy(m_slips + u"/240503_000003_山田商店"_s, m_copies + u"/B"_s));
        QCOMPARE(::link(QFile::encodeName(m_copies + u"/A"_s).constData(),
                        QFile::encodeName(m_copies + u"/hard"_s).constData()), 0);
        QVERIFY(QFile::link(u"A"_s, m_copies + u"/toA"_s));
        QVERIFY(QFile::link(m_slips + u"/240601_000004_山田商店"_s, m_copies + u"/filed"_s));
        QVERIFY(QDir().mkpath(AppDataDir()));
        QVERIFY(QFile::link(m_slips, m_copies + u"/slips"_s));
        QCOMPARE(::mkfifo(QFile::encodeName(m_copies + u"/fifo"_s).constData(), 0600), 0);
        QVERIFY(QDir().mkpath(m_copies + u"/sub"_s));
        writeFile(m_copies + u"/ro.csv"_s, "old\r\n");
        QVERIFY(QFile::setPermissions(m_copies + u"/ro.csv"_s, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    }

    // Nothing is written, nothing changed, and the refused path is named.
    void outputsNeverReplaceData_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("named");
        const QString s = m_slips, c = m_copies;
        QTest::newRow("glob after -o, in the slip folder") << s << u"$B invoice -o 2405*"_s << 2 << u"240501_000001_山田商店"_s;
        QTest::newRow("invoice output is an input") << c << u"$B invoice A B -o B"_s << 2 << u"B"_s;
        QTest::newRow("invoice csv is an input") << c << u"$B invoice A B -o new.pdf --csv A"_s << 2 << u"A"_s;
        QTest::newRow("receipt output is its slip") << c << u"$B receipt A -o ./A"_s << 2 << u"./A"_s;
        QTest::newRow("export to a hard link of the slip") << c << u"$B export csv A -o hard"_s << 2 << u"hard"_s;
        QTest::newRow("export to a link to the slip") << c << u"$B export text A -o toA"_s << 2 << u"toA"_s;
        QTest::newRow("export to a link into the slip folder") << c << u"$B export text A -o filed"_s << 2 << u"filed"_s;
        QTest::newRow("pdf onto a filed slip") << c << u"$B pdf A -o ../Pelmo_Data/ファイル_Data/240601_000004_山田商店"_s << 2
                                               << u"../Pelmo_Data/ファイル_Data/240601_000004_山田商店"_s;
        QTest::newRow("pdf as a new file in the slip folder") << s << u"$B pdf 240501_000001_山田商店 -o may.pdf"_s << 2
                                                              << u"may.pdf"_s;
        QTest::newRow("catalogue export onto a product") << c << u"$B catalogue export ~/Pelmo_Data/登録商品_Data/001りんご"_s
                                                         << 2 << u"001りんご"_s;
        QTest::newRow("catalogue pdf into the issuer folder") << c << u"$B catalogue pdf -o ~/Corvid_Data/Pelmo_納品元/list.pdf"_s
                                                              << 2 << u"list.pdf"_s;
        QTest::newRow("invoice pdf and csv the same file") << c << u"$B invoice A -o out.pdf --csv ./out.pdf"_s << 2
                                                           << u"./out.pdf"_s;
        QTest::newRow("catalogue export onto a read-only file") << c << u"$B catalogue export ro.csv"_s << 1 << u"ro.csv"_s;
        // Every file and folder the program keeps, not only the slip, catalogue and issuer folders.
        QTest::newRow("pdf onto the settings file") << c << u"$B pdf A -o $XDG_CONFIG_HOME/pelmo/pelm7.ini"_s << 2
                                                    << u"pelm7.ini"_s;
        QTest::newRow("receipt onto the receipt settings") << c << u"$B receipt A -o $XDG_CONFIG_HOME/pelmo/pelmR.ini"_s
                                                           << 2 << u"pelmR.ini"_s;
        QTest::newRow("csv onto the archive index") << c << u"$B export csv A -o ~/Pelmo_Data/電子保存/索引.csv"_s << 2
                                                    << u"索引.csv"_s;
        QTest::newRow("csv onto the address book") << c << u"$B export csv A -o ~/Corvid_Data/住所録.csv"_s << 2
                                                   << u"住所録.csv"_s;
        QTest::newRow("catalogue onto the postal codes") << c << u"$B catalogue export $XDG_CONFIG_HOME/pelmo/postal-codes.dat"_s
                                                         << 2 << u"postal-codes.dat"_s;
        QTest::newRow("pdf onto a seal") << c << u"$B pdf A -o ~/Pelmo_Data/seal.bmp"_s << 2 << u"seal.bmp"_s;
        QTest::newRow("addresses onto the settings") << c << u"$B addresses export $XDG_CONFIG_HOME/pelmo/pelm7.ini"_s << 2
                                                     << u"pelm7.ini"_s;
        QTest::newRow("text into the runtime folder") << c << u"$B export text A -o $XDG_RUNTIME_DIR/a.txt"_s << 2
                                                      << u"a.txt"_s;
        QTest::newRow("text through a folder link into the slips") << c << u"$B export text A -o slips/new.txt"_s << 2
                                                                   << u"slips/new.txt"_s;
        QTest::newRow("pdf to standard output") << c << u"$B pdf A -o -"_s << 2 << u"-"_s;
    }
    void outputsNeverReplaceData()
    {
        QFETCH(QString, folder);
        QFETCH(QString, line);
        QFETCH(int, status);
        QFETCH(QString, named);
        const QMap<QString, QByteArray> before = snapshot();
        const Run run = runShell(folder, line);
        QCOMPARE(run.status, status);
        const QString says = status == 2 ? u": refused as output: "_s : u": the file is read-only"_s;
        QVERIFY2(run.err.contains(named + says) && run.err.contains(u"nothing written"_s), qPrintable(run.err));
        QCOMPARE(snapshot(), before);
    }

    // An output that is no file is refused with its true reason; "-" is standard output for text and CSV.
    void outputsThatAreNoFile_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a device") << u"$B export text A -o /dev/full"_s << u"it is a device, not a file"_s;
        QTest::newRow("a FIFO") << u"$B export csv A -o fifo"_s << u"it is a FIFO"_s;
        QTest::newRow("a folder") << u"$B catalogue export sub"_s << u"it is a folder"_s;
    }
    void outputsThatAreNoFile()
    {
        QFETCH(QString, line);
        QFETCH(QString, reason);
        const Run run = runShell(m_copies, line);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(u"cannot be written: "_s + reason), qPrintable(run.err));
        QVERIFY(QFileInfo(m_copies + u"/fifo"_s).isFile() == false);
    }
    void textToStandardOutput()
    {
        const Run run = runShell(m_copies, u"$B export csv A -o - | od -c | head -1"_s);
        QCOMPARE(run.status, 0);
        QVERIFY2(!run.out.isEmpty(), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(m_copies + u"/-"_s));
    }

    // A bind mount of the slip folder is the slip folder (needs the right to mount; skipped without it).
    void bindMountOfTheSlipFolder()
    {
        const QString mountPoint = m_copies + u"/bm"_s;
        QVERIFY(QDir().mkpath(mountPoint));
        const QMap<QString, QByteArray> before = snapshot();
        if (QProcess::execute(u"mount"_s, {u"--bind"_s, m_slips, mountPoint}) != 0)
            QSKIP("bind mounts cannot be made here");
        const Run run = runShell(m_copies, u"$B export text A -o bm/240503_000003_山田商店"_s);
        QProcess::execute(u"umount"_s, {mountPoint});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(u"refused as output"_s), qPrintable(run.err));
        QCOMPARE(snapshot(), before);
    }

    // A user-defined character (外字, CP932 F040–F9FC) prints as 〓 with a warning naming its field, never
    // as a fallback face's private-use glyph; the slip file keeps it.
    void userDefinedCharactersPrintAsGeta()
    {
        SlipDocument d = slip(u"2024/05/01"_s);
        d.row(0).ProductName = u"特選"_s + QChar(0xE000) + u"茶"_s;
        QVERIFY(WriteSlipTo(m_copies, u"gaiji"_s, d));
        QVERIFY(bytes(m_copies + u"/gaiji"_s).contains("\xF0\x40"));
        const Run run = runShell(m_copies, u"$B pdf gaiji -o gaiji.pdf"_s);
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.contains(u"外字"_s) && run.err.contains(u"品名(1行目)"_s), qPrintable(run.err));
        const QString text = pdfText(m_copies + u"/gaiji.pdf"_s);
        QVERIFY2(text.contains(u"特選〓茶"_s), qPrintable(text));
    }

    // The same slips into a file of the user's own: written as before.
    void outputsElsewhereAreWritten()
    {
        const Run run = runShell(m_slips, u"$B invoice 2405* -o ~/may.pdf --csv ~/may.csv"_s);
        QCOMPARE(run.status, 0);
        QVERIFY(QFileInfo(QDir::home().filePath(u"may.pdf"_s)).size() > 0);
        QVERIFY(QFileInfo(QDir::home().filePath(u"may.csv"_s)).size() > 0);
    }

    // A slip saved as UTF-8, or holding bytes that are no character, is refused by every command that reads
    // slips, naming the file and its fields; --replace-unreadable reads it with "？" for each bad character.
    void slipsThatAreNotCp932_data()
    {
        QTest::addColumn<QString>("command"); // the command line after $B, SLIP and OUT standing for the files
        QTest::addColumn<bool>("writes");
        const QList<std::pair<const char *, bool>> commands{
            {"recalc SLIP", false},           {"totals SLIP", false},
            {"pdf SLIP -o OUT", true},        {"receipt SLIP -o OUT", true},
            {"export text SLIP -o OUT", true}, {"export csv SLIP -o OUT", true},
            {"invoice SLIP -o OUT", true},
        };
        for (const auto &[command, writes] : commands)
            QTest::newRow(command) << QString::fromLatin1(command) << writes;
    }
    void slipsThatAreNotCp932()
    {
        QFETCH(QString, command);
        QFETCH(bool, writes);
        const QString out = QDir::home().filePath(u"unreadable.out"_s);
        QFile::remove(out);

        // Saved as UTF-8 by an editor: refused, the customer's line named among the fields.
        const QString utf8 = QDir::home().filePath(u"utf8slip"_s);
        writeFile(utf8, SlipFileLines(slip(u"2024/05/01"_s)).join(u"\r\n"_s).append(u"\r\n"_s).toUtf8());
        Run run = runShell(m_copies, u"$B "_s + QString(command).replace(u"SLIP"_s, utf8).replace(u"OUT"_s, out));
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(utf8 + u": not Shift_JIS text but UTF-8"_s) && run.err.contains(u"納品先(4行目)"_s),
                 qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        QVERIFY(!QFileInfo::exists(out));

        // A byte that is no character in the first product's name: refused, that field named.
        const QString bad = QDir::home().filePath(u"badslip"_s);
        QByteArray bytes = EncodeCp932(SlipFileLines(slip(u"2024/05/01"_s)).join(u"\r\n"_s) + u"\r\n"_s);
        const QByteArray name = EncodeCp932(u"りんご箱"_s);
        QVERIFY(bytes.contains(name));
        bytes.replace(name, QByteArray(EncodeCp932(u"りんご"_s) + "\x81 "));
        writeFile(bad, bytes);
        const QString line = u"$B "_s + QString(command).replace(u"SLIP"_s, bad).replace(u"OUT"_s, out);
        run = runShell(m_copies, line);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(bad + u": not Shift_JIS text"_s) && run.err.contains(u"品名(1行目)"_s), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(out));

        // Read all the same when asked, with a warning.
        run = runShell(m_copies, line + u" --replace-unreadable"_s);
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.contains(u"warning"_s) && run.err.contains(u"品名(1行目)"_s), qPrintable(run.err));
        QCOMPARE(QFileInfo::exists(out), writes);
        if (command.startsWith(u"export text"_s))
            QVERIFY2(ReadTextLines(out).lines.join(u'\n').contains(u"りんご？"_s), qPrintable(ReadTextLines(out).lines.join(u'\n')));
        if (!writes) QVERIFY(!run.out.isEmpty());
    }

    // The seal of an issuer named with a slash is kept under the record's stored name (青空／商事) and found.
    void sealOfIssuerNamedWithSlash()
    {
        const QString seal = IssuerSealFolder(DataRoot()) + SafeIssuerRecordName(u"青空/商事"_s) + u".bmp"_s;
        QCOMPARE(QFileInfo(seal).fileName(), u"青空／商事.bmp"_s);
        QVERIFY(QDir().mkpath(QFileInfo(seal).path()));
        QImage picture(60, 60, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(seal, "BMP"));
        SlipDocument doc = slip(u"2024/05/01"_s);
        doc.Party[PartyBlock::IssuerName] = u"青空/商事"_s;
        QVERIFY(WriteSlipTo(m_copies, u"aozora"_s, doc));

        const QString out = QDir::home().filePath(u"aozora.pdf"_s);
        const Run run = runShell(m_copies, u"$B receipt aozora -o "_s + out);
        QCOMPARE(run.status, 0);
        const QStringList images = runProgram(u"pdfimages"_s, {u"-list"_s, out}).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(images.size() > 2, qPrintable(images.join(u'\n'))); // two heading lines, then the seal
    }

private:
    static SlipDocument slip(const QString &date)
    {
        SlipDocument d = BillingSlip(u"山田商店"_s, date, u"000001"_s, TotalsRow{u"1000"_s, u"100"_s, u"1100"_s},
                                     TotalsRow{u"500"_s, u"40"_s, u"540"_s});
        d.row(0) = {u"りんご箱"_s, u"2"_s, u"500"_s, u"1000"_s, {}, 0};
        return d;
    }

    static void writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // Every file under the home folder with its bytes (a link with where it leads).
    static QMap<QString, QByteArray> snapshot()
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(QDir::homePath(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info = it.nextFileInfo();
            files.insert(info.filePath(), info.isSymLink() ? ("-> " + info.symLinkTarget().toUtf8())
                                          : info.isFile() ? bytes(info.filePath())
                                                          : QByteArray("(not a file)"));
        }
        return files;
    }

    QString m_slips;
    QString m_copies;
};

PELMO_TEST_MAIN(TestBatchFiles)
#include "tst_batch_files.moc"
