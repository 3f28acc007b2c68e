// The main window as a user meets it: start-up in a fresh home, a second copy, the settings written at
// close and read at the next start, the copy boxes, the layout on resizing and the mouse wheel.
#include "TestHome.h"

#include "app/shell/MainWindow.h"
#include "settings/SettingsModel.h"
#include "app/common/CommandTable.h"
#include "app/billing/InvoiceWindow.h"
#include "app/common/HoverMask.h"
#include "app/common/CommandButton.h"
#include "app/history/OpenPanel.h"
#include "app/parties/PartyPanel.h"
#include "app/billing/TotalsPanel.h"
#include "platform/Shell.h"
#include "app/settings/SettingsPanel.h"
#include "app/slip/SlipSheet.h"
#include "app/shell/ToolbarBand.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "storage/DataPaths.h"
#include "storage/IssuedArchive.h"
#include "storage/SettingsFile.h"
#include "storage/SlipFileName.h"
#include "storage/SlipRecovery.h"
#include "storage/TextFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>

#include <memory>

#include <csignal>

namespace {

// Every file and folder under a folder, with sizes and times, to tell whether anything was written.
QStringList TreeListing(const QString &root)
{
    // Each entry joins path, size and modification time, so a rewrite of an unchanged size still
    // shows; Hidden is needed because the temporary files start with a dot.
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        entries << info.filePath() + QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ')
                       + QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    // Sorting makes the comparison independent of the order the iterator walks the tree.
    entries.sort();
    return entries;
}

// One wheel turn over a widget, as the window system delivers it (each with its own time).
void SendWheel(QWidget *target, int delta)
{
    // Static, so timestamps keep rising across every call in the run and no two wheel events share
    // a time.
    static quint64 time = 1000;
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    // Only the vertical angle delta is set and the pixel delta stays zero; a negative value turns
    // the wheel down.
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    event.setTimestamp(++time);
    QApplication::sendEvent(target, &event);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsInFreshHome();
    void secondCopyEndsSilently();
    void staleTemporaryFilesRemovedAtStart();
    void settingsSurviveRestart();
    void copyBoxesStayConsistent_data();
    void copyBoxesStayConsistent();
    void resizeBelowMinimumChangesNothing();
    void wheelScrollsOnlyTheFullSheet();
    void settingsPanelDropsBlankSlipNames();
    void refusesCharactersOutsideCp932();
    void imagesDispatchTheirCommands();
    void hoverMaskFollowsThePointer();
    void expectedTotalIsCheckedOnce();
    void labelFileRenamesCaptions();
    void unsavedSlipIsAskedAbout();
    void unattendedCloseKeepsTheSlip();
    void settingsWriteFailureIsReported();
    void terminationWritesSettings_data();
    void terminationWritesSettings();
    void screenshots();

private:
    std::unique_ptr<MainWindow> startWindow();

    QString m_programFolder;
    // One prompt shared by every test; init clears its messages and installs a new guard before
    // each test.
    ScriptedPrompt m_prompt;
    // Held by pointer so cleanup can drop the guard and init can make a new one per test.
    std::unique_ptr<PromptGuard> m_guard;
};

void TestMainWindow::initTestCase()
{
    // The program folder lives under the test home; the manual test and the label file rely on it.
    m_programFolder = QDir::homePath() + QStringLiteral("/program");
    QDir().mkpath(m_programFolder);
    dataPaths().ProgramFolder = m_programFolder;
    // A fixed today makes "2024/05/01" and the "240501" prefix of slip file names predictable in
    // the tests below.
    SetToday(QDate(2024, 5, 1));
}

void TestMainWindow::init()
{
    m_prompt.messages.clear();
    m_guard = std::make_unique<PromptGuard>(&m_prompt);
}

void TestMainWindow::cleanup()
{
    // The guard goes before the next init installs another one.
    m_guard.reset();
}

std::unique_ptr<MainWindow> TestMainWindow::startWindow()
{
    auto form = std::make_unique<MainWindow>();
    // A failed start returns null, which each caller turns into a failed QVERIFY.
    if (!form->startUp())
        return nullptr;
    form->show();
    // The layout is applied now, so geometry checks do not depend on pending events.
    form->LayOutWindow();
    return form;
}

// Temporary files of saves cut off long ago go at start-up (in the slip folder, the archive's year folders
// and the desktop, where PDFs and exports are written); one that may belong to a save under way on another
// PC stays.
void TestMainWindow::staleTemporaryFilesRemovedAtStart()
{
    const QString slips = SlipFolder(DataRoot());
    const QString year = ArchiveFolder(DataRoot()) + QStringLiteral("2026");
    QDir().mkpath(slips);
    QDir().mkpath(year);
    // Names start with ".pelmo-" and end in ".tmp"; the middle part carries the slip or PDF name
    // they were saving.
    const QString oldSlip = slips + QStringLiteral("/.pelmo-240501_000001_客.1a.tmp");
    const QString oldPdf = year + QStringLiteral("/.pelmo-20261213_客_1_納品書.pdf.2b.tmp");
    const QString fresh = slips + QStringLiteral("/.pelmo-240501_000002_客.3c.tmp");
    const QString oldOnDesktop = DesktopFolder() + QStringLiteral("/.pelmo-4d.tmp");
    for (const QString &path : {oldSlip, oldPdf, fresh, oldOnDesktop})
        QVERIFY(WriteFileSafely(path, "x"));
    for (const QString &path : {oldSlip, oldPdf, oldOnDesktop}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // An hour back makes these three old; the fresh one keeps the current time and must
        // survive.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    auto form = startWindow();
    QVERIFY(form);
    // Polled, so the removal may happen after start-up returns.
    QTRY_VERIFY(!QFile::exists(oldSlip) && !QFile::exists(oldPdf) && !QFile::exists(oldOnDesktop));
    QVERIFY(QFile::exists(fresh));
    // The surviving file is removed so it does not meet later tests.
    QFile::remove(fresh);
}

void TestMainWindow::startsInFreshHome()
{
    // Removing the data tree and the settings makes this start behave as the first one in a new
    // home.
    QDir(DataRoot() + QStringLiteral("Pelmo_Data")).removeRecursively();
    QFile::remove(SettingsPath());
    auto form = startWindow();
    QVERIFY(form);

    QVERIFY(QFileInfo(DataRoot() + QStringLiteral("Pelmo_Data")).isDir());
    QVERIFY(QFileInfo(DataRoot() + QStringLiteral("Pelmo_Data/ファイル_Data")).isDir());
    // DataRoot ends with a slash, which is why the paths above append "Pelmo_Data" without a
    // separator.
    QCOMPARE(DataRoot(), QDir::homePath() + QLatin1Char('/'));
    QCOMPARE(form->slipSheet()->dateField()->text(), QStringLiteral("2024/05/01"));
    QCOMPARE(form->editor().document().SlipDate, QStringLiteral("2024/05/01"));
    QVERIFY(form->toolbar()->rowLayoutButtons[0]->isChecked());
    QCOMPARE(form->editor().document().Layout, RowLayout::HalfSheet7);
    // Half-sheet layout shows seven rows, index 0 to 6; index 7 exists but is hidden.
    QVERIFY(form->slipSheet()->rowField(RowField::ProductName, 6)->isVisible());
    QVERIFY(!form->slipSheet()->rowField(RowField::ProductName, 7)->isVisible());
    QCOMPARE(form->editor().RecalcGate(), Gate::Running);
    QCOMPARE(form->windowTitle(), QStringLiteral("Pelmo[Qavo Worksアプリ]"));

    QComboBox *kinds = form->slipSheet()->kindField();
    QCOMPARE(kinds->count(), 5);
    QCOMPARE(kinds->currentText(), QStringLiteral("納品・領収証"));
    QCOMPARE(form->editor().document().SlipKind, QStringLiteral("納品・領収証"));
    QCOMPARE(form->slipSheet()->caption(14)->text(), QStringLiteral("10%対象"));
    QCOMPARE(form->slipSheet()->caption(15)->text(), QStringLiteral("8%対象"));
    QVERIFY(form->toolbar()->versionLabel->text().startsWith(QStringLiteral("Ver. ")));
    // By default only 控1 is ticked, on the panel and on the toolbar alike.
    QVERIFY(form->settingsPanel()->flagBox(SettingFlag::Copy1)->isChecked());
    QVERIFY(form->toolbar()->copyBoxes[0]->isChecked());
    QVERIFY(!form->toolbar()->copyBoxes[1]->isChecked());
    // Every panel starts hidden.
    QVERIFY(!form->settingsPanel()->isVisible());
    QVERIFY(m_prompt.messages.isEmpty());

    // Closing writes the settings file and asks nothing.
    QVERIFY(form->close());
    QVERIFY(QFile::exists(SettingsPath()));
    QVERIFY(m_prompt.messages.isEmpty());
}

void TestMainWindow::secondCopyEndsSilently()
{
    auto form = startWindow();
    QVERIFY(form);
    const QString program = QStringLiteral(PELMO_BUILD_DIR "/src/pelmo");
    QVERIFY(QFile::exists(program));
    // The parent of the home folder, so anything the second copy might write beside the home shows
    // up too.
    const QString root = QDir(QDir::homePath()).absoluteFilePath(QStringLiteral(".."));
    const QStringList before = TreeListing(root);

    QProcess second;
    // The same environment gives the second copy the same home and the same single-instance lock
    // as this running window.
    second.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    second.start(program, {});
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // Equal listings, sizes and times included, prove the second copy wrote and touched nothing.
    QCOMPARE(TreeListing(root), before);
}

void TestMainWindow::settingsSurviveRestart()
{
    QFile::remove(SettingsPath());
    SettingsFile written;
    {
        auto form = startWindow();
        QVERIFY(form);
        SlipEditor &editor = form->editor();
        editor.setPartyLine(3, QStringLiteral("山田商店"));
        // A comma and a full-width space, to check the settings file keeps such a line whole.
        editor.setPartyLine(8, QStringLiteral("株式会社　青葉, 本社"));
        editor.setMessage(QStringLiteral("毎度ありがとうございます\r\n今後ともよろしく"));
        form->toolbar()->rowLayoutButtons[1]->click();
        form->settingsPanel()->flagBox(SettingFlag::Copy3)->setChecked(true);
        form->settingsPanel()->textField(SettingText::Copy2Name)->setText(QStringLiteral("お客様控"));
        form->settingsPanel()->textField(SettingText::VerticalOffset)->setText(QStringLiteral("-3.5"));
        form->settingsPanel()->flagBox(SettingFlag::RoundExclusiveTax)->setChecked(true);
        form->settingsPanel()->provisoChoice()->setCurrentIndex(3);
        form->settingsPanel()->slipKindNamesField()->setPlainText(QStringLiteral("見積書\n納品書兼受領書"));
        form->RebuildSlipKinds();
        form->settings().setRuleColours(0x00008000, form->settings().whiteRuleTextColour());
        form->ApplyRuleColour();
        // Taken before closing, so it is exactly what the close should write.
        written = form->CollectSettings();
        m_prompt.answers = {PromptAnswer::No}; // the typed slip is not to be filed
        QVERIFY(form->close());
        QCOMPARE(m_prompt.messages.constLast().text, QStringLiteral("伝票が変更されています。保存しますか？"));
        m_prompt.messages.clear();
    }
    QVERIFY(QFile::exists(SettingsPath()));

    auto again = startWindow();
    QVERIFY(again);
    const SettingsFile read = again->CollectSettings();
    QCOMPARE(read.Party, written.Party);
    QCOMPARE(read.Message, written.Message);
    QCOMPARE(read.Layout, RowLayout::FullSheet28);
    QCOMPARE(read.PrintCopies, (std::array<int, 3>{1, 1, 1}));
    QVERIFY(again->toolbar()->copyBoxes[2]->isChecked());
    // After the field checks above, the whole settings struct must match.
    QCOMPARE(read, written);
    QVERIFY(again->slipSheet()->rowField(RowField::ProductName, 27)->isVisible());
    QCOMPARE(again->slipSheet()->partyField(8)->text(), QStringLiteral("株式会社　青葉, 本社"));
    QCOMPARE(again->slipSheet()->messageField()->toPlainText(), QStringLiteral("毎度ありがとうございます\n今後ともよろしく"));
    QCOMPARE(again->slipSheet()->kindField()->count(), 7);
    QCOMPARE(again->slipSheet()->kindField()->itemText(6), QStringLiteral("納品書兼受領書"));
    QCOMPARE(again->slipSheet()->headerBand()->palette().color(QPalette::Window), QColor(0, 0x80, 0));
    QVERIFY(again->editor().roundsExclusiveTax());
    QVERIFY(m_prompt.messages.isEmpty());
}

void TestMainWindow::copyBoxesStayConsistent_data()
{
    // Each box's state as a digit, 控1 first: "110" means 控1 and 控2 ticked.
    QTest::addColumn<QString>("start");   // 控1..控3 before, as "110"
    QTest::addColumn<bool>("toolbar");    // clicked on the toolbar, else on the settings panel
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("expected");

    // The rows follow one rule: a ticked box ticks every lower one and an unticked box unticks
    // every higher one, so 控n ticked always means all boxes below it are ticked.
    QTest::newRow("untick 控1 on the panel") << "111" << false << 0 << "000";
    QTest::newRow("untick 控1 on the toolbar") << "110" << true << 0 << "000";
    QTest::newRow("tick 控3 on the panel") << "000" << false << 2 << "111";
    QTest::newRow("tick 控3 on the toolbar") << "100" << true << 2 << "111";
    QTest::newRow("tick 控2 on the toolbar") << "000" << true << 1 << "110";
    QTest::newRow("untick 控2 on the panel") << "111" << false << 1 << "100";
    QTest::newRow("tick 控1 alone") << "000" << true << 0 << "100";
}

void TestMainWindow::copyBoxesStayConsistent()
{
    QFETCH(QString, start);
    QFETCH(bool, toolbar);
    QFETCH(int, box);
    QFETCH(QString, expected);

    auto form = startWindow();
    QVERIFY(form);
    const std::array<QCheckBox *, 3> panel{form->settingsPanel()->flagBox(SettingFlag::Copy1),
                                           form->settingsPanel()->flagBox(SettingFlag::Copy2),
                                           form->settingsPanel()->flagBox(SettingFlag::Copy3)};
    auto &bar = form->toolbar()->copyBoxes;
    // Set the starting state from 控3 down so that the chain does not alter it.
    for (int i = 2; i >= 0; --i)
        panel[static_cast<std::size_t>(i)]->setChecked(start[i] == QLatin1Char('1'));
    for (int i = 0; i < 3; ++i)
        panel[static_cast<std::size_t>(i)]->setChecked(start[i] == QLatin1Char('1'));

    const auto k = static_cast<std::size_t>(box);
    if (toolbar) {
        form->settingsPanel()->show();
        form->settingsPanel()->hide();
        // A real mouse click on the toolbar box, whereas the panel case changes the state in code,
        // so the panel must react to state changes and not only to clicks.
        QTest::mouseClick(bar[k], Qt::LeftButton);
    } else {
        panel[k]->setChecked(!panel[k]->isChecked());
    }

    QString shownPanel, shownBar;
    for (std::size_t i = 0; i < 3; ++i) {
        shownPanel += panel[i]->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        shownBar += bar[i]->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    }
    // Both rows of boxes must show the same state after the chain has run.
    QCOMPARE(shownPanel, expected);
    QCOMPARE(shownBar, expected);
}

void TestMainWindow::resizeBelowMinimumChangesNothing()
{
    auto form = startWindow();
    QVERIFY(form);
    form->toolbar()->rowLayoutButtons[1]->click();
    form->resize(900, 600);
    QCoreApplication::processEvents();
    const QRect sheet = form->slipSheet()->geometry();
    const int bandWidth = form->toolbar()->width();
    const QRect bar = form->sheetScrollBar()->geometry();
    QVERIFY(form->sheetScrollBar()->isVisible());

    // Twips divided by 15 give pixels at 96 dpi; one pixel below the minimum must leave sheet,
    // band and bar exactly where they were.
    form->resize((MainWindow::MinimumWidthTwips / 15) - 1, 500);
    QCoreApplication::processEvents();
    QCOMPARE(form->slipSheet()->geometry(), sheet);
    QCOMPARE(form->toolbar()->width(), bandWidth);
    QCOMPARE(form->sheetScrollBar()->geometry(), bar);

    form->resize(760, 700);
    QCoreApplication::processEvents();
    // Above the minimum the toolbar band takes the full window width.
    QCOMPARE(form->toolbar()->width(), 760);
    QVERIFY(form->slipSheet()->geometry() != sheet);
}

void TestMainWindow::wheelScrollsOnlyTheFullSheet()
{
    auto form = startWindow();
    QVERIFY(form);
    QWidget *field = form->slipSheet()->rowField(RowField::ProductName, 0);

    // 7 rows on half a sheet: the sheet fits and the wheel does nothing.
    form->toolbar()->rowLayoutButtons[0]->click();
    QVERIFY(!form->sheetScrollBar()->isVisible());
    const QPoint resting = form->slipSheet()->pos();
    // Half a sheet of seven rows fits without a scroll bar, so the wheel must not move the sheet.
    SendWheel(field, -120);
    QCOMPARE(form->slipSheet()->pos(), resting);

    form->toolbar()->rowLayoutButtons[1]->click();
    QScrollBar *bar = form->sheetScrollBar();
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->value(), 0);
    const int top = form->slipSheet()->y();
    SendWheel(field, -120);
    // One notch moves the bar by 30, whatever the size of the turn.
    QCOMPARE(bar->value(), 30);
    // The sheet moves by the bar value read as millimetres at 96 dpi: 30 × 96 / 25.4 ≈ 113.4,
    // rounded to 113 pixels.
    QCOMPARE(form->slipSheet()->y(), bar->y() - qRound(30 * 96 / 25.4));
    SendWheel(field, -1); // the size of the turn does not matter
    QCOMPARE(bar->value(), 60);
    for (int i = 0; i < 20; ++i)
        SendWheel(field, -120);
    QCOMPARE(bar->value(), bar->maximum());
    // A turn over the scroll bar itself moves it one step too.
    SendWheel(form->sheetScrollBar(), 120);
    QCOMPARE(bar->value(), bar->maximum() - 30);
    for (int i = 0; i < 20; ++i)
        SendWheel(field, 120);
    QCOMPARE(bar->value(), 0);
    // Back at zero, the sheet returns to its starting height.
    QCOMPARE(form->slipSheet()->y(), top);

    form->toolbar()->rowLayoutButtons[2]->click();
    QVERIFY(!bar->isVisible());
    // The third layout also fits without a bar, so the wheel again leaves the sheet still.
    const QPoint third = form->slipSheet()->pos();
    SendWheel(field, -120);
    QCOMPARE(form->slipSheet()->pos(), third);
}

void TestMainWindow::settingsPanelDropsBlankSlipNames()
{
    auto form = startWindow();
    QVERIFY(form);
    // A kind that is not among the listed names, to check the current choice survives the rebuild.
    form->editor().setSlipKind(QStringLiteral("特注伝票"));
    form->runCommand(Command::OpenSettings);
    QVERIFY(form->settingsPanel()->isVisible());
    // The panel covers the whole window while open.
    QCOMPARE(form->settingsPanel()->geometry(), form->rect());
    form->settingsPanel()->slipKindNamesField()->setPlainText(QStringLiteral("見積書\n\n\n仮納品書\n"));
    form->runCommand(Command::CloseSettings);
    QVERIFY(!form->settingsPanel()->isVisible());
    // Empty lines are dropped when the panel closes; the final newline stays.
    QCOMPARE(form->settingsPanel()->slipKindNamesField()->toPlainText(), QStringLiteral("見積書\n仮納品書\n"));
    QComboBox *kinds = form->slipSheet()->kindField();
    // Five built-in kinds plus the two names left, in the order typed.
    QCOMPARE(kinds->count(), 7);
    QCOMPARE(kinds->itemText(5), QStringLiteral("見積書"));
    QCOMPARE(kinds->itemText(6), QStringLiteral("仮納品書"));
    QCOMPARE(kinds->currentText(), QStringLiteral("特注伝票"));
}

void TestMainWindow::refusesCharactersOutsideCp932()
{
    auto form = startWindow();
    QVERIFY(form);
    form->activateWindow();
    QLineEdit *name = form->slipSheet()->rowField(RowField::ProductName, 0);
    name->setFocus();
    // What an input method commits, as it commits it.
    for (const QString &typed : {QStringLiteral("りんご"), QStringLiteral("😀"), QStringLiteral("〜")}) {
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        QApplication::sendEvent(name, &commit);
    }
    QCOMPARE(name->text(), QStringLiteral("りんご〜"));
    QCOMPARE(form->editor().document().row(0).ProductName, QStringLiteral("りんご〜"));
    // Polled, because the refusal message may come after the commit returns; it names the refused
    // character.
    QTRY_COMPARE(m_prompt.messages.size(), 1);
    QVERIFY(m_prompt.messages.first().text.contains(QStringLiteral("😀")));
}

void TestMainWindow::imagesDispatchTheirCommands()
{
    auto form = startWindow();
    QVERIFY(form);
    RecordingShell recorder;
    // Shell calls go to the recorder while the guard lives, so no file or page is really opened.
    ShellGuard shellGuard(&recorder);
    SlipEditor &editor = form->editor();

    // 0: a new slip keeps the issuer, the date and the message.
    editor.setPartyLine(3, QStringLiteral("山田商店"));
    editor.setPartyLine(8, QStringLiteral("青葉商事"));
    editor.setSlipNumber(QStringLiteral("000042"));
    editor.setProductName(0, QStringLiteral("りんご"));
    editor.setMessage(QStringLiteral("毎度どうも"));
    editor.setSlipDate(QStringLiteral("2023/12/24"));
    m_prompt.answers = {PromptAnswer::No}; // "伝票が変更されています": discard
    QTest::mouseClick(form->commands().button(Command::NewSlip), Qt::LeftButton);
    QCOMPARE(form->slipSheet()->partyField(3)->text(), QString());
    QCOMPARE(form->slipSheet()->numberField()->text(), QString());
    QCOMPARE(form->slipSheet()->rowField(RowField::ProductName, 0)->text(), QString());
    QCOMPARE(m_prompt.messages.size(), 1);
    m_prompt.messages.clear();
    QCOMPARE(form->slipSheet()->partyField(8)->text(), QStringLiteral("青葉商事"));
    QCOMPARE(form->slipSheet()->dateField()->text(), QStringLiteral("2023/12/24"));
    QCOMPARE(form->slipSheet()->messageField()->toPlainText(), QStringLiteral("毎度どうも"));

    // 14: the date becomes today and has the focus.
    form->activateWindow();
    QTest::mouseClick(form->commands().button(Command::TodaysDate), Qt::LeftButton);
    QCOMPARE(form->slipSheet()->dateField()->text(), QStringLiteral("2024/05/01"));
    QCOMPARE(editor.document().SlipDate, QStringLiteral("2024/05/01"));

    // 8 and 9: the open panel.
    QTest::mouseClick(form->commands().button(Command::ShowOpenPanel), Qt::LeftButton);
    QVERIFY(form->openPanel()->isVisible());
    QTest::mouseClick(form->commands().button(Command::CloseOpenPanel), Qt::LeftButton);
    QVERIFY(!form->openPanel()->isVisible());

    // 22 hides the totals panel, 25 resets the amount still owed, 31 hides the party panel.
    form->totalsPanel()->show();
    // Both amounts are set so the reset can be seen to zero each of them.
    form->totalsPanel()->owedAmountEdit->setText(QStringLiteral("5000"));
    form->totalsPanel()->carriedForwardEdit->setText(QStringLiteral("5000"));
    QTest::mouseClick(form->commands().button(Command::ResetOwedAmount), Qt::LeftButton);
    QCOMPARE(form->totalsPanel()->owedAmountEdit->text(), QStringLiteral("0"));
    QCOMPARE(form->totalsPanel()->carriedForwardEdit->text(), QStringLiteral("0"));
    // 24 selects every slip of the totals list.
    form->totalsPanel()->customerSlipList->addItems({QStringLiteral("240501_000001_青葉商事"), QStringLiteral("240502_000002_-")});
    QTest::mouseClick(form->commands().button(Command::SelectAllSlips), Qt::LeftButton);
    QCOMPARE(form->totalsPanel()->customerSlipList->selectedItems().size(), 2);
    QTest::mouseClick(form->commands().button(Command::CloseTotals), Qt::LeftButton);
    QVERIFY(!form->totalsPanel()->isVisible());
    form->partyPanel()->show();
    QTest::mouseClick(form->commands().button(Command::ClosePartyPanel), Qt::LeftButton);
    QVERIFY(!form->partyPanel()->isVisible());

    // 15: the manual of the program folder, through the shell; 16: the home page.
    const QString manual = ProgramFolder() + QStringLiteral("/pelmo.htm");
    QFile file(manual);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // An empty file is enough; the command only needs the manual to exist.
    file.close();
    QTest::mouseClick(form->commands().button(Command::OpenManual), Qt::LeftButton);
    QTest::mouseClick(form->commands().button(Command::OpenHomePage), Qt::LeftButton);
    QCOMPARE(recorder.calls.size(), 2);
    QCOMPARE(recorder.calls.at(0).kind, RecordingShell::Call::OpenFile);
    // Compared through QFileInfo, so different spellings of the same path still match.
    QCOMPARE(QFileInfo(recorder.calls.at(0).target), QFileInfo(manual));
    QCOMPARE(recorder.calls.at(1).kind, RecordingShell::Call::OpenUrl);
    QVERIFY(recorder.calls.at(1).target.startsWith(QStringLiteral("https://")));
    QFile::remove(manual);

    // Every picture of the window and its invoice and receipt windows runs a registered command and shows
    // that command's caption and tool tip (a command left unregistered would show a bare square).
    const QList<CommandButton *> pictures = form->findChildren<CommandButton *>();
    // A lower bound on the buttons found, so a window that built none cannot pass the loop
    // vacuously.
    QVERIFY(pictures.size() >= 25);
    for (CommandButton *picture : pictures) {
        const CommandDescription *described = form->commands().description(picture->command());
        QVERIFY2(described, qPrintable(commandName(picture->command())));
        // The registry must give back this same button for its command, so no two pictures share a
        // command.
        QCOMPARE(form->commands().button(picture->command()), picture);
        QCOMPARE(picture->caption(), described->caption);
        QCOMPARE(picture->toolTip(), described->toolTip);
        QVERIFY(described->picture);
    }
}

void TestMainWindow::hoverMaskFollowsThePointer()
{
    auto form = startWindow();
    QVERIFY(form);
    HoverHighlighter *hover = form->hover();
    CommandButton *open = form->commands().button(Command::ShowOpenPanel);
    QTest::mouseMove(open);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), open->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(open, &move);
    // Moving over a toolbar image makes the toolbar the current area and puts its mask over that
    // image's rectangle.
    QCOMPARE(hover->currentArea, HoverArea::Toolbar);
    QVERIFY(hover->mask(HoverArea::Toolbar)->isVisible());
    QCOMPARE(hover->mask(HoverArea::Toolbar)->geometry(), open->geometry());

