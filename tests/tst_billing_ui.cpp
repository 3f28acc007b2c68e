// The billing windows as a user meets them: "計算" on a filed slip, the totals panel with its selection,
// "次へ" into the invoice window, and the invoice window's typing.
#include "BillingFixture.h"
#include "TestHome.h"

#include "app/billing/BillingCommands.h"
#include "app/shell/MainWindow.h"
#include "app/billing/InvoiceWindow.h"
#include "app/receipt/ReceiptWindow.h"
#include "app/printing/PrinterDialog.h"
#include "app/common/HoverMask.h"
#include "app/common/CommandButton.h"
#include "platform/Printers.h"
#include "platform/Shell.h"
#include "app/history/HistoryPanel.h"
#include "app/history/SlipFileActions.h"
#include "app/billing/TotalsPanel.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "storage/DataPaths.h"
#include "storage/SettingsFile.h"
#include "storage/SlipHistory.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestBillingUi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SetToday(QDate(2019, 11, 5));
        Printers::SetInstalledNamesForTesting(QStringList{Printers::PdfPrinterName()}, Printers::PdfPrinterName());
        const QString folder = DataRoot() + u"Pelmo_Data/ファイル_Data"_s;
        QVERIFY(QDir().mkpath(folder));
        const TotalsRow none{u"0"_s, u"0"_s, u"0"_s};
        auto write = [&](const QString &name, const QString &customer, const TotalsRow &standard, const TotalsRow &reduced) {
            SlipDocument d = BillingSlip(customer, u"2019/10/01"_s, name.mid(7, 6), standard, reduced);
            d.row(0) = {u"品"_s + name.left(6), u"1"_s, u"100"_s, u"100"_s, {}, 0};
            QVERIFY(WriteSlipTo(folder, name, d));
        };
        write(u"191001_000001_山田"_s, u"山田"_s, TotalsRow{u"1000"_s, u"100"_s, u"1100"_s}, none);
        write(u"191020_000002_山田商店"_s, u"山田商店"_s, TotalsRow{u"2000"_s, u"200"_s, u"2200"_s},
              TotalsRow{u"500"_s, u"40"_s, u"540"_s});
        write(u"191101_000003_田中"_s, u"田中"_s, TotalsRow{u"9000"_s, u"900"_s, u"9900"_s}, none);
        QVERIFY(WriteTextLines(folder + u"/191102_000004_山田"_s, {u"[Ver.20191001]"_s}));
        QVERIFY(WriteTextLines(folder + u"/古いデータ"_s, {u">x"_s}));

        m_guard = std::make_unique<PromptGuard>(&m_prompt);
        m_form = std::make_unique<MainWindow>();
        QVERIFY(m_form->startUp());
        m_form->show();
        m_form->LayOutWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    void cleanupTestCase()
    {
        m_form.reset();
        m_guard.reset();
        SetToday(QDate());
    }

    // "計算" on 山田: the 山田 slips (山田商店 included), all selected and summed; the short one is named.
    void totalsPanelFromHistory()
    {
        TotalsPanel &panel = *m_form->totalsPanel();
        SlipHistory &history = *m_form->slipFiles()->history();
        history.selectName(u"191001_000001_山田"_s);
        m_form->runCommand(Command::OpenTotals);
        QVERIFY(panel.isVisible());
        QCOMPARE(panel.captions[0]->text(), u"山田"_s);
        QCOMPARE(panel.customerSlipList->count(), 3);
        QCOMPARE(panel.selectedSlips().size(), 3);
        QCOMPARE(sumsOf(panel), (QStringList{u"3000"_s, u"300"_s, u"3300"_s, u"500"_s, u"40"_s, u"540"_s,
                                             u"3500"_s, u"340"_s, u"3840"_s}));
        QVERIFY(panel.skippedLabel->text().contains(u"191102_000004_山田"_s));

        // Ctrl-click takes one slip out of all three rows; nothing is read again.
        const int read = panel.cache().filesRead();
        QListWidget *list = panel.customerSlipList;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(list->item(1)).center());
        QCOMPARE(sumsOf(panel), (QStringList{u"1000"_s, u"100"_s, u"1100"_s, u"0"_s, u"0"_s, u"0"_s,
                                             u"1000"_s, u"100"_s, u"1100"_s}));
        QCOMPARE(panel.cache().filesRead(), read);
        // A plain click selects one, Shift-click extends, 全選択 selects all again.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
        QCOMPARE(panel.selectedSlips(), QStringList{u"191020_000002_山田商店"_s});
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, list->visualItemRect(list->item(0)).center());
        QCOMPARE(panel.selectedSlips().size(), 2);
        m_form->runCommand(Command::SelectAllSlips);
        QCOMPARE(panel.selectedSlips().size(), 3);

        // The owed amount is typed by the user (digit grouping goes as typed) and reset by 0に戻す.
        panel.owedAmountEdit->clear();
        QTest::keyClicks(panel.owedAmountEdit, u"7,000"_s);
        QCOMPARE(panel.owedAmountEdit->text(), u"7000"_s);
        m_form->runCommand(Command::ResetOwedAmount);
        QCOMPARE(panel.owedAmountEdit->text(), u"0"_s);
        QVERIFY(panel.grab().save(lookFolder() + u"/totals-panel.png"_s));
    }

    // Nothing selected in the history: "計算" asks for a selection. An empty totals list hands nothing over.
    void nothingToTotal()
    {
        m_form->totalsPanel()->hide();
        m_form->slipFiles()->history()->select(-1);
        m_prompt.messages.clear();
        m_form->runCommand(Command::OpenTotals);
        QVERIFY(!m_form->totalsPanel()->isVisible());
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].title, u"計算"_s);
        QCOMPARE(m_prompt.messages[0].text, u"ファイルを選択してください"_s);

        m_form->totalsPanel()->customerSlipList->clear();
        m_form->invoiceWindow()->amountEdits[1]->setText(u"123"_s);
        m_form->runCommand(Command::HandOverToInvoice);
        QCOMPARE(m_form->invoiceWindow()->amountEdits[1]->text(), u"123"_s);
        QVERIFY(!m_form->invoiceWindow()->isVisible());
    }

    void olderNameIsReported()
    {
        m_form->totalsPanel()->hide();
        m_form->slipFiles()->history()->selectName(u"古いデータ"_s);
        m_prompt.messages.clear();
        m_form->runCommand(Command::OpenTotals);
        QVERIFY(!m_form->totalsPanel()->isVisible());
        // The slip is opened first (this one reports its read error), then the panel refuses the name.
        QCOMPARE(m_prompt.messages.last().title, u"計算"_s);
        QCOMPARE(m_prompt.messages.last().text, u"以前のバージョンで作成されたデータからは計算できません"_s);
    }

    // "次へ": amounts, customer of the newest selected slip, issuer of the main window, grid and month.
    void handOverFillsInvoiceWindow()
    {
        m_form->slipFiles()->history()->selectName(u"191001_000001_山田"_s);
        m_form->runCommand(Command::OpenTotals);
        m_form->totalsPanel()->owedAmountEdit->setText(u"5000"_s);
        auto *billing = m_form->findChild<BillingCommands *>();
        QVERIFY(billing);
        billing->HandOverToInvoice(false);
        InvoiceWindow &f = *m_form->invoiceWindow();
        QVERIFY(!m_form->totalsPanel()->isVisible());
        // The newest selected slip cannot be read: the customer stays as it was, the grid stops before it
        // and the user is told.
        QCOMPARE(f.partyLineEdits[3]->text(), QString());
        QCOMPARE(f.detailTable->rowCount(), 2);
        QCOMPARE(f.detailTable->item(0, 2)->text(), u"品191001"_s);
        QVERIFY(m_prompt.messages.last().text.contains(u"191102_000004_山田"_s));

        m_form->runCommand(Command::OpenTotals);
        QListWidget *list = m_form->totalsPanel()->customerSlipList;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualItemRect(list->item(2)).center());
        m_form->totalsPanel()->owedAmountEdit->setText(u"5000"_s);
        m_form->editor().setPartyLine(8, u"発行元商会"_s);
        m_prompt.messages.clear();
        billing->HandOverToInvoice(false);
        QVERIFY(m_prompt.messages.isEmpty());
        QCOMPARE(f.amountEdits[0]->text(), u"5000"_s);
        QCOMPARE(f.amountEdits[1]->text(), u"3840"_s);
        QCOMPARE(f.amountEdits[2]->text(), u"340"_s);
        QCOMPARE(f.amountEdits[3]->text(), u"8840"_s);
        QCOMPARE(f.partyLineEdits[3]->text(), u"山田商店"_s);
        QCOMPARE(f.partyLineEdits[8]->text(), u"発行元商会"_s);
        QCOMPARE(f.closingMonthCombo->currentText(), u"11月"_s);
        QCOMPARE(f.grossFields[2]->text(), u"3840"_s);
        QCOMPARE(f.captions[10]->text(), u"※軽減税率(8%)適用商品"_s);
        QCOMPARE(f.detailTable->rowCount(), 2);
        QCOMPARE(f.detailTable->item(1, 2)->text(), u"品191020"_s);
        QCOMPARE(f.detailTable->item(1, 7)->text(), u"2740"_s);
        QCOMPARE(f.invoice().Details.size(), 2);

        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(f.grab().save(lookFolder() + u"/invoiceWindow.png"_s));
    }

    // Typing into the invoice: digit grouping is removed as typed, so "5,000" counts as 5000; the tax
    // changes nothing; Enter follows the window's order.
    void invoiceTyping()
    {
        InvoiceWindow &f = *m_form->invoiceWindow();
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.amountEdits[1]->setText(u"12000"_s);
        f.amountEdits[0]->setFocus();
        f.amountEdits[0]->selectAll();
        QTest::keyClicks(f.amountEdits[0], u"5,000"_s);
        QCOMPARE(f.amountEdits[0]->text(), u"5000"_s);
        QCOMPARE(f.amountEdits[3]->text(), u"17000"_s);
        f.amountEdits[2]->setText(u"960"_s);
        QCOMPARE(f.amountEdits[3]->text(), u"17000"_s);

        const QList<QWidget *> order{f.titleEdit, f.closingMonthCombo, f.partyLineEdits[0], f.partyLineEdits[1], f.partyLineEdits[2], f.partyLineEdits[3],
                                     f.honorificCombo, f.partyLineEdits[4], f.amountEdits[0], f.amountEdits[1], f.amountEdits[2], f.amountEdits[3],
                                     f.titleEdit};
        for (int k = 0; k + 1 < order.size(); ++k) {
            order[k]->setFocus();
            QVERIFY(order[k]->hasFocus());
            QTest::keyClick(order[k], Qt::Key_Return);
            QVERIFY2(order[k + 1]->hasFocus(), qPrintable(QString::number(k)));
        }
        f.partyLineEdits[9]->setFocus();
        QTest::keyClick(f.partyLineEdits[9], Qt::Key_Return);
        QVERIFY(f.amountEdits[0]->hasFocus());

        // The reduced-rate caption follows the month list and the year.
        SetToday(QDate(2019, 9, 15));
        f.closingMonthCombo->setCurrentIndex(8);
        f.RefreshReducedRateCaption();
        QCOMPARE(f.captions[10]->text(), QString());
        SetToday(QDate(2019, 11, 5));
        // Title and message go to the settings file with the window's other settings.
        f.titleEdit->setText(u"御請求書"_s);
        f.messageEdit->setPlainText(u"一行目\n二行目"_s);
        const SettingsFile settings = m_form->CollectSettings();
        QCOMPARE(settings.InvoiceTitle, u"御請求書"_s);
        QCOMPARE(settings.InvoiceMessage, u"一行目\r\n二行目"_s);
        f.titleEdit->setText(u"ご請求書"_s);
        f.close();
        QVERIFY(!f.isVisible());
        QCOMPARE(f.amountEdits[0]->text(), u"5000"_s); // closing only hides
    }

    // The invoice window's print and CSV images: the print dialog, then a PDF named after the invoice;
    // the CSV file on the desktop after the question. Both are opened.
    void invoiceImages()
    {
        InvoiceWindow &f = *m_form->invoiceWindow();
        f.closingMonthCombo->setCurrentIndex(10);
        f.show();
        RecordingShell shell;
        ShellGuard shellGuard(&shell);
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        const QString base = desktop + u"/191105 ご請求書 11月締分 山田商店"_s;

        // Each of the three images shows the window's one highlight over itself.
        for (Command command : {Command::PrintInvoice, Command::ExportInvoiceCsv, Command::MakeInvoiceReceipt}) {
            CommandButton *image = f.images().at(command);
            const QPointF at = image->rect().center();
            QMouseEvent move(QEvent::MouseMove, at, image->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(image, &move);
            QCOMPARE(f.hover()->currentArea, HoverArea::Toolbar);
            QVERIFY(f.hover()->mask(HoverArea::Toolbar)->isVisible());
            QCOMPARE(f.hover()->mask(HoverArea::Toolbar)->geometry(), image->geometry());
        }
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<PrinterDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QVERIFY(!dialog->copiesEdit->isEnabled()); // the copies box is disabled
            dialog->startCancelButtons[0]->click();
        });
        CommandButton *print = f.images().at(Command::PrintInvoice);
        QTest::mouseClick(print, Qt::LeftButton, Qt::NoModifier, print->rect().center());
        QVERIFY2(QFileInfo::exists(base + u".pdf"_s), qPrintable(base));
        QCOMPARE(shell.calls.size(), 1);

        m_prompt.answers = {PromptAnswer::Yes};
        CommandButton *csv = f.images().at(Command::ExportInvoiceCsv);
        QTest::mouseClick(csv, Qt::LeftButton, Qt::NoModifier, csv->rect().center());
        QVERIFY(QFileInfo::exists(base + u".csv"_s));
        QCOMPARE(shell.calls.size(), 2);
        QCOMPARE(shell.calls[1].target, base + u".csv"_s);
        f.hide();
    }

    // Image 26 of the invoice window: the receipt window opens with the invoice's parties, the gross total
    // of both rates (without the carried amount), "<month>締分" and the totals rows.
    void receiptFromInvoice()
    {
        InvoiceWindow &f = *m_form->invoiceWindow();
        bool checked = false;
        QTimer::singleShot(0, [&] {
            auto *receipt = qobject_cast<ReceiptWindow *>(QApplication::activeModalWidget());
            QVERIFY(receipt);
            QCOMPARE(receipt->partyLineEdits[3]->text(), f.partyLineEdits[3]->text());
            QCOMPARE(receipt->partyLineEdits[8]->text(), u"発行元商会"_s);
            QCOMPARE(receipt->amountEdit->text(), u"3,840"_s);
            QCOMPARE(receipt->provisoEdit->text(), f.closingMonthCombo->currentText() + u"締分"_s);
            QCOMPARE(receipt->grossFields[2]->text(), f.grossFields[2]->text());
            checked = true;
            receipt->close();
        });
        CommandButton *image = f.images().at(Command::MakeInvoiceReceipt);
        QTest::mouseClick(image, Qt::LeftButton, Qt::NoModifier, image->rect().center());
        QVERIFY(checked);
    }

private:
    // Screenshots for a look by eye: PELMO_SCREENSHOT_DIR names a folder, else the test's temporary home.
    static QString lookFolder()
    {
        const QString folder = qEnvironmentVariable("PELMO_SCREENSHOT_DIR", QDir::homePath());
        QDir().mkpath(folder);
        return folder;
    }

    static QStringList sumsOf(const TotalsPanel &panel)
    {
        QStringList out;
        for (std::size_t r = 0; r < 3; ++r)
            out << panel.baseFields[r]->text() << panel.taxFields[r]->text() << panel.grossFields[r]->text();
        return out;
    }

    ScriptedPrompt m_prompt;
    std::unique_ptr<PromptGuard> m_guard;
    std::unique_ptr<MainWindow> m_form;
};

PELMO_TEST_MAIN(TestBillingUi)
#include "tst_billing_ui.moc"
