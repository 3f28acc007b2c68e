// The receipt window, the slip's export images and the issuer record panel, driven through the main window.
#include "TestHome.h"

#include "app/shell/MainWindow.h"
#include "settings/SettingsModel.h"
#include "app/receipt/ReceiptWindow.h"
#include "app/common/HoverMask.h"
#include "app/printing/PrinterDialog.h"
#include "app/common/CommandButton.h"
#include "app/parties/PartyPanel.h"
#include "app/receipt/ReceiptCommands.h"
#include "app/printing/SealBox.h"
#include "app/settings/SettingsPanel.h"
#include "app/printing/SlipPrintCommands.h"
#include "app/slip/SlipSheet.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "parties/IssuerRecords.h"
#include "platform/Printers.h"
#include "platform/Shell.h"
#include "receipt/ReceiptSettings.h"
#include "storage/DataPaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Folder where the export, print and receipt tests expect the program to write its files, as
// QStandardPaths reports it for the current user.
QString desktop()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

// Saves a picture of a widget for a look at it (in the build folder).
void snapshot(QWidget *widget, const QString &name)
{
    // PELMO_BUILD_DIR is a string literal pasted before the name, so the picture is saved as
    // name.png in that folder. A failed save is ignored and never fails the test.
    widget->grab().save(QStringLiteral(PELMO_BUILD_DIR "/") + name + QStringLiteral(".png"));
}

} // namespace

