/*
 * Tests the settings file and the paths around it: where the data root, the settings file and the
 * manual are looked for, how settings are written one value per CRLF line, and how files of older
 * or broken forms read back. changedSettings gives a struct with every value off its default,
 * SettingsLines turns it into numbered lines, and each test swaps lines by number, truncates the
 * list, writes it with joinLines and reads it with ReadSettings. A ScriptedPrompt under a
 * PromptGuard collects any warning the reader shows. readUpTo builds the struct a read should give
 * when it stops after a given line. init runs before each test and resets the shared dataPaths()
 * state, so results do not depend on test order.
 */
#include "TestHome.h"

#include "settings/SettingsModel.h"

#include "core/Prompt.h"
#include "storage/Cp932.h"
#include "storage/DataPaths.h"
#include "storage/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Lets SettingsFile be used as a QTest data column in olderForms_data.
Q_DECLARE_METATYPE(SettingsFile)
using LineMapAlias = QMap<int, QByteArray>;
Q_DECLARE_METATYPE(LineMapAlias)

namespace {

// A failed open records a failure and returns only from this helper, so the calling test still
// runs its later checks.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A missing or unreadable file gives an empty array, so it compares equal to an empty expectation.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A settings struct in which every value differs from the form default.
SettingsFile changedSettings()
{
    SettingsFile s;
    for (int i = 0; i < PartyLineCount; ++i)
        s.Party[i] = QStringLiteral("行%1, 株式会社").arg(i);
    // An empty party line among filled ones, so a blank line inside the party block must survive.
    s.Party[2].clear();
    // A leading blank, so the reader must not trim values.
    s.Party[7] = QStringLiteral(" 先頭の空白");
    s.SlipKind = QStringLiteral("御見積書");
    s.PrintPosition = {QStringLiteral("-3.5"), QStringLiteral("2")};
    // Kept as raw bytes rather than text, so this line is carried through byte for byte.
    s.SpareSettingsLine = QByteArray("\x83\x65\x83\x58\x83\x67 spare,line");
    s.PlainPrinting = 1;
    s.TaxOption = TaxMode::Exclusive;
    s.PrintCopies = {1, 1, 1};
    // A CRLF and a comma inside one value: they must survive a format that has one value per line.
    s.Message = QStringLiteral("毎度ありがとうございます。\r\n次回もよろしく, お願いします");
    s.OmitProductNumber = 1;
    s.InvoiceMessage = QStringLiteral("請求の\r\n\r\nご案内");
    s.InvoiceTitle = QStringLiteral("御請求書");
    s.CopyNames = {QStringLiteral("控え一"), QStringLiteral("控え二"), QStringLiteral("控え三")};
    s.PrintSlipNumberList = 1;
    s.SendSlipData = 1;
    s.TaxRounding = {1, 2};
    s.PrintLineNumbers = 1;
    // 2 is kept as it stands, unlike 1, which olderForms shows reading back as 0.
    s.WindowState = 2;
    s.RuleColour = 0x00FF00;
    s.Layout = RowLayout::ThirdSheet7;
    s.WhiteRuleTextColor = 0x112233;
    s.ReceiptProvisoSource = 3;
    s.SlipKindNames = QStringLiteral("御見積書\r\n物品受領書");
    s.OmitTelephoneLine = 1;
    return s;
}

// Copies the value of one line from one struct to another.
struct LineField
{
    // The 1-based line number of the value in the file.
    int line;
    // A captureless lambda converts to this plain function pointer, so the table needs no
    // std::function.
    void (*copy)(const SettingsFile &from, SettingsFile &to);
};

// `member` may be an indexed expression such as Party[0], which is pasted into the lambda
// unchanged.
#define FIELD(line, member) LineField{line, [](const SettingsFile &f, SettingsFile &t) { t.member = f.member; }}

const QList<LineField> &lineFields()
{
    static const QList<LineField> fields = {
        FIELD(1, Party[0]), FIELD(2, Party[1]), FIELD(3, Party[2]), FIELD(4, Party[3]), FIELD(5, Party[4]),
        FIELD(6, Party[5]), FIELD(7, Party[6]), FIELD(8, Party[7]), FIELD(9, Party[8]), FIELD(10, Party[9]),
        FIELD(11, SlipKind), FIELD(13, PrintPosition[0]), FIELD(14, PrintPosition[1]),
        FIELD(94, LegacyProducts), FIELD(96, SpareSettingsLine), FIELD(98, PlainPrinting), FIELD(100, TaxOption),
        FIELD(101, PrintCopies[0]), FIELD(102, Message), FIELD(103, OmitProductNumber), FIELD(104, InvoiceMessage),
        FIELD(105, InvoiceTitle), FIELD(106, CopyNames[0]), FIELD(107, PrintSlipNumberList), FIELD(108, SendSlipData),
        FIELD(109, TaxRounding[0]), FIELD(110, TaxRounding[1]), FIELD(111, PrintLineNumbers), FIELD(112, WindowState),
        FIELD(113, RuleColour), FIELD(114, PrintCopies[1]), FIELD(115, CopyNames[1]), FIELD(116, Layout),
        FIELD(117, WhiteRuleTextColor), FIELD(118, ReceiptProvisoSource), FIELD(119, SlipKindNames),
        FIELD(120, OmitTelephoneLine), FIELD(121, PrintCopies[2]), FIELD(122, CopyNames[2]),
    };
    return fields;
}

// The form defaults with the values of `from` on every line up to lastLine.
SettingsFile readUpTo(const SettingsFile &from, int lastLine)
{
    SettingsFile expected;
    for (const LineField &field : lineFields())
        if (field.line <= lastLine)
            field.copy(from, expected);
    return expected;
}

QByteArray joinLines(const QList<QByteArray> &lines)
{
    // Each line gets CRLF, the last one too, so n lines give exactly n CRLFs, and an empty list
    // gives an empty file.
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    return bytes;
}

using LineMap = QMap<int, QByteArray>;

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs init before every test function.
    void init();

