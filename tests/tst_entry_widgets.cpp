// Typing a slip on the main window without the mouse: the Enter path, selection on focus, the arrow keys of
// the date and the slip number, F5 numbering, the date rewritten on leaving, the message field growing.
#include "TestHome.h"

#include "app/shell/MainWindow.h"
#include "app/common/CommandTable.h"
#include "app/receipt/ReceiptWindow.h"
#include "app/common/CommandButton.h"
#include "app/common/ScreenUnits.h"
#include "app/history/SlipFileActions.h"
#include "app/slip/SlipSheet.h"
#include "app/shell/ToolbarBand.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "platform/Shell.h"
#include "storage/DataPaths.h"
#include "storage/SlipFileName.h"
#include "storage/SlipHistory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDialog>
#include <QTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardPaths>

#include <memory>

namespace {

// A child of the widget counts too, so a field whose focus sits in an inner widget still matches.
bool hasFocus(QWidget *widget)
{
    QWidget *focused = QApplication::focusWidget();
    return focused && (focused == widget || widget->isAncestorOf(focused));
}

void pressEnter()
{
    // Return goes to whatever holds the focus, so each press continues from where the previous one
    // left it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Types a text as an input method commits it (Japanese text included).
void typeText(QWidget *widget, const QString &text)
{
    // No key events are sent, so the text arrives in one piece and key handlers such as the arrow
    // steps do not run.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

void focusField(QWidget *widget)
{
    // processEvents lets focus-in handling, such as selecting the text or growing the message,
    // finish before the test reads the result.
    widget->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

} // namespace

class TestEntryWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The program folder is made under the home directory and set before any window starts up;
        // today is pinned to 2024/05/01, the date that the double-click and the unreadable-date
        // case expect.
        const QString program = QDir::homePath() + QStringLiteral("/program");
        QDir().mkpath(program);
        dataPaths().ProgramFolder = program;
        SetToday(QDate(2024, 5, 1));
    }

    void init()
    {
        m_prompt.messages.clear();
        // The scripted prompt is installed before the window is built, so questions the window
        // asks go to m_prompt.
        m_guard = std::make_unique<PromptGuard>(&m_prompt);
        m_form = std::make_unique<MainWindow>();
        QVERIFY(m_form->startUp());
        m_form->show();
        m_form->activateWindow();
        // Key clicks go to the focus widget, which needs an active window, so the test waits for
        // activation.
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        m_sheet = m_form->slipSheet();
    }

    void cleanup()
    {
        // The window goes first, while the prompt guard is still installed.
        m_form.reset();
        m_guard.reset();
    }

    void enterWalksTheCustomerPath_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("half sheet") << int(RowLayout::HalfSheet7);
        QTest::newRow("full sheet") << int(RowLayout::FullSheet28);
        QTest::newRow("third sheet") << int(RowLayout::ThirdSheet7);
    }
    void enterWalksTheCustomerPath()
    {
        QFETCH(int, layout);
        m_form->editor().setLayout(static_cast<RowLayout>(layout));
        SlipSheet &s = *m_sheet;
        focusField(s.dateField());
        const QList<QWidget *> head{s.kindField(), s.numberField(), s.partyField(0), s.partyField(1), s.partyField(2), s.partyField(3),
                                    s.honorificField(), s.partyField(4)};
        for (QWidget *expected : head) {
            pressEnter();
            QVERIFY2(hasFocus(expected), qPrintable(expected->objectName()));
        }
        // Live rows: 28 on the full sheet, 7 on the half and third sheets.
        const int rows = layout == int(RowLayout::FullSheet28) ? 28 : 7;
        for (std::size_t i = 0; i < std::size_t(rows); ++i) {
            for (QWidget *expected : {static_cast<QWidget *>(s.rowField(RowField::ProductName, i)), static_cast<QWidget *>(s.rowField(RowField::Quantity, i)),
                                      static_cast<QWidget *>(s.rowField(RowField::UnitPrice, i)), static_cast<QWidget *>(s.rowField(RowField::Amount, i)),
                                      static_cast<QWidget *>(s.rowField(RowField::Remarks, i))}) {
                pressEnter();
                // The failure message names the row and the field the focus should have reached.
                QVERIFY2(hasFocus(expected), qPrintable(QStringLiteral("row %1 %2").arg(i).arg(expected->objectName())));
            }
        }
        // The last live row returns to the date, so the next slip can be typed in a loop.
        pressEnter();
        QVERIFY(hasFocus(s.dateField()));
    }