    // A mask of another container leaves the first one shown; moving over a background hides the last.
    CommandButton *today = form->commands().button(Command::TodaysDate);
    QMouseEvent overToday(QEvent::MouseMove, QPointF(2, 2), today->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(today, &overToday);
    QCOMPARE(hover->currentArea, HoverArea::SlipSheet);
    QVERIFY(hover->mask(HoverArea::SlipSheet)->isVisible());
    // Entering the sheet's image shows the sheet mask and leaves the toolbar mask where it was.
    QVERIFY(hover->mask(HoverArea::Toolbar)->isVisible());
    QMouseEvent overSheet(QEvent::MouseMove, QPointF(3, 300), form->slipSheet()->mapToGlobal(QPointF(3, 300)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form->slipSheet(), &overSheet);
    // Moving over the sheet's background hides the sheet mask.
    QVERIFY(!hover->mask(HoverArea::SlipSheet)->isVisible());

    // A click hides the mask of the clicked image.
    QApplication::sendEvent(open, &move);
    QVERIFY(hover->mask(HoverArea::Toolbar)->isVisible());
    QTest::mouseClick(form->commands().button(Command::CloseOpenPanel), Qt::LeftButton);
    // The click on a toolbar image hides the toolbar mask that the move had shown.
    QVERIFY(!hover->mask(HoverArea::Toolbar)->isVisible());
}

void TestMainWindow::expectedTotalIsCheckedOnce()
{
    auto form = startWindow();
    QVERIFY(form);
    // Gross of row 2, so the slip total is 1200 when the expectation is checked.
    form->editor().setGross(2, QStringLiteral("1200"));
    QEvent activate(QEvent::WindowActivate);

    form->setExpectedTotal(1200);
    QApplication::sendEvent(form.get(), &activate);
    QVERIFY(m_prompt.messages.isEmpty());
    // A matching expected total is checked on activation without a message and is then reset to
    // zero.
    QCOMPARE(form->expectedTotal(), 0);

    form->setExpectedTotal(1500);
    QApplication::sendEvent(form.get(), &activate);
    QCOMPARE(m_prompt.messages.size(), 1);
    // A mismatch is told once, quoting the expected total of 1500 and not the slip's own.
    QCOMPARE(m_prompt.messages.first().text, QStringLiteral("合計金額をご確認下さい\n 伝票の合計金額 = 1500"));
    QCOMPARE(m_prompt.messages.first().title, AppTitle());
    QApplication::sendEvent(form.get(), &activate);
    // A further activation asks nothing, because the expectation is used up.
    QCOMPARE(m_prompt.messages.size(), 1);
}

void TestMainWindow::labelFileRenamesCaptions()
{
    // Seventeen lines: headers, tax options, currency mark and honorific apply; line 6 changes nothing.
    QStringList lines;
    for (int n = 1; n <= 17; ++n)
        lines << QString();
    lines[0] = QStringLiteral("商品名");
    lines[5] = QStringLiteral("使われない");
    lines[13] = QStringLiteral("税別");
    lines[15] = QStringLiteral("＄");
    lines[16] = QStringLiteral("御中");
    // Placed in the program drive's root, where start-up reads it.
    const QString path = ProgramDriveRoot() + QStringLiteral("pelmlbl.txt");
    QVERIFY(WriteTextLines(path, lines));
    auto form = startWindow();
    // Removed before checking the start, so a failed start cannot leave the file for later tests.
    QFile::remove(path);
    QVERIFY(form);
    QCOMPARE(form->slipSheet()->caption(0)->text(), QStringLiteral("商品名"));
    QCOMPARE(form->slipSheet()->caption(1)->text(), QStringLiteral("数　量"));
    QCOMPARE(form->slipSheet()->caption(5)->text(), QString());
    QCOMPARE(form->slipSheet()->taxModeButton(0)->text(), QStringLiteral("税別"));
    QCOMPARE(form->slipSheet()->taxModeButton(1)->text(), QStringLiteral("内　　税"));
    QCOMPARE(form->editor().document().Honorific, QStringLiteral("御中"));
    QCOMPARE(form->invoiceWindow()->captions[0]->text(), QStringLiteral("繰越額"));
}

void TestMainWindow::unsavedSlipIsAskedAbout()
{
    const QString question = QStringLiteral("伝票が変更されています。保存しますか？");
    auto form = startWindow();
    QVERIFY(form);
    SlipEditor &editor = form->editor();
    QVERIFY(!editor.isModified());
    editor.setPartyLine(PartyBlock::CustomerName, QStringLiteral("未保存商店"));
    editor.setSlipNumber(QStringLiteral("000001"));

    // キャンセル: the window stays, and so does the typing.
    m_prompt.answers = {PromptAnswer::Cancel};
    QVERIFY(!form->close());
    QCOMPARE(m_prompt.messages.size(), 1);
    QCOMPARE(m_prompt.messages[0].text, question);
    // The question offers Yes, No and Cancel; Cancel keeps the window open and the typing intact.
    QCOMPARE(m_prompt.messages[0].buttons, PromptButtons::YesNoCancel);
    QCOMPARE(editor.document().Party[PartyBlock::CustomerName], QStringLiteral("未保存商店"));
    // 新規 with キャンセル keeps it too.
    m_prompt.answers = {PromptAnswer::Cancel};
    form->runCommand(Command::NewSlip);
    QCOMPARE(editor.document().Party[PartyBlock::CustomerName], QStringLiteral("未保存商店"));

    // はい saves under the slip's file name; a saved slip asks nothing more.
    m_prompt.messages.clear();
    m_prompt.answers = {PromptAnswer::Yes};
    form->runCommand(Command::NewSlip);
    // The file name joins the date 240501 (from SetToday), the number 000001 and the customer.
    const QString saved = SlipFilePath(SlipFolder(DataRoot()), QStringLiteral("240501_000001_未保存商店"));
    QVERIFY(QFile::exists(saved));
    QCOMPARE(editor.document().Party[PartyBlock::CustomerName], QString());
    // Saving and starting a new slip leave the editor unmodified.
    QVERIFY(!editor.isModified());

    // A slip that was only opened asks nothing when another is opened or the window closes.
    m_prompt.messages.clear();
    form->runCommand(Command::OpenChosenSlip);
    // Opening loads the slip just saved without marking it modified, so the close below asks
    // nothing.
    QCOMPARE(editor.document().Party[PartyBlock::CustomerName], QStringLiteral("未保存商店"));
    QVERIFY(form->close());
    QVERIFY(m_prompt.messages.isEmpty());
}

void TestMainWindow::unattendedCloseKeepsTheSlip()
{
    RemoveRecoveryFile(AppDataDir());
    {
        auto form = startWindow();
        QVERIFY(form);
        form->editor().setPartyLine(PartyBlock::CustomerName, QStringLiteral("途中商店"));
        form->editor().setProductName(0, QStringLiteral("煎茶"));
        QFile::remove(SettingsPath());
        form->CloseWithoutAsking(); // as a signal or the end of the session closes it
        QVERIFY(!form->isVisible());
        QVERIFY(m_prompt.messages.isEmpty());
        QVERIFY(QFile::exists(SettingsPath()));
        QVERIFY(QFile::exists(RecoveryFilePath(AppDataDir())));
    }
    // The next start offers it back; はい restores it as still unsaved.
    m_prompt.answers = {PromptAnswer::Yes};
    auto form = startWindow();
    QVERIFY(form);
    QCOMPARE(m_prompt.messages.size(), 1);
    QVERIFY(m_prompt.messages[0].text.contains(QStringLiteral("復元しますか")));
    QCOMPARE(form->slipSheet()->partyField(3)->text(), QStringLiteral("途中商店"));
    QCOMPARE(form->slipSheet()->rowField(RowField::ProductName, 0)->text(), QStringLiteral("煎茶"));
    QVERIFY(form->editor().isModified());
    QVERIFY(!QFile::exists(RecoveryFilePath(AppDataDir())));
    m_prompt.answers = {PromptAnswer::No};
    QVERIFY(form->close());
    // The restore question plus the save question that No answered on closing.
    QCOMPARE(m_prompt.messages.size(), 2);
    form.reset();

    // A slip with nothing unsaved leaves no recovery file.
    auto clean = startWindow();
    QVERIFY(clean);
    clean->CloseWithoutAsking();
    // A slip with nothing unsaved leaves no recovery file, even when closed without asking.
    QVERIFY(!QFile::exists(RecoveryFilePath(AppDataDir())));
}

void TestMainWindow::settingsWriteFailureIsReported()
{
    auto form = startWindow();
    QVERIFY(form);
    const QString kept = SettingsPath();
    // A folder that does not exist, so writing the settings fails on close.
    dataPaths().SettingsPath = QDir::homePath() + QStringLiteral("/no-such-folder/pelm7.ini");
    QVERIFY(form->close());
    // Restored before the checks, so a failed check cannot leave the global path changed for later
    // tests.
    dataPaths().SettingsPath = kept;
    QCOMPARE(m_prompt.messages.size(), 1);
    // The message names both the path and the reason; the window still closes.
    QVERIFY(m_prompt.messages[0].text.contains(QStringLiteral("no-such-folder/pelm7.ini")));
    QVERIFY(m_prompt.messages[0].text.contains(QStringLiteral("保存先のフォルダが見つかりません")));
}

void TestMainWindow::terminationWritesSettings_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP (terminal closed)") << int(SIGHUP);
}

void TestMainWindow::terminationWritesSettings()
{
    // The built program in a home of its own: the signal closes it the normal way, which writes the settings.
    QFETCH(int, signal);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    // Owner-only permissions, as the XDG base directory rules require of a runtime folder.
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path() + QStringLiteral("/runtime"));
    // The offscreen platform lets the program run with no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString settings = home.path() + QStringLiteral("/config/pelmo/pelm7.ini");

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(PELMO_BUILD_DIR "/src/pelmo"), {});
    QVERIFY(program.waitForStarted(10000));
    // The data tree appears during start-up; the lock file shows the copy is running.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(home.path() + QStringLiteral("/Pelmo_Data/ファイル_Data")).isDir(), 20000);
    // The lock file in the runtime folder shows the copy has reached its running state.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.path() + QStringLiteral("/runtime/pelmo.lock")), 20000);
    QTest::qWait(300);
    // Not written yet, so the file found after the signal comes from the close the signal caused.
    QVERIFY(!QFile::exists(settings));
    QCOMPARE(::kill(static_cast<pid_t>(program.processId()), signal), 0);
    QVERIFY(program.waitForFinished(20000));
    // A normal exit with code 0 shows the signal was handled; a process killed by it would report
    // CrashExit.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(QFile::exists(settings));
    QCOMPARE(QFileInfo(settings).size() > 0, true);
}

