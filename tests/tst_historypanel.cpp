// The history list in the open panel and the slip file commands of the main window: start-up selection,
// opening by button and by double-click, saving, deleting, numbering and the search box.
#include "TestHome.h"

#include "app/shell/MainWindow.h"
#include "app/common/CommandTable.h"
#include "app/exchange/GroupLists.h"
#include "app/history/HistoryPanel.h"
#include "app/common/CommandButton.h"
#include "app/history/OpenPanel.h"
#include "app/history/SlipFileActions.h"
#include "app/slip/SlipSheet.h"
#include "app/shell/ToolbarBand.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "storage/DataPaths.h"
#include "storage/SlipFile.h"
#include "storage/SlipHistory.h"
#include "storage/TextFile.h"

#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

// Before each test, init gives a fresh slip folder with three filed slips and a scripted prompt.
// Most tests build a window through startWindow, which waits until the history list has its names.
class TestHistoryPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString program = QDir::homePath() + QStringLiteral("/program");
        QDir().mkpath(program);
        dataPaths().ProgramFolder = program;
        // Today is fixed at 2024/05/01, so a slip saved in a test gets a name beginning 240501.
        SetToday(QDate(2024, 5, 1));
    }

    void init()
    {
        // The prompt is shared by every test, so its recorded messages and queued answers are
        // cleared each time. Ok answers any question that has no queued answer.
        m_prompt.messages.clear();
        m_prompt.answers.clear();
        m_prompt.defaultAnswer = PromptAnswer::Ok;
        m_guard = std::make_unique<PromptGuard>(&m_prompt);
        QDir(slipFolder()).removeRecursively();
        QDir().mkpath(slipFolder());
        // The three slips are filed as 240401_000001_A商店, 240402_000007_B商店 and 240403_000002_A商店.
        // The newest is row 2, A商店's newest number is 000002, and the highest number over all is
        // 000007.
        fileSlip(QStringLiteral("2024/04/01"), QStringLiteral("000001"), QStringLiteral("A商店"));
        fileSlip(QStringLiteral("2024/04/02"), QStringLiteral("000007"), QStringLiteral("B商店"));
        fileSlip(QStringLiteral("2024/04/03"), QStringLiteral("000002"), QStringLiteral("A商店"));
    }

    // Dropping the guard ends the prompt's use once each test is over.
    void cleanup() { m_guard.reset(); }

    void startUpListsAndSelectsNewest()
    {
        auto form = startWindow();
        QVERIFY(form);
        QListView *list = form->historyPanel()->historyList;
        QCOMPARE(list->model()->rowCount(), 3);
        // Row 0 is the oldest name. The newest, row 2, is both current and selected.
        QCOMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("240401_000001_A商店"));
        QCOMPARE(list->currentIndex().row(), 2);
        QVERIFY(list->selectionModel()->isSelected(list->model()->index(2, 0)));
        QVERIFY(!form->openPanel()->isVisible());
        QVERIFY(m_prompt.messages.isEmpty());
    }

    // The folder is still being read when the window takes its first commands: numbering counts every
    // slip on disk and opening opens the newest, as with a list read in full.
    void commandsBeforeTheListArrives_data()
    {
        QTest::addColumn<Command>("command");
        QTest::newRow("next number") << Command::NextSlipNumber;
        QTest::newRow("open") << Command::OpenChosenSlip;
    }

    void commandsBeforeTheListArrives()
    {
        QFETCH(Command, command);
        // The 400 extra A商店 slips are dated 2024/03/01 with numbers 100 to 499, so they sort
        // before the three April slips.
        for (int i = 0; i < 400; ++i)
            fileSlip(QStringLiteral("2024/03/01"), QString::number(100 + i), QStringLiteral("A商店"));
        MainWindow form;
        QVERIFY(form.startUp());
        form.show();
        // No event loop has run since startUp, so the names read on the worker have not reached
        // the list.
        QVERIFY(form.slipFiles()->history()->isListing()); // handed over through the event loop, not yet run
        if (command == Command::NextSlipNumber)
            form.editor().setPartyLine(3, QStringLiteral("A商店"));
        // The click runs the command, which must wait for the names. The list is then complete
        // (400 + 3 rows) even though the loop never handed it over.
        QTest::mouseClick(form.commands().button(command), Qt::LeftButton);
        QVERIFY(!form.slipFiles()->history()->isListing());
        QCOMPARE(form.historyPanel()->historyList->model()->rowCount(), 403);
        if (command == Command::NextSlipNumber) {
            // The March slips of A商店 have higher numbers, yet the number follows the newest A商店
            // slip in name order.
            QCOMPARE(form.slipSheet()->numberField()->text(), QStringLiteral("000003")); // after 2024/04/03's 000002
        } else {
            QCOMPARE(form.slipSheet()->dateField()->text(), QStringLiteral("2024/04/03"));
            QCOMPARE(form.slipSheet()->numberField()->text(), QStringLiteral("000002"));
        }
        QVERIFY(m_prompt.messages.isEmpty());
    }

    void openByImageAndDoubleClick()
    {
        auto form = startWindow();
        QVERIFY(form);
        QTest::mouseClick(form->commands().button(Command::ShowOpenPanel), Qt::LeftButton);
        QVERIFY(form->openPanel()->isVisible());
        QListView *list = form->historyPanel()->historyList;
        // A click in the panel's list also moves the selection of the history list behind it.
        clickEntry(list, 1);
        QCOMPARE(form->slipFiles()->history()->selectedIndex(), 1);
        // Opening hides the panel and loads the chosen slip into the sheet. Party field 3 holds
        // the customer.
        QTest::mouseClick(form->commands().button(Command::OpenChosenSlip), Qt::LeftButton);
        QVERIFY(!form->openPanel()->isVisible());
        QCOMPARE(form->slipSheet()->partyField(3)->text(), QStringLiteral("B商店"));
        QCOMPARE(form->slipSheet()->numberField()->text(), QStringLiteral("000007"));
        QCOMPARE(form->slipSheet()->dateField()->text(), QStringLiteral("2024/04/02"));

        form->openPanel()->show();
        const QRect rect = list->visualRect(list->model()->index(0, 0));
        // A double-click as the window system delivers it: press, release, then the double-click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        // The double-click opens row 0 at once and hides the panel, without the open button.
        QVERIFY(!form->openPanel()->isVisible());
        QCOMPARE(form->slipSheet()->dateField()->text(), QStringLiteral("2024/04/01"));
        QVERIFY(m_prompt.messages.isEmpty());
    }

    // With many slips the newest one, selected at start-up, is in view when the panel opens.
    void newestInViewWhenShown()
    {
        // With 60 more slips there are 63 in all, so the newest is row 62.
        for (int i = 0; i < 60; ++i)
            fileSlip(QStringLiteral("2024/03/01"), QString::number(100 + i), QStringLiteral("多数"));
        auto form = startWindow();
        QVERIFY(form);
        QTest::mouseClick(form->commands().button(Command::ShowOpenPanel), Qt::LeftButton);
        QListView *list = form->historyPanel()->historyList;
        QCOMPARE(list->currentIndex().row(), 62);
        // The current row's rectangle overlaps the viewport, so it is in view. A top index above 0
        // shows that the list was scrolled to reach it.
        QVERIFY(list->viewport()->rect().intersects(list->visualRect(list->currentIndex())));
        QVERIFY(form->historyPanel()->topIndex() > 0);
    }

    // The filed slip shows as it was filed: its layout, its marks and the totals edited by hand.
    void openShowsFiledSlip()
    {
        // The copied slip is dated 2019, so it sorts first. The 2024 slip at index 3 stays the
        // newest selection.
        QVERIFY(QFile::copy(QStringLiteral(PELMO_TEST_DATA "/slip/current/slip.txt"),
                            SlipFilePath(slipFolder(), QStringLiteral("191001_000012_山田商店"))));
        auto form = startWindow();
        QVERIFY(form);
        QCOMPARE(form->slipFiles()->history()->selectedIndex(), 3); // the newest, a 2024 slip
        form->slipFiles()->history()->selectName(QStringLiteral("191001_000012_山田商店"));
        form->openPanel()->show();
        QTest::mouseClick(form->commands().button(Command::OpenChosenSlip), Qt::LeftButton);
        QVERIFY(m_prompt.messages.isEmpty());
        // The layout button, the hidden product row, the totals, the reduced-rate mark and the
        // remarks are all checked against the copied test data file.
        QVERIFY(form->toolbar()->rowLayoutButtons[2]->isChecked());
        QVERIFY(!form->slipSheet()->rowField(RowField::ProductName, 7)->isVisible());
        QCOMPARE(form->slipSheet()->totalsField(TotalsField::Gross, 2)->text(), QStringLiteral("196000"));
        QCOMPARE(form->slipSheet()->totalsField(TotalsField::Gross, 0)->text(), QStringLiteral("1100"));
        QVERIFY(form->slipSheet()->reducedRateBox(5)->isChecked());
        QCOMPARE(form->slipSheet()->rowField(RowField::Remarks, 0)->text(), QStringLiteral("箱入り,特選"));
    }

    void openWithoutSelectionWarns()
    {
        auto form = startWindow();
        QVERIFY(form);
        // With the selection cleared, open shows a single warning and leaves the panel open.
        form->slipFiles()->history()->select(-1);
        form->openPanel()->show();
        QTest::mouseClick(form->commands().button(Command::OpenChosenSlip), Qt::LeftButton);
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].title, QStringLiteral("開く"));
        QCOMPARE(m_prompt.messages[0].text, QStringLiteral("ファイルを選択してください"));
        QVERIFY(form->openPanel()->isVisible());
    }

    void saveSelectsSavedEntry()
    {
        auto form = startWindow();
        QVERIFY(form);
        form->editor().setPartyLine(3, QStringLiteral("C商店"));
        form->editor().setSlipNumber(QStringLiteral("000005"));
        // The one queued Yes answers the question about the file name.
        m_prompt.answers = {PromptAnswer::Yes};
        QTest::mouseClick(form->commands().button(Command::SaveSlip), Qt::LeftButton);
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].text,
                 QStringLiteral("ファイル名 240501_000005_C商店\n          として保存します"));
        QVERIFY(QFile::exists(SlipFilePath(slipFolder(), QStringLiteral("240501_000005_C商店"))));
        QListView *list = form->historyPanel()->historyList;
        QCOMPARE(list->model()->rowCount(), 4);
        QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("240501_000005_C商店"));

        // Answering No to the name writes nothing.
        form->editor().setSlipNumber(QStringLiteral("000006"));
        // No to the name question leaves the folder and the list at four entries.
        m_prompt.answers = {PromptAnswer::No};
        QTest::mouseClick(form->commands().button(Command::SaveSlip), Qt::LeftButton);
        QVERIFY(!QFile::exists(SlipFilePath(slipFolder(), QStringLiteral("240501_000006_C商店"))));
        QCOMPARE(list->model()->rowCount(), 4);
    }

    // A filed slip saved again under a new date or customer: the user decides whether the new file replaces
    // the old one, so the slip is not left filed (and billed) twice.
    void resaveUnderNewName_data()
    {
        QTest::addColumn<QString>("change"); // typed date, customer or number
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("answer");     // to the question about the old file; -1: not asked
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("oldKept");
        QTest::addColumn<bool>("newWritten");
        // Changing only the date keeps number 000002 and customer A商店, so the new name differs
        // from the old one only in its date part.
        const QString byDate = QStringLiteral("240406_000002_A商店");
        QTest::newRow("date, replace") << "date" << "2024/04/06" << int(PromptAnswer::Yes) << byDate << false << true;
        QTest::newRow("date, keep both") << "date" << "2024/04/06" << int(PromptAnswer::No) << byDate << true << true;
        QTest::newRow("date, cancel") << "date" << "2024/04/06" << int(PromptAnswer::Cancel) << byDate << true << false;
        QTest::newRow("customer, replace") << "customer" << "C商店" << int(PromptAnswer::Yes)
                                           << QStringLiteral("240403_000002_C商店") << false << true;
        // A new number counts as a new slip. The old-file question is not asked, and both files
        // remain.
        QTest::newRow("new number: a new slip") << "number" << "000009" << -1
                                                << QStringLiteral("240403_000009_A商店") << true << true;
    }
    void resaveUnderNewName()
    {
        QFETCH(QString, change);
        QFETCH(QString, text);
        QFETCH(int, answer);
        QFETCH(QString, newName);
        QFETCH(bool, oldKept);
        QFETCH(bool, newWritten);
        const QString oldName = QStringLiteral("240403_000002_A商店");
        auto form = startWindow();
        QVERIFY(form);
        form->activateWindow();
        // The window must be active, so that focus and the typed input go to the chosen field.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QVERIFY(form->slipFiles()->history()->selectName(oldName));
        form->openPanel()->show();
        QTest::mouseClick(form->commands().button(Command::OpenChosenSlip), Qt::LeftButton);
        QCOMPARE(form->slipSheet()->numberField()->text(), QStringLiteral("000002"));

        QLineEdit *field = change == QStringLiteral("date")       ? form->slipSheet()->dateField()
                           : change == QStringLiteral("customer") ? form->slipSheet()->partyField(3)
                                                                  : form->slipSheet()->numberField();
        field->setFocus(Qt::TabFocusReason);
        // The whole text is selected, so the committed string replaces it rather than adding to
        // it.
        field->selectAll();
        QInputMethodEvent typed; // as an input method commits it, Japanese text included
        typed.setCommitString(text);
        QApplication::sendEvent(field, &typed);
        m_prompt.answers = {PromptAnswer::Yes}; // the file name
        // Answers are used in order: the first confirms the file name, the second answers the
        // question about the old file.
        if (answer >= 0) m_prompt.answers << static_cast<PromptAnswer>(answer);
        QTest::mouseClick(form->commands().button(Command::SaveSlip), Qt::LeftButton);

        if (answer >= 0) {
            QCOMPARE(m_prompt.messages.size(), 2);
            QCOMPARE(m_prompt.messages[1].text,
                     QStringLiteral("伝票No 000002 の日付（または納品先）が変わりました。元の伝票ファイルを新しい名前に置き換えますか？"));
            QCOMPARE(m_prompt.messages[1].buttons, PromptButtons::YesNoCancel);
        } else {
            QCOMPARE(m_prompt.messages.size(), 1);
        }
        QCOMPARE(QFile::exists(SlipFilePath(slipFolder(), oldName)), oldKept);
        QCOMPARE(QFile::exists(SlipFilePath(slipFolder(), newName)), newWritten);
        // The editor counts as modified only while the slip has not been written. A cancelled save
        // leaves it modified.
        QCOMPARE(form->editor().isModified(), !newWritten);
        // The list shows the folder as it is: one entry for a replaced slip.
        QStringList expected = QDir(slipFolder()).entryList(QDir::Files, QDir::Name);
        QCOMPARE(form->slipFiles()->history()->names(), expected);
        // The folder still has 3 files after a replace, a cancel or a plain new number, and 4 when
        // the old file is kept beside a new one.
        QCOMPARE(expected.size(), 3 + (oldKept && newWritten ? 1 : 0));
        if (newWritten) QCOMPARE(form->slipFiles()->history()->selectedName(), newName);
        if (!newWritten) return;

        // Saved once more under the same name: no question about the old file any more.
        m_prompt.messages.clear();
        // The first Yes confirms the name again. The second answers the overwrite question, which
        // now replaces the old-file question.
        m_prompt.answers = {PromptAnswer::Yes, PromptAnswer::Yes};
        QTest::mouseClick(form->commands().button(Command::SaveSlip), Qt::LeftButton);
        QCOMPARE(m_prompt.messages.size(), 2);
        QCOMPARE(m_prompt.messages[1].text, QStringLiteral("ファイルは一度作成されています。上書き保存しますか？"));
        QCOMPARE(QDir(slipFolder()).entryList(QDir::Files, QDir::Name), expected);
    }

    // A new slip (新規) made after opening one is no longer that slip: its save asks nothing about it.
    void newSlipForgetsItsFile()
    {
        auto form = startWindow();
        QVERIFY(form);
        QVERIFY(form->slipFiles()->history()->selectName(QStringLiteral("240403_000002_A商店")));
        form->openPanel()->show();
        QTest::mouseClick(form->commands().button(Command::OpenChosenSlip), Qt::LeftButton);
        // NewSlip after opening drops the link to the opened file. Saving then asks only the name
        // question, and the A商店 file is left in place.
        QTest::mouseClick(form->commands().button(Command::NewSlip), Qt::LeftButton);
        form->editor().setPartyLine(3, QStringLiteral("C商店"));
        form->editor().setSlipNumber(QStringLiteral("000002"));
        m_prompt.answers = {PromptAnswer::Yes};
        QTest::mouseClick(form->commands().button(Command::SaveSlip), Qt::LeftButton);
        QCOMPARE(m_prompt.messages.size(), 1);
        QVERIFY(QFile::exists(SlipFilePath(slipFolder(), QStringLiteral("240403_000002_A商店"))));
        QVERIFY(QFile::exists(SlipFilePath(slipFolder(), QStringLiteral("240403_000002_C商店"))));
    }

    void deleteRemovesEntry()
    {
        auto form = startWindow();
        QVERIFY(form);
        form->openPanel()->show();
        // Row 0 is 240401_000001_A商店. The queued Yes confirms its delete.
        clickEntry(form->historyPanel()->historyList, 0);
        m_prompt.answers = {PromptAnswer::Yes};
        QTest::mouseClick(form->commands().button(Command::DeleteSlip), Qt::LeftButton);
        QCOMPARE(m_prompt.messages.constLast().title, QStringLiteral("ファイル削除"));
        QVERIFY(!QFile::exists(SlipFilePath(slipFolder(), QStringLiteral("240401_000001_A商店"))));
        QCOMPARE(form->historyPanel()->historyList->model()->rowCount(), 2);
        // After the delete, no row stays selected in the view, matching the cleared selection of
        // the history list.
        QVERIFY(!form->historyPanel()->historyList->selectionModel()->hasSelection());
    }

    void numberImageWithAndWithoutShift()
    {
        auto form = startWindow();
        QVERIFY(form);
        form->activateWindow();
        form->editor().setPartyLine(3, QStringLiteral("A商店"));
        // A plain click gives A商店's newest number plus one, 000003. Shift gives the highest over
        // all three slips, 000007, plus one, which is 000008. Control acts like a plain click.
        QTest::mouseClick(form->commands().button(Command::NextSlipNumber), Qt::LeftButton);
        QCOMPARE(form->slipSheet()->numberField()->text(), QStringLiteral("000003"));
        QTest::mouseClick(form->commands().button(Command::NextSlipNumber), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(form->slipSheet()->numberField()->text(), QStringLiteral("000008"));
        QTest::mouseClick(form->commands().button(Command::NextSlipNumber), Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(form->slipSheet()->numberField()->text(), QStringLiteral("000003"));
    }

    void searchBoxSteps()
    {
        auto form = startWindow();
        QVERIFY(form);
        form->openPanel()->show();
        HistoryPanel *panel = form->historyPanel();
        panel->searchEdit->setText(QStringLiteral("A商店"));
        // The search starts after the newest row, 2, and wraps to row 0. Return in the box then
        // steps to the next A商店, row 2.
        QTest::mouseClick(panel->searchButton, Qt::LeftButton);
        QCOMPARE(panel->historyList->currentIndex().row(), 0);
        QTest::keyClick(panel->searchEdit, Qt::Key_Return);
        QCOMPARE(panel->historyList->currentIndex().row(), 2);
        QVERIFY(m_prompt.messages.isEmpty());

        panel->searchEdit->setText(QStringLiteral("該当なし"));
        // A text found nowhere shows the search message once and leaves the current row at 2.
        QTest::mouseClick(panel->searchButton, Qt::LeftButton);
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].title, QStringLiteral("検索"));
        QCOMPARE(panel->historyList->currentIndex().row(), 2);
    }

    void numberKeys()
    {
        auto form = startWindow();
        QVERIFY(form);
        form->activateWindow();
        QLineEdit *customer = form->slipSheet()->partyField(3);
        QLineEdit *number = form->slipSheet()->numberField();
        customer->setFocus();
        customer->setText(QStringLiteral("A商店"));
        // The field and the editor are both given the customer, so the numbering sees A商店.
        form->editor().setPartyLine(3, QStringLiteral("A商店"));
        // F5 in the customer field numbers per customer. Shift+F5 numbers over all slips. F5 in
        // the number field gives the per-customer number again.
        QTest::keyClick(customer, Qt::Key_F5);
        QCOMPARE(number->text(), QStringLiteral("000003"));
        QTest::keyClick(customer, Qt::Key_F5, Qt::ShiftModifier);
        QCOMPARE(number->text(), QStringLiteral("000008"));
        QTest::keyClick(number, Qt::Key_F5);
        QCOMPARE(number->text(), QStringLiteral("000003"));
        form->editor().setSlipNumber(QString());
        // With the number cleared, a double-click on the number field fills in the next number.
        QTest::mouseDClick(number, Qt::LeftButton);
        QCOMPARE(number->text(), QStringLiteral("000003"));
    }

    void groupListsFillCustomer()
    {
        auto form = startWindow();
        QVERIFY(form);
        const QString folder = QDir::homePath() + QStringLiteral("/group");
        QDir().mkpath(folder);
        QVERIFY(WriteTextLines(folder + QStringLiteral("/■山田"),
                               {QStringLiteral("100-0001"), QStringLiteral("住所1"), QStringLiteral("住所2"),
                                QString(), QStringLiteral("山田太郎"), QString(),
                                QStringLiteral("03-1111-2222")}));
        QVERIFY(WriteTextLines(folder + QStringLiteral("/■鈴木"), {QStringLiteral("200-0002")}));
        GroupLists *groups = form->groupLists();
        groups->setGroupFolder(folder);
        QCOMPARE(groups->members(), (QStringList{QStringLiteral("■山田"), QStringLiteral("■鈴木")}));
        QVERIFY(groups->fillCustomer(groups->members().at(0)));
        QCOMPARE(form->slipSheet()->partyField(3)->text(), QStringLiteral("山田太郎"));
        QCOMPARE(form->slipSheet()->partyField(4)->text(), QStringLiteral("03-1111-2222"));
        groups->setOrder({QStringLiteral("■鈴木"), QStringLiteral("../■山田")});
        QCOMPARE(groups->entries(GroupPrintOrder::SentOrder), groups->sentOrder());
        QCOMPARE(groups->entries(GroupPrintOrder::FolderOrder), groups->members());
        // A run fills the customer without asking, even over unsaved changes.
        QVERIFY(groups->fillCustomer(groups->sentOrder().at(0)));
        QVERIFY(m_prompt.messages.isEmpty());
        // ■鈴木 has a single line, so only party field 0 changes.
        QCOMPARE(form->slipSheet()->partyField(0)->text(), QStringLiteral("200-0002"));
        QCOMPARE(form->slipSheet()->partyField(3)->text(),
                 QStringLiteral("山田太郎")); // a short record keeps the rest
        QVERIFY(!groups->fillCustomer(groups->sentOrder().at(1))); // refused: leads outside the folder
        QCOMPARE(form->slipSheet()->partyField(0)->text(), QStringLiteral("200-0002"));
    }