// Each slot builds its own MainWindow through startWindow, so no window state carries from one
// test to the next. The receipt settings file and the fixed date are set once in initTestCase and
// shared by all slots.
class TestReceiptWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every slot. The settings written here are the start-up values that
    // handOverFromSlip reads and that settingsWrittenWhileShown restores.
    void initTestCase()
    {
        dataPaths().ProgramFolder = QDir::homePath() + QStringLiteral("/program");
        QDir().mkpath(dataPaths().ProgramFolder);
        // Fixing today's date makes the proviso and the receipt date read 2024/05/01, and makes
        // export names start with 240501.
        SetToday(QDate(2024, 5, 1));
        // The PDF printer is the only installed printer and also the default, so printing goes to
        // a file and never to a device.
        Printers::SetInstalledNamesForTesting(QStringList{Printers::PdfPrinterName()}, Printers::PdfPrinterName());
        QDir().mkpath(AppDataDir());
        // Prefix, suffix and reduced printing off. settingsWrittenWhileShown must end with exactly
        // this triple in the file, or later slots start from other values.
        QVERIFY(WriteReceiptSettings(ReceiptSettingsPath(AppDataDir()), {QStringLiteral("金"), QStringLiteral("也"), false}));
    }

    // Each slot gets an empty scripted prompt. The guard makes m_prompt the program's prompt until
    // cleanup resets it, so recorded messages and queued answers never leak between slots.
    void init()
    {
        m_guard = std::make_unique<PromptGuard>(&m_prompt);
        m_prompt.messages.clear();
        m_prompt.answers.clear();
    }
    void cleanup() { m_guard.reset(); }

    // Image 26 fills the receipt from the slip; the close box hides it; the fields stay.
    void handOverFromSlip()
    {
        auto form = startWindow();
        QVERIFY(form);
        fillSlip(*form);
        // Index 3 of the proviso choice is expected to give the slip number and the date, as the
        // modal check on the proviso shows.
        form->settingsPanel()->provisoChoice()->setCurrentIndex(3);
        // The colours are set in two steps. First the rule colour becomes white and the text
        // colour is kept. Then the white-rule text colour becomes green (0x00FF00), which the
        // receipt must take as its own colour and use for its captions.
        form->settings().setRuleColours(0xFFFFFF, form->settings().whiteRuleTextColour());
        form->settings().setRuleColours(form->settings().ruleColour(), 0x00FF00);
        ReceiptWindow *receipt = form->receiptWindow();
        QCOMPARE(receipt->amountPrefixCombo->currentText(), QStringLiteral("金")); // read at start-up
        bool checked = false;
        // The callback runs while MakeReceipt shows the receipt modally. runCommand returns only
        // after close(), so checked being true proves the checks inside ran.
        whenModal([&](QWidget *w) {
            QCOMPARE(w, receipt);
            QCOMPARE(receipt->partyLineEdits[3]->text(), QStringLiteral("山田商店"));
            QCOMPARE(receipt->honorificCombo->currentText(), QStringLiteral("御中"));
            // 10 at 150 gives 1,500. Exclusive tax at 10% adds 150, so the amount is 1,650.
            QCOMPARE(receipt->amountEdit->text(), QStringLiteral("1,650"));
            QCOMPARE(receipt->provisoEdit->text(), QStringLiteral("000123 2024/05/01"));
            QCOMPARE(receipt->dateEdit->text(), QStringLiteral("2024/05/01"));
            QCOMPARE(receipt->grossFields[2]->text(), form->editor().document().totals(2).Gross);
            QCOMPARE(receipt->receiptColour(), 0x00FF00u);
            QCOMPARE(receipt->captions[1]->palette().color(QPalette::WindowText), QColor(0, 255, 0));
            QCOMPARE(receipt->captions[14]->text(), QStringLiteral("10%対象"));
            snapshot(receipt, QStringLiteral("receiptWindow"));
            checked = true;
            receipt->close();
        });
        form->runCommand(Command::MakeReceipt);
        QVERIFY(checked);
        // Closing only hides the window. The same object keeps what was filled in, which the next
        // check reads.
        QVERIFY(receipt->isHidden());
        QCOMPARE(receipt->partyLineEdits[3]->text(), QStringLiteral("山田商店"));
    }

    // Return moves focus along the receipt's field order. Each pair is a start field and the field
    // where Return must land, including the wrap from the last party line back to the first.
    void keyboard()
    {
        auto form = startWindow();
        QVERIFY(form);
        ReceiptWindow *receipt = form->receiptWindow();
        receipt->show();
        receipt->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(receipt));
        const std::vector<std::pair<QWidget *, QWidget *>> order{
            {receipt->partyLineEdits[0], receipt->partyLineEdits[1]}, {receipt->partyLineEdits[3], receipt->honorificCombo},
            {receipt->honorificCombo, receipt->partyLineEdits[4]}, {receipt->partyLineEdits[4], receipt->dateEdit},
            {receipt->dateEdit, receipt->amountPrefixCombo}, {receipt->amountPrefixCombo, receipt->amountEdit},
            {receipt->amountEdit, receipt->amountSuffixCombo}, {receipt->amountSuffixCombo, receipt->provisoEdit},
            {receipt->provisoEdit, receipt->partyLineEdits[5]}, {receipt->partyLineEdits[9], receipt->partyLineEdits[0]}};
        for (const auto &[from, to] : order) {
            from->setFocus();
            QTest::keyClick(from, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), to);
        }
        // A pasted line break goes at once; a focused field has its whole text selected.
        receipt->provisoEdit->setText(QStringLiteral("お品代\r\nとして\r"));
        QCOMPARE(receipt->provisoEdit->text(), QStringLiteral("お品代として"));
        receipt->partyLineEdits[5]->setFocus();
        // Focus goes to another field first, so that moving into the proviso is a real focus-in.
        // QTRY waits because the selection may only be set once the event loop runs.
        receipt->provisoEdit->setFocus();
        QTRY_COMPARE(receipt->provisoEdit->selectedText(), QStringLiteral("お品代として"));

        // The pointer over the print image shows its mask; over the receipt's panel it goes.
        QMouseEvent over(QEvent::MouseMove, QPointF(5, 5), receipt->printButton->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(receipt->printButton, &over);
        QVERIFY(receipt->hover->mask(HoverArea::Toolbar)->isVisible());
        // The toolbar mask lies exactly over the print button's geometry.
        QCOMPARE(receipt->hover->mask(HoverArea::Toolbar)->geometry(), receipt->printButton->geometry());
        QMouseEvent away(QEvent::MouseMove, QPointF(5, 5), receipt->panelBackdrops[0]->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(receipt->panelBackdrops[0], &away);
        QVERIFY(!receipt->hover->mask(HoverArea::Toolbar)->isVisible());
        receipt->hide();
    }

    // The settings file is written only while the window is shown.
    void settingsWrittenWhileShown()
    {
        // While the window is hidden an edit leaves the file alone. Once the window is shown, each
        // edit and each click on the reduced-print box writes the file at once, which is why the
        // file is read right after each action.
        auto form = startWindow();
        QVERIFY(form);
        ReceiptWindow *receipt = form->receiptWindow();
        const QString path = ReceiptSettingsPath(AppDataDir());
        receipt->amountSuffixCombo->setEditText(QStringLiteral("※"));
        QCOMPARE(readSettings(path).Suffix, QStringLiteral("也"));
        receipt->show();
        receipt->amountSuffixCombo->setEditText(QStringLiteral("-"));
        QTest::mouseClick(receipt->reducedPrintBox, Qt::LeftButton);
        const ReceiptSettings written = readSettings(path);
        QCOMPARE(written.Suffix, QStringLiteral("-"));
        QVERIFY(written.Reduced);
        // The second click and the restored suffix return the file to the triple written in
        // initTestCase.
        QTest::mouseClick(receipt->reducedPrintBox, Qt::LeftButton);
        receipt->amountSuffixCombo->setEditText(QStringLiteral("也"));
        receipt->hide();
        QCOMPARE(readSettings(path), (ReceiptSettings{QStringLiteral("金"), QStringLiteral("也"), false}));
    }

    // The print image: the print dialog, then the PDF printer writes the receipt named after it.
    void printFromReceiptWindow()
    {
        // RecordingShell notes each request to open a file instead of opening it. Exactly one
        // request, for the PDF, is expected.
        RecordingShell shell;
        ShellGuard shellGuard(&shell);
        auto form = startWindow();
        QVERIFY(form);
        fillSlip(*form);
        // The expected PDF name joins a fixed title with the customer name from fillSlip, on the
        // desktop.
        const QString pdf = QDir(desktop()).filePath(QStringLiteral("領収証_山田商店.pdf"));
        bool printed = false;
        // Two modal loops are nested. The outer callback runs inside the receipt's loop and the
        // inner one inside the printer dialog's loop, where the first start button is clicked to
        // print. The file is checked as soon as the click returns.
        whenModal([&](QWidget *w) {
            auto *receipt = static_cast<ReceiptWindow *>(w);
            whenModal([](QWidget *dialog) { static_cast<PrinterDialog *>(dialog)->startCancelButtons[0]->click(); });
            QTest::mouseClick(receipt->printButton, Qt::LeftButton);
            printed = QFileInfo::exists(pdf);
            receipt->close();
        });
        form->runCommand(Command::MakeReceipt);
        QVERIFY(printed);
        QCOMPARE(shell.calls.size(), 1);
        QCOMPARE(shell.calls[0].target, pdf);
        QProcess process;
        // pdftotext given - as output prints the PDF's text to standard output, waiting up to 30
        // s. The prefix, amount and suffix must appear joined as 金1,650也.
        process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        process.waitForFinished(30000);
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("金1,650也")), qPrintable(text));
    }

    // Two Yes answers are queued, one for each export's question. The message titles show which
    // question came from which command.
    void exportImages()
    {
        RecordingShell shell;
        ShellGuard shellGuard(&shell);
        auto form = startWindow();
        QVERIFY(form);
        fillSlip(*form);
        m_prompt.answers = {PromptAnswer::Yes, PromptAnswer::Yes};
        form->runCommand(Command::ExportText);
        form->runCommand(Command::ExportCsv);
        QCOMPARE(m_prompt.messages.size(), 2);
        QCOMPARE(m_prompt.messages[0].title, QStringLiteral("テキスト出力"));
        QCOMPARE(m_prompt.messages[1].title, QStringLiteral("CSV出力"));
        // The export names join the fixed date 240501, the slip number and the customer name. The
        // first shell request is the text file, and the CSV is checked only by its existence.
        const QString txt = QDir(desktop()).filePath(QStringLiteral("240501 000123 山田商店.txt"));
        QCOMPARE(shell.calls.size(), 2);
        QCOMPARE(shell.calls[0].target, txt);
        QVERIFY(QFileInfo::exists(QDir(desktop()).filePath(QStringLiteral("240501 000123 山田商店.csv"))));
        // The exclusive tax mode set by fillSlip shows in caption 13 of the slip sheet.
        QCOMPARE(form->slipSheet()->caption(13)->text(), QStringLiteral("外税表示です"));
    }

    // Without the address companion the panel still saves (creating the folder), recalls and deletes.
    void issuerRecordPanel()
    {
        auto form = startWindow();
        QVERIFY(form);
        SlipEditor &editor = form->editor();
        editor.setPartyLine(5, QStringLiteral("〒530-0001"));
        // The name line has a space on each side. The panel's name edit shows it trimmed, while
        // the seal is looked up and the line recalled with the spaces kept.
        editor.setPartyLine(8, QStringLiteral(" Qavo商会 "));
        const QString folder = IssuerRecordFolder(DataRoot());
        // The record folder must not exist yet, so the save below is what creates it.
        QVERIFY(!QFileInfo::exists(folder));
        PartyPanel *panel = form->partyPanel();

        // Record button 0 opens the panel for saving and button 1 for recalling, as the action
        // button's text shows.
        form->slipSheet()->recordButton(0)->click();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->actionButtons[0]->text(), QStringLiteral("保存"));
        QCOMPARE(panel->recordNameEdit->text(), QStringLiteral("Qavo商会"));
        QCOMPARE(panel->folderLabel->toolTip(), folder);
        QVERIFY(panel->folderLabel->text().endsWith(QStringLiteral("Pelmo_納品元")));
        QCOMPARE(panel->captionLabel->text(), QStringLiteral("　納品元情報"));
        snapshot(form.get(), QStringLiteral("issuer-panel"));
        panel->actionButtons[0]->click();
        QVERIFY(panel->isHidden());
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Qavo商会")));
        // The seal of the issuer, found by the name line as it stands.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/はんこ")));
        QImage seal(40, 40, QImage::Format_RGB32);
        seal.fill(Qt::red);
        const QString sealPath = folder + QStringLiteral("/はんこ/ Qavo商会 .bmp");
        QVERIFY(seal.save(sealPath, "BMP"));
        QVERIFY(m_prompt.messages.isEmpty()); // no companion notice

        editor.setPartyLine(5, QString());
        editor.setPartyLine(8, QStringLiteral("別会社"));
        form->slipSheet()->recordButton(1)->click();
        QCOMPARE(panel->actionButtons[0]->text(), QStringLiteral("呼出"));
        QCOMPARE(panel->recordList->count(), 1);
        panel->recordList->setCurrentRow(0);
        // After the row is chosen, the click signal is emitted by hand to drive the same handler a
        // pointer click would.
        emit panel->recordList->itemClicked(panel->recordList->item(0));
        QCOMPARE(panel->recordNameEdit->text(), QStringLiteral("Qavo商会"));
        // Return in the name edit performs the recall. The untrimmed name line comes back, and
        // with it the seal saved under that name.
        QTest::keyClick(panel->recordNameEdit, Qt::Key_Return);
        QCOMPARE(editor.document().Party[5], QStringLiteral("〒530-0001"));
        QCOMPARE(editor.document().Party[8], QStringLiteral(" Qavo商会 "));
        QCOMPARE((&form->seal())->tag(), sealPath);
        QVERIFY((&form->seal())->sealShown());

        // Delete: nothing chosen is told; the chosen record goes after Yes.
        form->slipSheet()->recordButton(1)->click();
        // Delete with nothing chosen shows one message and removes nothing.
        panel->actionButtons[1]->click();
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].text, QStringLiteral("削除するファイルを選択してから[削除]をクリックして下さい"));
        panel->recordList->setCurrentRow(0);
        emit panel->recordList->itemClicked(panel->recordList->item(0));
        m_prompt.answers = {PromptAnswer::Yes};
        panel->actionButtons[1]->click();
        // After Yes the only record is gone, and the panel stays open.
        QCOMPARE(panel->recordList->count(), 0);
        QVERIFY(panel->isVisible());
    }