    void dataTreeOnFreshHome();
    void dataRoot_data();
    void dataRoot();
    void settingsPathPrefersProgramFolder();

    void manualPath();
    void writtenAndReadBack();
    void writeFailureReported();
    void goldenFile();
    void olderForms_data();
    void olderForms();
    void stoppedRead_data();
    void stoppedRead();
    void unreadableFile();
    void honorificLine_data();
    void honorificLine();
    void billingLines_data();
    void billingLines();

private:
    // The home folder that the test environment provides; qvpath.txt and the default data tree
    // live here.
    QString m_home;
    // A fresh, empty program folder for each test, so a pelm7.ini written there by one test cannot
    // steer another.
    std::unique_ptr<QTemporaryDir> m_programFolder;
};

// The global paths are reset and qvpath.txt is removed, because dataRoot leaves a pointer file
// behind that would redirect the data root in later tests.
void TestSettings::init()
{
    m_home = QDir::homePath();
    m_programFolder = std::make_unique<QTemporaryDir>();
    dataPaths() = DataPaths{};
    dataPaths().ProgramFolder = m_programFolder->path();
    QFile::remove(m_home + QStringLiteral("/qvpath.txt"));
}

void TestSettings::dataTreeOnFreshHome()
{
    // With no pointer file and no pelm7.ini in the program folder, both roots are the home folder
    // with a trailing separator, and the settings file goes under the config folder.
    const DataPaths &paths = ResolveDataPaths();
    QCOMPARE(paths.ProgramDriveRoot, m_home + QLatin1Char('/'));
    QCOMPARE(paths.DataRoot, m_home + QLatin1Char('/'));
    QCOMPARE(paths.AppDataDir, qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/pelmo"));
    QVERIFY(QFileInfo(paths.AppDataDir).isDir());
    QCOMPARE(paths.ProgramFolder, m_programFolder->path());
    QCOMPARE(paths.SettingsPath, paths.AppDataDir + QStringLiteral("/pelm7.ini"));

    // The tree is made under the resolved root, so the home folder gains Pelmo_Data and its
    // ファイル_Data subfolder.
    QVERIFY(CreateDataTree(paths.DataRoot));
    QVERIFY(QFileInfo(m_home + QStringLiteral("/Pelmo_Data")).isDir());
    QVERIFY(QFileInfo(m_home + QStringLiteral("/Pelmo_Data/ファイル_Data")).isDir());
    QVERIFY(CreateDataTree(paths.DataRoot)); // existing folders are fine
    QCOMPARE(DataRoot(), paths.DataRoot);
}

void TestSettings::dataRoot_data()
{
    QTest::addColumn<QByteArray>("pointer");   // content of qvpath.txt; empty = no file
    QTest::addColumn<QString>("folder");       // a folder made beside the home folder's content
    QTest::addColumn<QString>("expected");     // relative to the temporary root; "~" = the home root

    // Each row writes qvpath.txt only if `pointer` is non-empty, and makes `folder` inside a
    // separate temporary directory.
    QTest::newRow("no pointer file") << QByteArray() << QString() << QStringLiteral("~");
    QTest::newRow("folder with separator") << QByteArray("@/data/\r\n") << QStringLiteral("data")
                                           << QStringLiteral("@/data/");
    // Only the first line counts, and a path with no trailing separator is returned as written,
    // without one added.
    QTest::newRow("folder without separator, used unchanged")
        << QByteArray("@/data\r\nsecond line\r\n") << QStringLiteral("data") << QStringLiteral("@/data");
    QTest::newRow("missing folder") << QByteArray("@/nowhere/\r\n") << QString() << QStringLiteral("~");
    // An empty first line falls back to the home root even though the second line names a real
    // folder.
    QTest::newRow("empty first line") << QByteArray("\r\n@/data/\r\n") << QStringLiteral("data")
                                      << QStringLiteral("~");
    QTest::newRow("LF line end") << QByteArray("@/data/\n") << QStringLiteral("data")
                                 << QStringLiteral("@/data/");
    // The pointer file is read as CP932, so a Japanese folder name written in that encoding
    // resolves.
    QTest::newRow("CP932 folder name") << EncodeCp932(QStringLiteral("@/データ/\r\n"))
                                       << QStringLiteral("データ") << QStringLiteral("@/データ/");
}

void TestSettings::dataRoot()
{
    QFETCH(QByteArray, pointer);
    QFETCH(QString, folder);
    QFETCH(QString, expected);

    QTemporaryDir other;
    const QString root = m_home + QLatin1Char('/');
    if (!folder.isEmpty())
        QVERIFY(QDir(other.path()).mkpath(folder));
    if (!pointer.isEmpty())
        writeBytes(root + QStringLiteral("qvpath.txt"), pointer.replace('@', other.path().toLocal8Bit()));
    expected.replace(QLatin1Char('@'), other.path());
    expected.replace(QLatin1Char('~'), root);

    // Checked both through the resolver alone and through ResolveDataPaths, which must use the
    // same rule with the pointer file in the home folder.
    QCOMPARE(ResolveDataRoot(root), expected);
    QCOMPARE(ResolveDataPaths().DataRoot, expected);
    QVERIFY(CreateDataTree(DataRoot()));
    QVERIFY(QFileInfo(expected + QStringLiteral("Pelmo_Data/ファイル_Data")).isDir());
}

// The program folder wins only once a pelm7.ini exists there; its content does not matter, since
// three bytes are enough.
void TestSettings::settingsPathPrefersProgramFolder()
{
    const QString appData = ResolveAppDataDir();
    QCOMPARE(ResolveSettingsPath(m_programFolder->path(), appData), appData + QStringLiteral("/pelm7.ini"));
    const QString local = m_programFolder->path() + QStringLiteral("/pelm7.ini");
    writeBytes(local, "x\r\n");
    QCOMPARE(ResolveSettingsPath(m_programFolder->path(), appData), local);
    QCOMPARE(ResolveDataPaths().SettingsPath, local);
}

// With neither file present the path is empty. share/pelmo/pelmo.htm beside bin is found, and
// bin/pelmo.htm is preferred once both exist.
void TestSettings::manualPath()
{
    QTemporaryDir install;
    const QString bin = install.path() + QStringLiteral("/bin");
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(ManualPath(bin).isEmpty());
    QVERIFY(QDir().mkpath(install.path() + QStringLiteral("/share/pelmo")));
    writeBytes(install.path() + QStringLiteral("/share/pelmo/pelmo.htm"), "<html/>");
    QCOMPARE(ManualPath(bin), install.path() + QStringLiteral("/share/pelmo/pelmo.htm"));
    writeBytes(bin + QStringLiteral("/pelmo.htm"), "<html/>");
    QCOMPARE(ManualPath(bin), bin + QStringLiteral("/pelmo.htm"));
}

// Runs for the defaults and for the changed struct. Equal counts of "\r\n" and '\n' show that no
// line ends in a bare LF. The reader reports stage 9 and 122 lines read, shows no warning and
// gives back an equal struct.
void TestSettings::writtenAndReadBack()
{
    const QString path = ResolveAppDataDir() + QStringLiteral("/pelm7.ini");
    for (const SettingsFile &written : {SettingsFile{}, changedSettings()}) {
        QVERIFY(WriteSettings(path, written));
        const QByteArray bytes = readBytes(path);
        QCOMPARE(bytes.count("\r\n"), SettingsLineCount);
        QCOMPARE(bytes.count('\n'), SettingsLineCount);

        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        SettingsFile read;
        const SettingsReadResult result = ReadSettings(path, read);
        QVERIFY(result.complete);
        QCOMPARE(result.stage, 9);
        QCOMPARE(result.linesRead, 122);
        QVERIFY(prompt.messages.isEmpty());
        QCOMPARE(read, written);
    }
}

void TestSettings::writeFailureReported()
{
    // A missing parent folder makes the write fail, and the folder is not created on the way.
    QVERIFY(!WriteSettings(m_home + QStringLiteral("/missing/pelm7.ini"), SettingsFile{}));
    QVERIFY(!QFileInfo::exists(m_home + QStringLiteral("/missing")));

    // A folder in the way of the file: nothing is written and the folder stays as it was.
    const QString blocked = ResolveAppDataDir() + QStringLiteral("/blocked.ini");
    QVERIFY(QDir().mkpath(blocked));
    QVERIFY(!WriteSettings(blocked, SettingsFile{}));
    QVERIFY(QFileInfo(blocked).isDir());
}

void TestSettings::goldenFile()
{
    // The expected bytes are kept as test data, so the written form is checked byte for byte, not
    // just round-tripped.
    const QByteArray golden = testData(QStringLiteral("settings/changed/pelm7.ini"));
    QVERIFY(!golden.isEmpty());
    const QString path = ResolveAppDataDir() + QStringLiteral("/pelm7.ini");
    QVERIFY(WriteSettings(path, changedSettings()));
    QCOMPARE(readBytes(path), golden);

    // The reverse direction: the stored bytes must read back into the changed settings.
    writeBytes(path, golden);
    SettingsFile read;
    QVERIFY(ReadSettings(path, read).complete);
    QCOMPARE(read, changedSettings());
}

// Files of older versions, each made from the changed settings with some lines replaced.
void TestSettings::olderForms_data()
{
    QTest::addColumn<LineMap>("replaced");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<SettingsFile>("expected");

    // `e` is reused from row to row, so each row resets it from `changed` before changing one
    // field, except that the first three rows only change SlipKind.
    const SettingsFile changed = changedSettings();
    SettingsFile e = changed;
    e.SlipKind = QStringLiteral("納品・請求書");
    QTest::newRow("kind as index \" 1\"") << LineMap{{11, " 1"}} << 137 << e;
    e.SlipKind = QStringLiteral("納品・領収証");
    QTest::newRow("kind as index \"0\"") << LineMap{{11, "0"}} << 137 << e;
    e.SlipKind = QStringLiteral(" 2");
    // A leading '>' marks text rather than an index; it is dropped and the rest, " 2", is kept as
    // the kind's name.
    QTest::newRow("text \"> 2\" is a kind") << LineMap{{11, "> 2"}} << 137 << e;

    e = readUpTo(changed, 115);
    e.Layout = RowLayout::HalfSheet7;
    QTest::newRow("ends after line 115") << LineMap{{116, "-1"}} << 115 << e;

    e = changed;
    e.InvoiceTitle = QStringLiteral("請求書");
    QTest::newRow("title \">\"") << LineMap{{105, ">"}} << 137 << e;

    e = changed;
    e.RuleColour = SettingsFile{}.RuleColour;
    QTest::newRow("empty colour line") << LineMap{{113, ""}} << 137 << e;

    e = changed;
    e.SlipKindNames.clear();
    QTest::newRow("empty slip names") << LineMap{{119, ""}} << 137 << e;

    e = changed;
    e.WindowState = 0;
    // A stored state of 1 reads back as 0, so the window opens normal.
    QTest::newRow("minimised opens normal") << LineMap{{112, "1"}} << 137 << e;

    e = changed;
    e.Layout = RowLayout::FullSheet28;
    QTest::newRow("layout -1 with blanks") << LineMap{{116, " -1 "}} << 137 << e;

    e = changed;
    e.LegacyProducts = {{0, QStringLiteral("旧商品, 赤"), QStringLiteral("1200")},
                        {39, QStringLiteral("最後"), QString()}};
    QTest::newRow("legacy products")
        << LineMap{{15, EncodeCp932(QStringLiteral("旧商品, 赤"))}, {16, "1200"},
                   {93, EncodeCp932(QStringLiteral("最後"))}, {94, ""}}
        << 137 << e;

    // A 122-line file is still complete and gives every changed value.
    QTest::newRow("file ends after line 122") << LineMap{} << 122 << changed;
}

void TestSettings::olderForms()
{
    QFETCH(LineMap, replaced);
    QFETCH(int, lineCount);
    QFETCH(SettingsFile, expected);

    // Keys are 1-based line numbers, hence the -1. resize then cuts the file to lineCount lines.
    QList<QByteArray> lines = SettingsLines(changedSettings());
    for (auto it = replaced.cbegin(); it != replaced.cend(); ++it)
        lines[it.key() - 1] = it.value();
    lines.resize(lineCount);
    const QString path = ResolveAppDataDir() + QStringLiteral("/pelm7.ini");
    writeBytes(path, joinLines(lines));

    ScriptedPrompt prompt;
    PromptGuard guard(&prompt);
    SettingsFile read;
    read.SlipKindNames = QStringLiteral("from before");
    const SettingsReadResult result = ReadSettings(path, read);
    QVERIFY(prompt.messages.isEmpty());
    QVERIFY(result.complete);
    QCOMPARE(result.stage, 9);
    QCOMPARE(result.endedBeforeLayout, lineCount == 115);
    QCOMPARE(result.rebuildSlipKinds, lineCount > 115 && !expected.SlipKindNames.isEmpty());
    if (lineCount == 115)
        expected.SlipKindNames = QStringLiteral("from before"); // never reached: the box keeps its text
    QCOMPARE(read, expected);
}

// A file cut short, or a value its control refuses: the warning names the stage, and everything read before
// stays.
void TestSettings::stoppedRead_data()
{
    QTest::addColumn<LineMap>("replaced");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("lastApplied");

    // stage is the number the warning ends with, and lastApplied is the last line whose value
    // reaches the struct.
    QTest::newRow("empty file") << LineMap{} << 0 << 1 << 0;
    QTest::newRow("cut in the party block") << LineMap{} << 7 << 1 << 7;
    QTest::newRow("cut after line 12") << LineMap{} << 12 << 2 << 11;
    QTest::newRow("cut at line 50") << LineMap{} << 49 << 3 << 14;
    QTest::newRow("cut at line 96") << LineMap{} << 95 << 4 << 94;
    QTest::newRow("cut at line 105") << LineMap{} << 104 << 5 << 104;
    QTest::newRow("cut at line 110") << LineMap{} << 109 << 6 << 109;
    QTest::newRow("cut at line 114") << LineMap{} << 113 << 7 << 113;
    QTest::newRow("cut at line 117") << LineMap{} << 116 << 8 << 116;
    QTest::newRow("cut at line 122") << LineMap{} << 121 << 8 << 121;
    QTest::newRow("flag 3 refused") << LineMap{{101, "3"}} << 137 << 4 << 100;
    QTest::newRow("tax option 2 refused") << LineMap{{100, "2"}} << 137 << 4 << 99;
    QTest::newRow("window state 3 refused") << LineMap{{112, "3"}} << 137 << 7 << 111;
    QTest::newRow("colour out of range") << LineMap{{113, "16777216"}} << 137 << 7 << 112;
    QTest::newRow("layout -3 refused") << LineMap{{116, "-3"}} << 137 << 8 << 115;
    QTest::newRow("proviso 4 refused") << LineMap{{118, "4"}} << 137 << 8 << 117;
}

void TestSettings::stoppedRead()
{
    QFETCH(LineMap, replaced);
    QFETCH(int, lineCount);
    QFETCH(int, stage);
    QFETCH(int, lastApplied);

    const SettingsFile changed = changedSettings();
    QList<QByteArray> lines = SettingsLines(changed);
    for (auto it = replaced.cbegin(); it != replaced.cend(); ++it)
        lines[it.key() - 1] = it.value();
    lines.resize(lineCount);
    const QString path = ResolveAppDataDir() + QStringLiteral("/pelm7.ini");
    writeBytes(path, joinLines(lines));

    ScriptedPrompt prompt;
    PromptGuard guard(&prompt);
    SettingsFile read;
    const SettingsReadResult result = ReadSettings(path, read);
    QVERIFY(!result.complete);
    QCOMPARE(result.stage, stage);
    QCOMPARE(result.ruleColourRead, lastApplied >= 113);
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages.at(0).title, AppTitle());
    // The warning text ends with " -" followed by the stage number, so a user's report tells where
    // reading stopped.
    QCOMPARE(prompt.messages.at(0).text,
             QStringLiteral("設定ファイル読込みで、一部の旧バージョンの設定項目がリセットされます -")
                 + QString::number(stage));
    QCOMPARE(prompt.messages.at(0).icon, PromptIcon::Exclamation);
    // Everything applied before the stop is kept, and the rest stays at its default.
    QCOMPARE(read, readUpTo(changed, lastApplied));
}