void TestMainWindow::screenshots()
{
    const QString folder = qEnvironmentVariable("PELMO_SCREENSHOT_DIR");
    // Skipped unless a folder is named, so normal runs write no images.
    if (folder.isEmpty())
        QSKIP("PELMO_SCREENSHOT_DIR names no folder");
    QDir().mkpath(folder);
    auto form = startWindow();
    QVERIFY(form);
    SlipEditor &editor = form->editor();
    editor.setPartyLine(0, QStringLiteral("100-0001"));
    editor.setPartyLine(1, QStringLiteral("東京都千代田区千代田1-1"));
    editor.setPartyLine(3, QStringLiteral("山田商店"));
    editor.setPartyLine(4, QStringLiteral("TEL 03-1234-5678"));
    editor.setPartyLine(5, QStringLiteral("〒530-0001"));
    editor.setPartyLine(6, QStringLiteral("大阪府大阪市北区梅田1-2-3"));
    editor.setPartyLine(8, QStringLiteral("青葉商事株式会社"));
    editor.setPartyLine(9, QStringLiteral("TEL 06-9876-5432"));
    editor.setSlipNumber(QStringLiteral("000123"));
    editor.setProductName(0, QStringLiteral("りんご（ふじ）"));
    editor.setQuantity(0, QStringLiteral("12"));
    editor.setUnitPrice(0, QStringLiteral("150"));
    editor.setReducedRate(0, 1);
    editor.setProductName(1, QStringLiteral("包装箱"));
    editor.setQuantity(1, QStringLiteral("2"));
    editor.setUnitPrice(1, QStringLiteral("300"));
    editor.setRemarks(1, QStringLiteral("贈答用"));
    editor.setMessage(QStringLiteral("毎度ありがとうございます。"));

    // In the order of the three layout buttons clicked below.
    const QString names[3] = {QStringLiteral("half7"), QStringLiteral("full28"), QStringLiteral("third7")};
    for (int k = 0; k < 3; ++k) {
        form->toolbar()->rowLayoutButtons[static_cast<std::size_t>(k)]->click();
        QCoreApplication::processEvents();
        QVERIFY(form->grab().save(folder + QStringLiteral("/form1-%1.png").arg(names[k])));
    }
    form->sheetScrollBar()->setValue(form->sheetScrollBar()->maximum());
    form->toolbar()->rowLayoutButtons[1]->click();
    // Five wheel notches after setting the bar to its maximum, so this image shows the full sheet
    // scrolled.
    for (int i = 0; i < 5; ++i)
        SendWheel(form->slipSheet()->rowField(RowField::ProductName, 0), -120);
    QVERIFY(form->grab().save(folder + QStringLiteral("/form1-full28-scrolled.png")));
    QMouseEvent hoverSettings(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton,
                              Qt::NoModifier);
    QApplication::sendEvent(form->commands().button(Command::OpenSettings), &hoverSettings);
    QVERIFY(form->toolbar()->grab().save(folder + QStringLiteral("/form1-toolbar-hover.png")));
    form->runCommand(Command::OpenSettings);
    QVERIFY(form->grab().save(folder + QStringLiteral("/form1-settings.png")));
    form->runCommand(Command::CloseSettings);
    form->runCommand(Command::ShowOpenPanel);
    QVERIFY(form->grab().save(folder + QStringLiteral("/form1-open.png")));
}

PELMO_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