private:
    // Tests save, list and compare slip files through this folder, which lies under the data root.
    static QString slipFolder() { return SlipFolder(DataRoot()); }

    static void fileSlip(const QString &date, const QString &number, const QString &customer)
    {
        SlipDocument doc;
        doc.SlipDate = date;
        doc.SlipNumber = number;
        doc.Party[3] = customer;
        doc.Honorific = QStringLiteral("様");
        QVERIFY(SaveSlip(doc, slipFolder(), false).saved);
    }

    static void clickEntry(QListView *list, int row)
    {
        // The click lands at the centre of the row's rectangle inside the viewport, as a user's
        // click would.
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    std::unique_ptr<MainWindow> startWindow()
    {
        auto form = std::make_unique<MainWindow>();
        // A null return tells the caller's QVERIFY that start-up failed or that the list did not
        // finish within qWaitFor's default timeout.
        if (!form->startUp()) return nullptr;
        form->show();
        form->LayOutWindow();
        // The slip folder is read on a worker thread; the event loop hands the names to the list.
        if (!QTest::qWaitFor([&] { return !form->slipFiles()->history()->isListing(); })) return nullptr;
        return form;
    }

    ScriptedPrompt m_prompt;
    // The guard is made anew in init and released in cleanup, so the prompt is installed only
    // while a test runs.
    std::unique_ptr<PromptGuard> m_guard;
};

PELMO_TEST_MAIN(TestHistoryPanel)
#include "tst_historypanel.moc"
