#include "TestHome.h"

#include "core/Prompt.h"
#include "storage/Cp932.h"
#include "storage/DataPaths.h"
#include "storage/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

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
    s.Party[2].clear();
    s.Party[7] = QStringLiteral(" 先頭の空白");
    s.SlipKind = QStringLiteral("御見積書");
    s.PrintPosition = {QStringLiteral("-3.5"), QStringLiteral("2")};
    s.SpareSettingsLine = QByteArray("\x83\x65\x83\x58\x83\x67 spare,line");
    s.CheckOld = 1;
    s.TaxOption = TaxMode::Exclusive;
    s.CheckHikae = {1, 1, 1};
    s.Message = QStringLiteral("毎度ありがとうございます。\r\n次回もよろしく, お願いします");
    s.Check1 = 1;
    s.InvoiceMessage = QStringLiteral("請求の\r\n\r\nご案内");
    s.InvoiceTitle = QStringLiteral("御請求書");
    s.TextHikae = {QStringLiteral("控え一"), QStringLiteral("控え二"), QStringLiteral("控え三")};
    s.CheckDnoL = 1;
    s.CheckSendData = 1;
    s.Check45 = {1, 2};
    s.CheckGNo = 1;
    s.WindowState = 2;
    s.RuleColour = 0x00FF00;
    s.Layout = RowLayout::ThirdSheet7;
    s.WhiteRuleTextColor = 0x112233;
    s.ComboTadashi = 3;
    s.TextDenName = QStringLiteral("御見積書\r\n物品受領書");
    s.CheckSTELNO = 1;
    return s;
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void dataTreeOnFreshHome();
    void dataRoot_data();
    void dataRoot();
    void settingsPathPrefersProgramFolder();

    void writtenAndReadBack();

private:
    QString m_home;
    std::unique_ptr<QTemporaryDir> m_programFolder;
};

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
    const DataPaths &paths = ResolveDataPaths();
    QCOMPARE(paths.ProgramDriveRoot, m_home + QLatin1Char('/'));
    QCOMPARE(paths.DataRoot, m_home + QLatin1Char('/'));
    QCOMPARE(paths.AppDataDir, qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/pelmo"));
    QVERIFY(QFileInfo(paths.AppDataDir).isDir());
    QCOMPARE(paths.ProgramFolder, m_programFolder->path());
    QCOMPARE(paths.SettingsPath, paths.AppDataDir + QStringLiteral("/pelm7.ini"));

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

    QTest::newRow("no pointer file") << QByteArray() << QString() << QStringLiteral("~");
    QTest::newRow("folder with separator") << QByteArray("@/data/\r\n") << QStringLiteral("data")
                                           << QStringLiteral("@/data/");
    QTest::newRow("folder without separator, used unchanged")
        << QByteArray("@/data\r\nsecond line\r\n") << QStringLiteral("data") << QStringLiteral("@/data");
    QTest::newRow("missing folder") << QByteArray("@/nowhere/\r\n") << QString() << QStringLiteral("~");
    QTest::newRow("empty first line") << QByteArray("\r\n@/data/\r\n") << QStringLiteral("data")
                                      << QStringLiteral("~");
    QTest::newRow("LF line end") << QByteArray("@/data/\n") << QStringLiteral("data")
                                 << QStringLiteral("@/data/");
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

    QCOMPARE(ResolveDataRoot(root), expected);
    QCOMPARE(ResolveDataPaths().DataRoot, expected);
    QVERIFY(CreateDataTree(DataRoot()));
    QVERIFY(QFileInfo(expected + QStringLiteral("Pelmo_Data/ファイル_Data")).isDir());
}

void TestSettings::settingsPathPrefersProgramFolder()
{
    const QString appData = ResolveAppDataDir();
    QCOMPARE(ResolveSettingsPath(m_programFolder->path(), appData), appData + QStringLiteral("/pelm7.ini"));
    const QString local = m_programFolder->path() + QStringLiteral("/pelm7.ini");
    writeBytes(local, "x\r\n");
    QCOMPARE(ResolveSettingsPath(m_programFolder->path(), appData), local);
    QCOMPARE(ResolveDataPaths().SettingsPath, local);
}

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

PELMO_TEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