void TestSettings::unreadableFile()
{
    ScriptedPrompt prompt;
    PromptGuard guard(&prompt);
    SettingsFile read;
    // A file that does not exist counts as stage 0: one warning and an untouched default struct.
    const SettingsReadResult result = ReadSettings(ResolveAppDataDir() + QStringLiteral("/none.ini"), read);
    QCOMPARE(result.stage, 0);
    QCOMPARE(prompt.messages.size(), 1);
    QVERIFY(prompt.messages.at(0).text.endsWith(QStringLiteral(" -0")));
    QCOMPARE(read, SettingsFile{});
}

// Line 126 keeps the honorific of the last slip: empty while it is "様" (as older versions write the line),
// ">" for none at all; a file that ends before it reads as "様".
void TestSettings::honorificLine_data()
{
    QTest::addColumn<QString>("honorific");
    QTest::addColumn<QByteArray>("line");
    // The default is written as an empty line, and any other honorific is written as '>' followed
    // by its CP932 bytes, with '>' alone meaning none.
    QTest::newRow("様 (default)") << QStringLiteral("様") << QByteArray();
    QTest::newRow("御中") << QStringLiteral("御中") << QByteArray(">\x8c\xe4\x92\x86");
    QTest::newRow("none") << QString() << QByteArray(">");
    QTest::newRow("typed, with a comma") << QStringLiteral("各位,") << QByteArray(">\x8a\x65\x88\xca#$%&");
}