private:
    // Returns null when start-up fails, so every caller checks the result before using it. The
    // window is shown so that focus, hover and snapshot checks have real geometry.
    std::unique_ptr<MainWindow> startWindow()
    {
        auto form = std::make_unique<MainWindow>();
        if (!form->startUp())
            return nullptr;
        form->show();
        return form;
    }

    // One exclusive-tax line of 10 at 150, with customer, honorific 御中 and slip number 000123. The
    // receipt, print and export tests all expect these values.
    static void fillSlip(MainWindow &form)
    {
        SlipEditor &editor = form.editor();
        editor.setTaxMode(TaxMode::Exclusive);
        editor.setPartyLine(PartyBlock::CustomerName, QStringLiteral("山田商店"));
        editor.setHonorific(QStringLiteral("御中"));
        editor.setSlipNumber(QStringLiteral("000123"));
        editor.setProductName(0, QStringLiteral("りんご"));
        editor.setQuantity(0, QStringLiteral("10"));
        editor.setUnitPrice(0, QStringLiteral("150"));
    }

    // Reads into a default-constructed ReceiptSettings. The read's result is not checked, so a
    // missing or unreadable file yields the defaults.
    static ReceiptSettings readSettings(const QString &path)
    {
        ReceiptSettings settings;
        ReadReceiptSettings(path, settings);
        return settings;
    }

    // Holds the queued answers and records every message the program shows during a slot.
    ScriptedPrompt m_prompt;
    // Created in init and reset in cleanup, so the scripted prompt is in place for exactly one
    // slot.
    std::unique_ptr<PromptGuard> m_guard;
};

PELMO_TEST_MAIN(TestReceiptWindow)
#include "tst_receipt_window.moc"
