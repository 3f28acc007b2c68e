// The slip on screen in the main window: the unsaved-slip question before 開く and 計算 replace it, and
// what "はい" then does; the honorific of the last slip kept from one run to the next; the version shown.
#include "TestHome.h"

#include "app/shell/MainWindow.h"
#include "app/history/OpenPanel.h"
#include "app/history/SlipFileActions.h"
#include "app/slip/SlipSheet.h"
#include "app/shell/ToolbarBand.h"
#include "app/billing/TotalsPanel.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "storage/DataPaths.h"
#include "storage/LabelFile.h"
#include "storage/SettingsFile.h"
#include "storage/SlipFileName.h"
#include "storage/SlipHistory.h"
#include "storage/TextFile.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <memory>

namespace {

const QString Question = QStringLiteral("伝票が変更されています。保存しますか？");

// The slip typed in the example: a number and a customer, nothing filed yet.
void typeUnsavedSlip(SlipEditor &editor)
{
    editor.NewSlip();
    editor.setSlipNumber(QStringLiteral("000777"));
    editor.setPartyLine(PartyBlock::CustomerName, QStringLiteral("未保存商店"));
    editor.setProductName(0, QStringLiteral("七七七"));
}

int questionsAsked(const ScriptedPrompt &prompt)
{
    int asked = 0;
    for (const ScriptedPrompt::Message &m : prompt.messages)
        asked += m.text == Question ? 1 : 0;
    return asked;
}

} // namespace

class TestSlipWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        dataPaths().ProgramFolder = QDir::homePath() + QStringLiteral("/program");
        QDir().mkpath(dataPaths().ProgramFolder);
        SetToday(QDate(2024, 5, 1));
    }

    void init()
    {
        m_prompt = ScriptedPrompt();
        m_guard = std::make_unique<PromptGuard>(&m_prompt);
    }

    void cleanup()
    {
        if (m_form) {
            m_prompt.defaultAnswer = PromptAnswer::No;
            m_form->close();
        }
        m_form.reset();
        m_guard.reset();
    }

    // The filed slip chosen in the list replaces an unsaved one only after the question: キャンセル keeps
    // the typing, はい files it and then opens the chosen slip (not the one just filed), いいえ opens it
    // without filing. 開く and 計算 behave alike.
    void replacingCommandsAskFirst_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<bool>("showsTotals");
        QTest::newRow("開く") << Command::OpenChosenSlip << false;
        QTest::newRow("計算") << Command::OpenTotals << true;
    }
    void replacingCommandsAskFirst()
    {
        QFETCH(Command, command);
        QFETCH(bool, showsTotals);
        MainWindow &form = startWindow();
        SlipEditor &editor = form.editor();
        SlipHistory &history = *form.slipFiles()->history();
        const QString filed = fileSlip(form, QStringLiteral("000001"), QStringLiteral("青葉商店"));
        const QString typed =
            SlipFilePath(SlipFolder(DataRoot()), QStringLiteral("240501_000777_未保存商店"));
        QFile::remove(typed);

        // キャンセル: the typed slip stays, nothing is filed, no panel opens.
        typeUnsavedSlip(editor);
        QVERIFY(history.selectName(filed));
        m_prompt.answers = {PromptAnswer::Cancel};
        form.runCommand(command);
        QCOMPARE(questionsAsked(m_prompt), 1);
        QCOMPARE(editor.document().Party[PartyBlock::CustomerName], QStringLiteral("未保存商店"));
        QVERIFY(editor.isModified());
        QVERIFY(!QFileInfo::exists(typed));
        QVERIFY(!form.totalsPanel()->isVisible());

        // はい: the typed slip is filed, then the chosen one is on screen.
        m_prompt.messages.clear();
        m_prompt.answers = {PromptAnswer::Yes};
        form.runCommand(command);
        QCOMPARE(questionsAsked(m_prompt), 1);
        QVERIFY(QFileInfo::exists(typed));
        QCOMPARE(editor.document().Party[PartyBlock::CustomerName], QStringLiteral("青葉商店"));
        QCOMPARE(editor.document().SlipNumber, QStringLiteral("000001"));
        QVERIFY(!editor.isModified());
        QCOMPARE(form.totalsPanel()->isVisible(), showsTotals);
        if (showsTotals) {
            QCOMPARE(form.totalsPanel()->customerSlipList->count(), 1);
            QCOMPARE(form.totalsPanel()->customerSlipList->item(0)->text(), filed);
            form.runCommand(Command::CloseTotals); // 戻る
        }

        // いいえ: opened without filing; an opened slip left as it was asks nothing.
        typeUnsavedSlip(editor);
        editor.setSlipNumber(QStringLiteral("000778"));
        QVERIFY(history.selectName(filed));
        m_prompt.messages.clear();
        m_prompt.answers = {PromptAnswer::No};
        form.runCommand(command);
        QCOMPARE(questionsAsked(m_prompt), 1);
        QCOMPARE(editor.document().SlipNumber, QStringLiteral("000001"));
        QVERIFY(!QFileInfo::exists(
            SlipFilePath(SlipFolder(DataRoot()), QStringLiteral("240501_000778_未保存商店"))));
        if (showsTotals) form.runCommand(Command::CloseTotals);
        m_prompt.messages.clear();
        form.runCommand(command);
        QCOMPARE(questionsAsked(m_prompt), 0);
        QFile::remove(typed);
    }

    // The honorific of the last slip comes back at the next start, over the label file's; the default is
    // kept as an empty settings line.
    void honorificSurvivesRestart()
    {
        const QString labels = ProgramDriveRoot() + LabelFileName();
        QStringList labelLines;
        for (int n = 1; n <= 17; ++n)
            labelLines << QString();
        labelLines[16] = QStringLiteral("殿");
        QVERIFY(WriteTextLines(labels, labelLines));

        MainWindow &form = startWindow();
        QCOMPARE(form.editor().document().Honorific, QStringLiteral("殿")); // nothing kept yet
        QComboBox *honorific = form.slipSheet()->honorificField();
        honorific->lineEdit()->selectAll();
        QInputMethodEvent typed; // as an input method commits what the user typed
        typed.setCommitString(QStringLiteral("御中"));
        QApplication::sendEvent(honorific->lineEdit(), &typed);
        QCOMPARE(form.editor().document().Honorific, QStringLiteral("御中"));
        m_prompt.defaultAnswer = PromptAnswer::No;
        QVERIFY(form.close());
        m_form.reset();

        MainWindow &again = startWindow();
        QCOMPARE(again.editor().document().Honorific, QStringLiteral("御中"));
        QCOMPARE(again.slipSheet()->honorificField()->currentText(), QStringLiteral("御中"));
        QVERIFY(!again.editor().isModified());
        again.editor().setHonorific(QStringLiteral("様"));
        QVERIFY(again.close());
        m_form.reset();
        QFile::remove(labels);
        const TextFileContent settings = ReadTextLines(SettingsPath());
        QCOMPARE(settings.lines.size(), SettingsLineCount);
        QCOMPARE(settings.lines.at(125), QString());

        MainWindow &third = startWindow();
        QCOMPARE(third.editor().document().Honorific, QStringLiteral("様"));
    }

    // The toolbar names the version the package was built as.
    void toolbarShowsTheBuildVersion()
    {
        MainWindow &form = startWindow();
        QCOMPARE(form.toolbar()->versionLabel->text().trimmed(), QStringLiteral("Ver. " PELMO_VERSION));
    }

private:
    MainWindow &startWindow()
    {
        m_form = std::make_unique<MainWindow>();
        if (!m_form->startUp()) qFatal("the main window did not start");
        m_form->show();
        m_form->LayOutWindow();
        return *m_form;
    }

    // Types and files a slip through the window; returns its file name.
    QString fileSlip(MainWindow &form, const QString &number, const QString &customer)
    {
        SlipEditor &editor = form.editor();
        editor.NewSlip();
        editor.setSlipNumber(number);
        editor.setPartyLine(PartyBlock::CustomerName, customer);
        editor.setProductName(0, QStringLiteral("煎茶"));
        m_prompt.answers = {PromptAnswer::Yes}; // filed again by a later case: replaced
        const SlipSaveResult saved = form.slipFiles()->saveSlip(false);
        m_prompt.answers.clear();
        m_prompt.messages.clear();
        if (!saved.saved) qFatal("the slip was not filed");
        return saved.fileName;
    }

    std::unique_ptr<MainWindow> m_form;
    ScriptedPrompt m_prompt;
    std::unique_ptr<PromptGuard> m_guard;
};

PELMO_TEST_MAIN(TestSlipWindow)
#include "tst_slipwindow.moc"