void TestSettings::honorificLine()
{
    QFETCH(QString, honorific);
    QFETCH(QByteArray, line);
    SettingsFile written = changedSettings();
    written.Honorific = honorific;
    const QList<QByteArray> lines = SettingsLines(written);
    QCOMPARE(lines.at(125), line);
    QCOMPARE(lines.mid(0, 125), SettingsLines(changedSettings()).mid(0, 125));

    const QString path = ResolveAppDataDir() + QStringLiteral("/pelm7.ini");
    QVERIFY(WriteSettings(path, written));
    SettingsFile read;
    QVERIFY(ReadSettings(path, read).complete);
    QCOMPARE(read.Honorific, honorific);

    // An older file, cut after line 125, leaves the default.
    writeBytes(path, joinLines(lines.mid(0, 125)));
    SettingsFile older;
    QVERIFY(ReadSettings(path, older).complete);
    QCOMPARE(older.Honorific, QStringLiteral("様"));
}

// Lines 128 (締日) and 129 (適格請求書として交付する書類): empty while they hold their defaults, read back
// into the settings model; a value the panel does not offer reads as the default.
void TestSettings::billingLines_data()
{
    QTest::addColumn<QByteArray>("line128");
    QTest::addColumn<QByteArray>("line129");
    QTest::addColumn<int>("closingDay");
    QTest::addColumn<int>("document");
    QTest::newRow("defaults: month end, 納品書") << QByteArray() << QByteArray() << 0 << 0;
    QTest::newRow("20th, 合計請求書") << QByteArray("20") << QByteArray("1") << 20 << 1;
    QTest::newRow("5th, 納品書") << QByteArray("5") << QByteArray() << 5 << 0;
    // A closing day the panel does not offer and an unknown document number both read as 0, the
    // default.
    QTest::newRow("a day not offered, an unknown document") << QByteArray("31") << QByteArray("7") << 0 << 0;
}