    void enterWalksTheIssuerPath()
    {
        SlipSheet &s = *m_sheet;
        focusField(s.partyField(5));
        for (std::size_t line = 6; line <= 9; ++line) {
            pressEnter();
            QVERIFY(hasFocus(s.partyField(line)));
        }
        pressEnter();
        QVERIFY(hasFocus(s.rowField(RowField::ProductName, 0)));
        // Totals have no Enter handling.
        focusField(s.totalsField(TotalsField::Gross, 2));
        pressEnter();
        // Enter on a total does nothing, so the focus stays where it was.
        QVERIFY(hasFocus(s.totalsField(TotalsField::Gross, 2)));
    }

    void focusSelectsTheWholeText()
    {
        SlipSheet &s = *m_sheet;
        m_form->editor().setPartyLine(1, QStringLiteral("東京都千代田区"));
        m_form->editor().setQuantity(3, QStringLiteral("12"));
        for (QLineEdit *edit : {s.partyField(1), s.rowField(RowField::Quantity, 3), s.dateField()}) {
            // The click lands near the left edge; QTRY retries until the selection has been made.
            QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(2, edit->height() / 2));
            QTRY_COMPARE(edit->selectedText(), edit->text());
            // A non-empty text keeps the comparison from passing with nothing selected in an empty
            // field.
            QVERIFY(!edit->text().isEmpty());
        }
    }

    void arrowsStepTheDate()
    {
        SlipSheet &s = *m_sheet;
        SlipEditor &e = m_form->editor();
        e.setSlipDate(QStringLiteral("2019/10/01"));
        e.setReducedRate(0, 1);
        focusField(s.dateField());
        // Up steps back a day to 2019/09/30, a one-rate date: row 0's box hides and its mark is
        // cleared; Down brings the box back unticked.
        QTest::keyClick(s.dateField(), Qt::Key_Up);
        QCOMPARE(s.dateField()->text(), QStringLiteral("2019/09/30"));
        QVERIFY(s.reducedRateBox(0)->isHidden());
        QCOMPARE(e.document().row(0).ReducedRate, 0);
        QTest::keyClick(s.dateField(), Qt::Key_Down);
        QCOMPARE(s.dateField()->text(), QStringLiteral("2019/10/01"));
        QVERIFY(!s.reducedRateBox(0)->isHidden());
        QVERIFY(!s.reducedRateBox(0)->isChecked());

        e.setSlipDate(QStringLiteral("2020/01/31"));
        // Ctrl+Down steps a month: 2020/01/31 ends on 2020/02/29.
        QTest::keyClick(s.dateField(), Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(s.dateField()->text(), QStringLiteral("2020/02/29"));
        // Shift+Up steps a month back from 2020/02/29 to 2020/01/29; the earlier 31st is not
        // remembered.
        QTest::keyClick(s.dateField(), Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(s.dateField()->text(), QStringLiteral("2020/01/29"));
    }

    // Typing over a two-rate date passes through texts that read as single-rate dates ("2", "20", …); the
    // marks and the totals keep their state until the date is settled.
    void typingADateKeepsTheMarks()
    {
        SlipSheet &s = *m_sheet;
        SlipEditor &e = m_form->editor();
        e.setSlipDate(QStringLiteral("2019/10/15"));
        e.setTaxMode(TaxMode::Exclusive);
        e.setQuantity(0, QStringLiteral("1"));
        e.setUnitPrice(0, QStringLiteral("1000"));
        // Ticking row 0 by mouse makes its ¥1,000 reduced: 8 % gives 80, and row 1 is still empty.
        QTest::mouseClick(s.reducedRateBox(0), Qt::LeftButton);
        QCOMPARE(e.document().row(0).ReducedRate, 1);
        QCOMPARE(e.document().totals(2).Tax, QStringLiteral("80"));

        focusField(s.dateField());
        s.dateField()->selectAll();
        // keyClicks types key by key, so the date passes through partial texts; the document
        // follows every key while the mark and the 80 stay.
        QTest::keyClicks(s.dateField(), QStringLiteral("2019/10/20"));
        QCOMPARE(e.document().SlipDate, QStringLiteral("2019/10/20"));
        QCOMPARE(e.document().row(0).ReducedRate, 1);
        QVERIFY(s.reducedRateBox(0)->isVisible());
        QVERIFY(s.reducedRateBox(0)->isChecked());
        QCOMPARE(e.document().totals(2).Tax, QStringLiteral("80"));
        // Enter settles 2019/10/20, still a two-rate date, so nothing is cleared.
        pressEnter();
        QCOMPARE(e.document().row(0).ReducedRate, 1);
        QCOMPARE(e.document().totals(2).Tax, QStringLiteral("80"));

        // A settled single-rate date still clears the marks, once.
        focusField(s.dateField());
        s.dateField()->selectAll();
        QTest::keyClicks(s.dateField(), QStringLiteral("2019/09/30"));
        QCOMPARE(e.document().row(0).ReducedRate, 1);
        // Only Enter, settling 2019/09/30, clears the mark and hides the box.
        pressEnter();
        QCOMPARE(e.document().row(0).ReducedRate, 0);
        QVERIFY(s.reducedRateBox(0)->isHidden());
    }

    // A date typed in full-width (the input method's full-width mode) and saved before leaving the field is
    // a date of its regime: the marks and the reduced-rate tax stay, in the window and in the filed slip.
    void fullWidthDateIsADate()
    {
        SlipSheet &s = *m_sheet;
        SlipEditor &e = m_form->editor();
        fillTwoRateSlip();
        focusField(s.dateField());
        s.dateField()->selectAll();
        // The date is committed in one piece, and the field is not left before the save.
        typeText(s.dateField(), QStringLiteral("２０２４／０７／０１"));
        m_prompt.answers = {PromptAnswer::Yes};
        QTest::mouseClick(m_form->commands().button(Command::SaveSlip), Qt::LeftButton);
        // 240701 in the expected name shows that the full-width text was read as 2024/07/01.
        const QString name = QStringLiteral("240701_000001_山田商店");
        QVERIFY(QFile::exists(SlipFilePath(SlipFolder(DataRoot()), name)));
        // The saved text stays full-width; saving does not rewrite it.
        QCOMPARE(e.document().SlipDate, QStringLiteral("２０２４／０７／０１"));
        QVERIFY(e.twoRatesShown());
        QCOMPARE(e.document().row(0).ReducedRate, 1);
        // Two rates in 2024: 80 on the reduced row plus 100 on the standard row gives 180.
        QCOMPARE(e.document().totals(2).Tax, QStringLiteral("180"));

        // Opened again from its file: still two rates.
        m_form->runCommand(Command::NewSlip);
        // The history list must find the saved name before the chosen slip can be opened.
        QVERIFY(m_form->slipFiles()->history()->selectName(name));
        m_form->runCommand(Command::OpenChosenSlip);
        QCOMPARE(e.document().SlipDate, QStringLiteral("２０２４／０７／０１"));
        QVERIFY(e.twoRatesShown());
        QVERIFY(s.reducedRateBox(0)->isChecked());
        // Totals index 0 holds the standard-rate tax and index 1 the reduced, which sum to the 180
        // of index 2.
        QCOMPARE(e.document().totals(0).Tax, QStringLiteral("100"));
        QCOMPARE(e.document().totals(1).Tax, QStringLiteral("80"));
        QVERIFY(QFile::remove(SlipFilePath(SlipFolder(DataRoot()), name))); // the later tests number afresh
    }

    // A date typed but not left is settled by the command that uses it, exactly as leaving the field
    // would: the file written right away is the one written after Enter.
    void typedDateSettledBeforeExport_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("fileName");
        // Both names carry 190930, the date as settled, with spaces where saved slip files use
        // underscores.
        QTest::newRow("CSV") << Command::ExportCsv << QStringLiteral("190930 000001 山田商店.csv");
        QTest::newRow("text") << Command::ExportText << QStringLiteral("190930 000001 山田商店.txt");
    }
    void typedDateSettledBeforeExport()
    {
        QFETCH(Command, command);
        QFETCH(QString, fileName);
        RecordingShell shell;
        // While the guard lives, shell calls go to the recording shell.
        ShellGuard shellGuard(&shell);
        SlipSheet &s = *m_sheet;
        SlipEditor &e = m_form->editor();
        fillTwoRateSlip();
        QCOMPARE(e.document().totals(2).Tax, QStringLiteral("180"));
        focusField(s.dateField());
        s.dateField()->selectAll();
        QTest::keyClicks(s.dateField(), QStringLiteral("2019/09/30"));
        // The date field still has the focus, so nothing has settled the date before the command.
        QVERIFY(hasFocus(s.dateField()));
        const QString path = QDir(desktop()).filePath(fileName);
        // Removing any earlier file makes the bytes read below come from this export.
        QFile::remove(path);
        m_prompt.answers = {PromptAnswer::Yes};
        QTest::mouseClick(m_form->commands().button(command), Qt::LeftButton);
        // One rate before 2019/10/01: 8 % on both rows, the mark cleared.
        QCOMPARE(e.document().row(0).ReducedRate, 0);
        // Both rows of ¥1,000 at 8 %: 80 + 80 = 160.
        QCOMPARE(e.document().totals(2).Tax, QStringLiteral("160"));
        const QByteArray written = fileBytes(path);
        QVERIFY(!written.isEmpty());

        focusField(s.dateField());
        // Enter now settles the date the usual way before the same export runs again.
        pressEnter();
        QFile::remove(path);
        m_prompt.answers = {PromptAnswer::Yes};
        QTest::mouseClick(m_form->commands().button(command), Qt::LeftButton);
        // Equal bytes mean the export that settled the date itself wrote what the export after
        // Enter writes.
        QCOMPARE(written, fileBytes(path));
    }

    void typedDateSettledBeforeReceipt()
    {
        SlipSheet &s = *m_sheet;
        SlipEditor &e = m_form->editor();
        fillTwoRateSlip();
        focusField(s.dateField());
        s.dateField()->selectAll();
        QTest::keyClicks(s.dateField(), QStringLiteral("2019/09/30"));
        QString tax;
        // The callback reads the receipt's third tax field and closes the window it is handed.
        whenModal([&](QWidget *receipt) {
            tax = m_form->receiptWindow()->taxFields[2]->text();
            receipt->close();
        });
        m_form->runCommand(Command::MakeReceipt);
        QCOMPARE(e.document().row(0).ReducedRate, 0);
        QCOMPARE(tax, e.document().totals(2).Tax);
        // 160 is the one-rate tax: the date was settled before the receipt took its figures.
        QCOMPARE(tax, QStringLiteral("160"));
    }

    void leavingTheDateRewritesIt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("unpadded") << QStringLiteral("2019/10/1") << QStringLiteral("2019/10/01");
        // Era forms are read as western dates: R1/10/1 becomes 2019/10/01.
        QTest::newRow("era letter") << QStringLiteral("R1/10/1") << QStringLiteral("2019/10/01");
        QTest::newRow("era name") << QStringLiteral("平成31年4月30日") << QStringLiteral("2019/04/30");
        // Text that is not a date becomes today, pinned to 2024/05/01 in initTestCase.
        QTest::newRow("not a date") << QStringLiteral("あした") << QStringLiteral("2024/05/01");
    }
    void leavingTheDateRewritesIt()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        SlipSheet &s = *m_sheet;
        focusField(s.dateField());
        s.dateField()->selectAll();
        typeText(s.dateField(), typed);
        QCOMPARE(m_form->editor().document().SlipDate, typed);
        pressEnter();
        // Enter both rewrites the date and moves on to the slip kind.
        QVERIFY(hasFocus(s.kindField()));
        QCOMPARE(s.dateField()->text(), shown);
        QCOMPARE(m_form->editor().document().SlipDate, shown);
        // Padded yyyy/mm/dd texts sort as dates, so comparing strings tells whether the rewritten
        // date has two rates.
        QCOMPARE(m_form->editor().twoRatesShown(), shown >= QStringLiteral("2019/10/01"));
    }

    void doubleClickSetsToday()
    {
        SlipSheet &s = *m_sheet;
        m_form->editor().setSlipDate(QStringLiteral("2019/10/01"));
        QTest::mouseDClick(s.dateField(), Qt::LeftButton);
        // A double-click replaces the date with today, 2024/05/01.
        QCOMPARE(s.dateField()->text(), QStringLiteral("2024/05/01"));
    }

    void arrowsStepTheSlipNumber()
    {
        SlipSheet &s = *m_sheet;
        m_form->editor().setSlipNumber(QStringLiteral("000001"));
        focusField(s.numberField());
        // Up from 000001 reaches 000000 and stops there; Down from 999999 wraps to 000000 and goes
        // on to 000001.
        QTest::keyClick(s.numberField(), Qt::Key_Up);
        QCOMPARE(s.numberField()->text(), QStringLiteral("000000"));
        QTest::keyClick(s.numberField(), Qt::Key_Up);
        QCOMPARE(s.numberField()->text(), QStringLiteral("000000"));
        m_form->editor().setSlipNumber(QStringLiteral("999999"));
        QTest::keyClick(s.numberField(), Qt::Key_Down);
        QCOMPARE(s.numberField()->text(), QStringLiteral("000000"));
        QTest::keyClick(s.numberField(), Qt::Key_Down);
        QCOMPARE(s.numberField()->text(), QStringLiteral("000001"));
    }

    void f5DrawsTheNextNumber()
    {
        const QString folder = SlipFolder(DataRoot());
        QVERIFY(QDir().mkpath(folder));
        for (const char *name : {"240401_000005_山田商店", "240402_000009_佐藤商会", "240403_000002_佐藤商会"}) {
            // The files are left empty: the numbers expected below come from their names alone.
            QFile file(folder + QLatin1Char('/') + QString::fromUtf8(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Copied in after start-up: numbering reads what is on disk, with no restart.
        SlipSheet &s = *m_sheet;
        m_form->editor().setPartyLine(3, QStringLiteral("山田商店"));
        focusField(s.partyField(3));
        QTest::keyClick(s.partyField(3), Qt::Key_F5);
        // F5 continues the customer's sequence: 山田商店's only slip is 000005, so 000006.
        QCOMPARE(s.numberField()->text(), QStringLiteral("000006"));
        QTest::keyClick(s.partyField(3), Qt::Key_F5, Qt::ShiftModifier);
        // Shift+F5 ignores the customer: the highest number on disk, 000009, plus one gives
        // 000010.
        QCOMPARE(s.numberField()->text(), QStringLiteral("000010"));

        // The customer's own sequence continues from its newest slip; a double-click on the number too.
        m_form->editor().setPartyLine(3, QStringLiteral("佐藤商会"));
        QTest::mouseDClick(s.numberField(), Qt::LeftButton);
        // 佐藤商会's newest slip, of 240403, carries 000002, so 000003 follows even though its 000009
        // is higher.
        QCOMPARE(s.numberField()->text(), QStringLiteral("000003"));
        focusField(s.numberField());
        QTest::keyClick(s.numberField(), Qt::Key_F5, Qt::ShiftModifier);
        QCOMPARE(s.numberField()->text(), QStringLiteral("000010"));
        // A new customer starts at 000001.
        m_form->editor().setPartyLine(3, QStringLiteral("新規"));
        QTest::keyClick(s.numberField(), Qt::Key_F5);
        QCOMPARE(s.numberField()->text(), QStringLiteral("000001"));
        // A slip deleted by another program no longer counts.
        QVERIFY(QFile::remove(folder + QStringLiteral("/240402_000009_佐藤商会")));
        QTest::keyClick(s.numberField(), Qt::Key_F5, Qt::ShiftModifier);
        // With 000009 gone, the highest number left is 000005, so Shift+F5 gives 000006.
        QCOMPARE(s.numberField()->text(), QStringLiteral("000006"));
    }

    void messageGrowsWhileFocused()
    {
        SlipSheet &s = *m_sheet;
        focusField(s.dateField());
        const QRect resting = s.messageField()->geometry();
        focusField(s.messageField());
        // While focused, the message grows 7 mm upward: its top moves up and its height grows by
        // the same amount, so the bottom stays put.
        QCOMPARE(s.messageField()->y(), resting.y() - Mm(7.0));
        QCOMPARE(s.messageField()->height(), resting.height() + Mm(7.0));
        QTest::keyClicks(s.messageField(), QStringLiteral("a"));
        QTest::keyClick(s.messageField(), Qt::Key_Return);
        QTest::keyClicks(s.messageField(), QStringLiteral("b"));
        QCOMPARE(m_form->editor().document().Message, QStringLiteral("a\r\nb")); // Enter makes a line break
        focusField(s.dateField());
        QCOMPARE(s.messageField()->y(), resting.y());
        // Leaving the field puts the top back and sets the height to 4.763 mm.
        QCOMPARE(s.messageField()->height(), Mm(4.763));
    }

    // A dialog opening while the message has the focus: the message shrinks back over its own place and
    // grows again when the dialog is gone, with or without a window manager moving the focus.
    void messageShrinksWhileADialogIsOpen()
    {
        SlipSheet &s = *m_sheet;
        focusField(s.dateField());
        const QRect resting = s.messageField()->geometry();
        focusField(s.messageField());
        QVERIFY(s.messageField()->height() > resting.height());
        QRect duringDialog;
        QDialog dialog(m_form.get());
        // The timer fires inside the dialog's event loop, records the message's geometry while the
        // dialog is up, and accepts the dialog so exec returns.
        QTimer::singleShot(50, &dialog, [&] {
            duringDialog = s.messageField()->geometry();
            dialog.accept();
        });
        dialog.exec();
        QCOMPARE(duringDialog, resting);
        // QTRY retries until the message has grown back.
        QTRY_VERIFY(s.messageField()->height() > resting.height());
        // A screenshot of a dialog over the message is saved only when PELMO_SCREENSHOT_DIR is
        // set.
        if (qEnvironmentVariableIsSet("PELMO_SCREENSHOT_DIR")) {
            QDialog shown(m_form.get());
            QTimer::singleShot(300, &shown, [&] {
                m_form->grab().save(qEnvironmentVariable("PELMO_SCREENSHOT_DIR") + QStringLiteral("/message-dialog.png"));
                shown.accept();
            });
            shown.exec();
        }
    }

    void amountKeyReleaseRecalculates()
    {
        SlipSheet &s = *m_sheet;
        m_form->editor().setSlipDate(QStringLiteral("2024/05/01"));
        m_form->editor().setTaxMode(TaxMode::Inclusive);
        focusField(s.rowField(RowField::Amount, 0));
        QTest::keyClicks(s.rowField(RowField::Amount, 0), QStringLiteral("1,100"));
        // The comma does not stay in the field: it shows 1100.
        QCOMPARE(s.rowField(RowField::Amount, 0)->text(), QStringLiteral("1100"));
        // With tax included at 10 %, 1,100 splits into a 1,000 base and 100 tax, recalculated as
        // the keys are typed.
        QCOMPARE(s.totalsField(TotalsField::Base, 2)->text(), QStringLiteral("1000"));
        QCOMPARE(s.totalsField(TotalsField::Tax, 2)->text(), QStringLiteral("100"));
        // Set by the program, the amount does not recalculate until the next trigger.
        m_form->editor().setAmount(0, QStringLiteral("2200"));
        QCOMPARE(s.totalsField(TotalsField::Base, 2)->text(), QStringLiteral("1000"));
    }

    // Typing limits limit typing only: a longer amount computed by the program is shown whole, and the field
    // takes no further characters until the user has shortened it.
    void typingLimitsLeaveProgramTextWhole()
    {
        SlipSheet &s = *m_sheet;
        QLineEdit *amount = s.rowField(RowField::Amount, 1);
        focusField(s.rowField(RowField::Quantity, 1));
        QTest::keyClicks(s.rowField(RowField::Quantity, 1), QStringLiteral("1234567"));
        focusField(s.rowField(RowField::UnitPrice, 1));
        QTest::keyClicks(s.rowField(RowField::UnitPrice, 1), QStringLiteral("123456789"));
        const QString computed = m_form->editor().document().row(1).Amount; // 152415765279683, 15 digits
        // 1234567 × 123456789 fills 15 characters, more than typing is allowed to put in.
        QCOMPARE(computed.size(), 15);
        QCOMPARE(amount->text(), computed);

        focusField(amount);
        amount->end(false);
        QTest::keyClicks(amount, QStringLiteral("9"));
        // At 15 characters the typed 9 is refused.
        QCOMPARE(amount->text(), computed);
        QTest::keyClick(amount, Qt::Key_Backspace);
        QTest::keyClick(amount, Qt::Key_Backspace);
        QTest::keyClicks(amount, QStringLiteral("12"));
        // Typing stops at 14 characters: after two Backspaces 13 remain, so the 1 fits and the 2
        // is refused.
        QCOMPARE(amount->text(), computed.left(13) + QStringLiteral("1"));
        // The editor holds the field's text, typed digits included.
        QCOMPARE(m_form->editor().document().row(1).Amount, amount->text());
    }

    void layoutButtonScrollsToTheTop()
    {
        // The window is made 6300 twips high so the full sheet may need scrolling; without a
        // scroll range of at least 5 the test skips.
        m_form->resize(m_form->width(), TwipsToPx(6300));
        m_form->editor().setLayout(RowLayout::FullSheet28);
        m_form->LayOutWindow();
        QScrollBar *bar = m_form->sheetScrollBar();
        if (bar->maximum() < 5)
            QSKIP("the window shows the whole sheet; nothing to scroll");
        bar->setValue(5);
        // Focus alone, with no click, scrolls the sheet back to the top.
        focusField(m_form->toolbar()->rowLayoutButtons[1]);
        QCOMPARE(bar->value(), 0);
    }

private:
    // A slip of 2019/10/15, tax added: row 0 ¥1,000 at the reduced rate, row 1 ¥1,000 at the standard rate.
    void fillTwoRateSlip()
    {
        SlipEditor &e = m_form->editor();
        e.setSlipDate(QStringLiteral("2019/10/15"));
        e.setSlipNumber(QStringLiteral("000001"));
        e.setPartyLine(PartyBlock::CustomerName, QStringLiteral("山田商店"));
        e.setTaxMode(TaxMode::Exclusive);
        for (int row = 0; row < 2; ++row) {
            e.setProductName(row, QStringLiteral("品%1").arg(row));
            e.setQuantity(row, QStringLiteral("1"));
            e.setUnitPrice(row, QStringLiteral("1000"));
        }
        // Row 0 is marked reduced by clicking its box, as a user would.
        QTest::mouseClick(m_sheet->reducedRateBox(0), Qt::LeftButton);
        QCOMPARE(e.document().row(0).ReducedRate, 1);
    }

    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty bytes, so a missing export fails the isEmpty
        // check.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Exports are looked for on the desktop.
    static QString desktop() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }


    ScriptedPrompt m_prompt;
    std::unique_ptr<PromptGuard> m_guard;
    std::unique_ptr<MainWindow> m_form;
    // Points into the window held by m_form, so it is valid only between init and cleanup.
    SlipSheet *m_sheet = nullptr;
};

PELMO_TEST_MAIN(TestEntryWidgets)
#include "tst_entry_widgets.moc"