void TestSettings::billingLines()
{
    QFETCH(QByteArray, line128);
    QFETCH(QByteArray, line129);
    QFETCH(int, closingDay);
    QFETCH(int, document);
    QList<QByteArray> lines = SettingsLines(changedSettings());
    lines[127] = line128;
    lines[128] = line129;
    const QString path = ResolveAppDataDir() + QStringLiteral("/pelm7.ini");
    writeBytes(path, joinLines(lines));
    SettingsFile read;
    QVERIFY(ReadSettings(path, read).complete);
    QCOMPARE(read.ClosingDay, closingDay);
    QCOMPARE(read.QualifiedDocument, document);

    SettingsModel model;
    model.readFrom(read);
    QCOMPARE(model.closingDay(), closingDay);
    QCOMPARE(static_cast<int>(model.qualifiedDocument()), document);
    SettingsFile written = changedSettings();
    model.writeTo(written);
    const QList<QByteArray> back = SettingsLines(written);
    QCOMPARE(back.size(), SettingsLineCount);
    if (closingDay == 0 && document == 0)
        QVERIFY(back[127].isEmpty() && back[128].isEmpty());
    else
        QCOMPARE(back.mid(127, 2), (QList<QByteArray>{line128, line129}));
    QCOMPARE(back.mid(0, 127), SettingsLines(changedSettings()).mid(0, 127));
}

PELMO_TEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
