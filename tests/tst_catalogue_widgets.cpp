/*
 * Drives a real main window through its product catalogue widgets: registering products in the
 * settings slot list, the F5 folder check, the product picker on slip rows, CSV export and drop
 * import, printing the list to PDF, and carrying products over from an older settings file. Each
 * test builds its own window with startWindow and reads the outcome from the widgets, the editor's
 * document and the files in the catalogue folder. Every prompt goes through m_prompt, which init
 * clears and installs per test, so the recorded messages and the scripted answers belong to one
 * test only. initTestCase fixes the program folder, the date and the printer list once for the
 * whole run.
 */
#include "TestHome.h"

#include "app/shell/MainWindow.h"
#include "app/printing/PrinterDialog.h"
#include "app/settings/SettingsPanel.h"
#include "app/slip/SlipSheet.h"
#include "app/shell/ToolbarBand.h"
#include "app/catalogue/CatalogueCommands.h"
#include "app/catalogue/CatalogueFrame.h"
#include "app/catalogue/ProductPicker.h"
#include "catalogue/ProductCatalogue.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "platform/Printers.h"
#include "platform/Shell.h"
#include "storage/Cp932.h"
#include "storage/DataPaths.h"
#include "storage/SettingsFile.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// Encodes each line with EncodeCp932 and ends every line, the last one included, with CRLF; an
// empty list gives an empty array. Used to write catalogue files and CSV input in the byte form
// the program reads.
QByteArray crLf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += EncodeCp932(line) + "\r\n";
    return bytes;
}

// Full path of one slot file; the name is the three-digit number, then the product name and, for a
// reduced-rate product, the ※ mark, as in 041Ａ／Ｂ※.
QString catalogueFile(const QString &name)
{
    return CatalogueFolder(DataRoot()) + u'/' + name;
}

// Pictures of the windows and the printed list, kept where PELMO_SHOT_DIR says (else in the test home).
QString shot(const QString &name)
{
    return qEnvironmentVariable("PELMO_SHOT_DIR", QDir::homePath()) + u'/' + name;
}

// Folder where the CSV export and the printed PDF are expected to appear.
QString desktop()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

} // namespace

class TestCatalogueWidgets : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests: the date is fixed at 2024-05-01, and the PDF printer is the only
    // installed printer and the default, so printing ends in a file the test can inspect.
    void initTestCase()
    {
        dataPaths().ProgramFolder = QDir::homePath() + QStringLiteral("/program");
        QDir().mkpath(dataPaths().ProgramFolder);
        SetToday(QDate(2024, 5, 1));
        Printers::SetInstalledNamesForTesting(QStringList{Printers::PdfPrinterName()}, Printers::PdfPrinterName());
    }
    // Empties what the last test recorded and scripted, then installs a fresh guard so this test's
    // prompts are recorded in m_prompt.
    void init()
    {
        m_prompt.messages.clear();
        m_prompt.answers.clear();
        m_guard = std::make_unique<PromptGuard>(&m_prompt);
    }
    // Drops the guard after each test, so each guard lives exactly as long as one test.
    void cleanup() { m_guard.reset(); }

    // Opening the settings panel leaves the change flag clear and the focus in the slot list,
    // which holds one row per slot, 000 to 999.
    void registerOneAfterAnother()
    {
        auto form = startWindow();
        QVERIFY(form);
        CatalogueFrame &f = *form->catalogue()->frame;
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->runCommand(Command::OpenSettings);
        QVERIFY(!form->catalogue()->catalogueChanged());
        QVERIFY(f.slotList->hasFocus());
        QCOMPARE(f.slotList->count(), 1000);

        // Nothing selected: the warning, nothing written.
        f.slotList->setCurrentRow(-1);
        f.registerButton->click();
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].title, QStringLiteral("登録"));
        QCOMPARE(m_prompt.messages[0].text, QStringLiteral("登録する商品Noをクリックしてから下さい"));

        // Selecting a slot fills the fields: field 2 shows the slot number and field 1 the price,
        // 0 for an empty slot.
        f.slotList->setCurrentRow(41);
        QCOMPARE(f.productFieldEdits[2]->text(), QStringLiteral("041"));
        QCOMPARE(f.productFieldEdits[1]->text(), QStringLiteral("0"));
        // The name A/B is stored full-width as Ａ／Ｂ, and the ticked box adds the ※ mark to both the
        // file name and the list row.
        f.productFieldEdits[0]->setText(QStringLiteral("A/B"));
        f.productFieldEdits[1]->setText(QStringLiteral("1,200"));
        f.reducedRateBox->setChecked(true);
        f.registerButton->click();
        QVERIFY(form->catalogue()->catalogueChanged());
        QVERIFY(QFile::exists(catalogueFile(QStringLiteral("041Ａ／Ｂ※"))));
        QCOMPARE(f.slotList->item(41)->text(), QStringLiteral("041Ａ／Ｂ※"));
        // The selection moved on to slot 42, shown in the fields, the focus on the name.
        QCOMPARE(f.slotList->currentRow(), 42);
        QCOMPARE(f.productFieldEdits[2]->text(), QStringLiteral("042"));
        QVERIFY(!f.reducedRateBox->isChecked());
        QVERIFY(f.productFieldEdits[0]->hasFocus());
        // A field that gets the focus selects its whole text.
        f.productFieldEdits[1]->setFocus();
        // QTRY_COMPARE keeps processing events until the select-all from the focus change has
        // happened.
        QTRY_COMPARE(f.productFieldEdits[1]->selectedText(), QStringLiteral("0"));

        // The last slot keeps selection and focus.
        f.slotList->setCurrentRow(999);
        f.productFieldEdits[3]->setFocus();
        f.productFieldEdits[0]->setText(QStringLiteral("最後"));
        f.registerButton->click();
        QCOMPARE(f.slotList->currentRow(), 999);
        QVERIFY(f.productFieldEdits[3]->hasFocus());

        // Back on slot 41 the registered product shows with its mark as the box.
        f.slotList->setCurrentRow(41);
        QCOMPARE(f.productFieldEdits[0]->text(), QStringLiteral("Ａ／Ｂ"));
        // The price typed as 1,200 reads back as 1.
        QCOMPARE(f.productFieldEdits[1]->text(), QStringLiteral("1"));
        QVERIFY(f.reducedRateBox->isChecked());

        // The picker still shows the catalogue as it was; closing the panel tells and re-reads it.
        QCOMPARE(form->catalogue()->picker->pickerList->item(41)->text(), QStringLiteral("041"));
        // The registration test's earlier warning is cleared so the next count holds only what
        // closing the panel says.
        m_prompt.messages.clear();
        form->runCommand(Command::CloseSettings);
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].text, QStringLiteral("商品設定を保存します\n時間がかかる場合があります"));
        QCOMPARE(form->catalogue()->picker->pickerList->item(41)->text(), QStringLiteral("041Ａ／Ｂ※"));
        QVERIFY(!form->catalogue()->catalogueChanged());
        // Closing again without a registration says nothing.
        form->runCommand(Command::OpenSettings);
        form->runCommand(Command::CloseSettings);
        // The count is still the one save message from the first close, as the second close found
        // no change.
        QCOMPARE(m_prompt.messages.size(), 1);
    }

    // The first registration at slot 5 succeeds and moves the selection on to 6, hence the second
    // setCurrentRow(5); the 120-character name then fails with the only message, and the list row
    // and the selection stay as they were.
    void failedRegistrationTold()
    {
        auto form = startWindow();
        QVERIFY(form);
        CatalogueFrame &f = *form->catalogue()->frame;
        form->runCommand(Command::OpenSettings);
        f.slotList->setCurrentRow(5);
        f.productFieldEdits[0]->setText(QStringLiteral("緑茶"));
        f.registerButton->click();
        f.slotList->setCurrentRow(5);
        f.productFieldEdits[0]->setText(QString(120, u'茶'));
        f.registerButton->click();
        QCOMPARE(m_prompt.messages.size(), 1);
        QVERIFY(m_prompt.messages[0].text.contains(QStringLiteral("登録できませんでした")));
        QCOMPARE(f.slotList->item(5)->text(), QStringLiteral("005緑茶"));
        QCOMPARE(f.slotList->currentRow(), 5);
    }

    void f5ChecksTheFolder()
    {
        auto form = startWindow();
        QVERIFY(form);
        // After start up an empty slot has its own file named by the bare number; removing it
        // gives the check something to restore.
        QVERIFY(QFile::remove(catalogueFile(QStringLiteral("345"))));
        CatalogueFrame &f = *form->catalogue()->frame;
        form->runCommand(Command::OpenSettings);
        // One Yes answers the question; the completion notice needs no answer.
        m_prompt.answers = {PromptAnswer::Yes};
        QTest::keyClick(f.slotList, Qt::Key_F5);
        QCOMPARE(m_prompt.messages.size(), 2);
        QCOMPARE(m_prompt.messages[0].text, QStringLiteral("登録商品リストを検査しますか？"));
        QCOMPARE(m_prompt.messages[0].buttons, PromptButtons::YesNo);
        QCOMPARE(m_prompt.messages[1].text, QStringLiteral("検査が完了しました"));
        QVERIFY(QFile::exists(catalogueFile(QStringLiteral("345"))));
    }

    void pickerFillsRows()
    {
        auto form = startWindow();
        QVERIFY(form);
        // Slot 13's plain file is swapped for a marked one with price, remarks and three empty
        // lines, and the picker is pointed at the catalogue again so it reads the new file.
        QVERIFY(QFile::remove(catalogueFile(QStringLiteral("013"))));
        QFile marked(catalogueFile(QStringLiteral("013煎茶※")));
        QVERIFY(marked.open(QIODevice::WriteOnly));
        marked.write(crLf({QStringLiteral("120"), QStringLiteral("急須付"), {}, {}, {}}));
        marked.close();
        form->catalogue()->picker->PointPickerAtCatalogue(form->catalogue()->catalogue());
        ProductPicker &p = *form->catalogue()->picker;
        SlipEditor &editor = form->editor();
        SlipSheet &sheet = *form->slipSheet();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));

        editor.setSlipDate(QStringLiteral("2019/10/01"));
        editor.setProductName(0, QStringLiteral("013お茶"));
        sheet.rowField(RowField::ProductName, 0)->setFocus();
        // Up opens the list below row 0 with slot 13 preselected.
        QTest::keyClick(sheet.rowField(RowField::ProductName, 0), Qt::Key_Up);
        QVERIFY(p.pickerList->isVisible());
        QCOMPARE(p.pickerList->currentRow(), 13);
        QVERIFY(p.pickerList->y() > sheet.rowField(RowField::ProductName, 0)->y());
        QVERIFY(form->grab().save(shot(QStringLiteral("picker-open.png"))));
        // Esc goes back to the name and leaves the row alone.
        QTest::keyClick(p.pickerList, Qt::Key_Escape);
        QVERIFY(!p.pickerList->isVisible());
        QVERIFY(sheet.rowField(RowField::ProductName, 0)->hasFocus());
        // The price stays empty, so Esc wrote nothing to the row.
        QCOMPARE(editor.document().row(0).UnitPrice, QString());
        // The list hides when it loses the focus.
        p.pickerButtons[0]->click();
        QVERIFY(p.pickerList->isVisible());
        sheet.dateField()->setFocus();
        QVERIFY(!p.pickerList->isVisible());

        // Enter picks: name, price, remarks, the mark by the date; the focus on the quantity.
        p.pickerButtons[0]->click();
        QTest::keyClick(p.pickerList, Qt::Key_Return);
        QCOMPARE(editor.document().row(0).ProductName, QStringLiteral("013煎茶"));
        QCOMPARE(editor.document().row(0).UnitPrice, QStringLiteral("120"));
        QCOMPARE(editor.document().row(0).Remarks, QStringLiteral("急須付"));
        // The mark becomes ReducedRate 1 because the slip is dated 2019/10/01; the same product on
        // a slip dated 2019/09/30 gets 0 below.
        QCOMPARE(editor.document().row(0).ReducedRate, 1);
        QVERIFY(sheet.rowField(RowField::Quantity, 0)->hasFocus());
        QVERIFY(!p.pickerList->isVisible());

        // Typing the number and leaving the field calls the product up; the omit-number setting drops the number.
        form->settingsPanel()->flagBox(SettingFlag::OmitProductNumber)->setChecked(true);
        editor.setSlipDate(QStringLiteral("2019/09/30"));
        sheet.rowField(RowField::ProductName, 1)->setFocus();
        QTest::keyClicks(sheet.rowField(RowField::ProductName, 1), QStringLiteral("013"));
        sheet.rowField(RowField::Remarks, 1)->setFocus();
        QCOMPARE(editor.document().row(1).ProductName, QStringLiteral("煎茶"));
        QCOMPARE(editor.document().row(1).ReducedRate, 0);
        QVERIFY(sheet.rowField(RowField::Quantity, 1)->hasFocus());
        // Four characters call nothing.
        sheet.rowField(RowField::ProductName, 2)->setFocus();
        // Only a three-character entry is looked up; 1000 stays as typed with no price.
        QTest::keyClicks(sheet.rowField(RowField::ProductName, 2), QStringLiteral("1000"));
        sheet.rowField(RowField::Remarks, 2)->setFocus();
        QCOMPARE(editor.document().row(2).ProductName, QStringLiteral("1000"));
        QCOMPARE(editor.document().row(2).UnitPrice, QString());
    }

    void lastRowOpensAboveAndScrolls()
    {
        auto form = startWindow();
        QVERIFY(form);
        // A 500-pixel height with the second row layout makes the sheet taller than the window, so
        // the scroll bar appears.
        form->resize(form->width(), 500);
        form->toolbar()->rowLayoutButtons[1]->click();
        form->LayOutWindow();
        QVERIFY(form->sheetScrollBar()->isVisible());
        ProductPicker &p = *form->catalogue()->picker;
        SlipSheet &sheet = *form->slipSheet();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        sheet.rowField(RowField::ProductName, 27)->setFocus();
        // Focusing row 27 scrolls the sheet to its end.
        QCOMPARE(form->sheetScrollBar()->value(), form->sheetScrollBar()->maximum());
        p.pickerButtons[27]->click();
        QVERIFY(p.pickerList->isVisible());
        // On the last row the list opens above the name field, its bottom at most one pixel below
        // the field's top; a second click on the same button hides it.
        QVERIFY(p.pickerList->y() + p.pickerList->height() <= sheet.rowField(RowField::ProductName, 27)->y() + 1);
        p.pickerButtons[27]->click();
        QVERIFY(!p.pickerList->isVisible());
        // Going back up to row 0 brings it into the band below the toolbar.
        sheet.rowField(RowField::ProductName, 0)->setFocus();
        // Row 0 is scrolled back so it sits no higher than the toolbar's bottom edge, within one
        // pixel.
        QVERIFY(sheet.y() + sheet.rowField(RowField::ProductName, 0)->y() >= form->toolbar()->height() - 1);
    }

    void exportAsksAndOpens()
    {
        // The recording shell stands in for opening files, so the test counts opens instead of
        // launching an application.
        RecordingShell shell;
        ShellGuard guard(&shell);
        auto form = startWindow();
        QVERIFY(form);
        form->editor().setSlipDate(QStringLiteral("2019/10/01"));
        // The file name starts with the slip date as yymmdd, 191001 for 2019/10/01.
        const QString path = desktop() + QStringLiteral("/191001 登録商品リスト.csv");
        QFile::remove(path);
        // Yes confirms the first export; No is taken by the overwrite question on the second
        // click.
        m_prompt.answers = {PromptAnswer::Yes, PromptAnswer::No};
        form->catalogue()->frame->csvButton->click();
        QVERIFY(QFile::exists(path));
        QCOMPARE(m_prompt.messages[0].title, QStringLiteral("CSV出力"));
        QCOMPARE(m_prompt.messages[0].text, QStringLiteral("デスクトップにファイル名を 191001 登録商品リスト.csv として出力します"));
        QCOMPARE(shell.calls.size(), 1);
        QCOMPARE(shell.calls[0].target, path);
        // The second time asks about overwriting; No leaves it.
        form->catalogue()->frame->csvButton->click();
        QVERIFY(m_prompt.messages[1].text.endsWith(
            QStringLiteral("\nすでに 191001 登録商品リスト.csv は出力されています。上書きしますか？")));
        // Declining the overwrite opens nothing, so there is still one shell call.
        QCOMPARE(shell.calls.size(), 1);
    }

    void dropImportsAndTells()
    {
        auto form = startWindow();
        QVERIFY(form);
        const QString path = QDir::homePath() + QStringLiteral("/in.csv");
        QFile in(path);
        QVERIFY(in.open(QIODevice::WriteOnly | QIODevice::Truncate));
        in.write(crLf({QStringLiteral("商品No,商品名,単価,備考"), QStringLiteral("7,緑茶,150,急須付"),
                       QStringLiteral("1000,x,1,"), QStringLiteral("合計,,150,")}));
        in.close();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QWidget *button = form->catalogue()->frame->csvButton;
        // The drop only goes ahead if the enter event is accepted first.
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &drop);
        QCOMPARE(m_prompt.messages.size(), 2);
        QCOMPARE(m_prompt.messages[0].text, path + QStringLiteral("\r\n をインポートします"));
        // What was skipped is listed line by line with its reason; the footer reaches no slot.
        QCOMPARE(m_prompt.messages[1].text,
                 QStringLiteral("1件の商品を登録しました。\n登録できなかった行（2行）:\n"
                                "3行目: 商品No「1000」は000～999の範囲外です\n"
                                "4行目: 商品Noの欄「合計」が番号ではありません"));
        QCOMPARE(m_prompt.messages[1].icon, PromptIcon::Exclamation);
        QCOMPARE(form->catalogue()->frame->slotList->item(7)->text(), QStringLiteral("007緑茶"));
        // Slot 0 stays empty, so the skipped rows reached no slot.
        QCOMPARE(form->catalogue()->frame->slotList->item(0)->text(), QStringLiteral("000"));
        QVERIFY(form->catalogue()->catalogueChanged());
    }

    void printListToPdf()
    {
        RecordingShell shell;
        ShellGuard guard(&shell);
        auto form = startWindow();
        QVERIFY(form);
        const QString pdf = desktop() + QStringLiteral("/登録商品リスト.pdf");
        QFile::remove(pdf);
        // Cancel prints nothing; No prints the visible page after the print dialog.
        m_prompt.answers = {PromptAnswer::Cancel};
        form->catalogue()->frame->printButton->click();
        QVERIFY(!QFile::exists(pdf));
        m_prompt.answers = {PromptAnswer::No};
        // When the modal print dialog opens, its first start button is clicked.
        whenModal([](QWidget *w) { static_cast<PrinterDialog *>(w)->startCancelButtons[0]->click(); });
        form->catalogue()->frame->printButton->click();
        QVERIFY(QFile::exists(pdf));
        // Index 1 is the second run's prompt; index 0 came from the cancelled run.
        QCOMPARE(m_prompt.messages[1].title, QStringLiteral("リスト印刷"));
        QProcess info;
        // pdfinfo must be on the path: if it cannot start, waitForFinished returns false and the
        // test fails.
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(30000));
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
        // The exit code of pdftoppm is not checked, so a missing tool costs only the picture;
        // -singlefile writes list-page.png at 60 dpi.
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                       QStringLiteral("-singlefile"), pdf,
                                                       shot(QStringLiteral("list-page"))});
    }

    void legacyProductsSurviveStartAndClose()
    {
        // The catalogue folder is removed so start up builds it afresh and slot 003 is free for
        // the old pair.
        QDir(CatalogueFolder(DataRoot())).removeRecursively(); // slot 003 free
        writeLegacyPairs({{3, QStringLiteral("緑茶"), QStringLiteral("150")}});

        {
            auto form = startWindow();
            QVERIFY(form);
            // Start up puts the old pair into both the slot list and the picker.
            QCOMPARE(form->catalogue()->frame->slotList->item(3)->text(), QStringLiteral("003緑茶"));
            QCOMPARE(form->catalogue()->picker->pickerList->item(3)->text(), QStringLiteral("003緑茶"));
            form->close();
        }
        {
            auto form = startWindow();
            QVERIFY(form);
            // The product is still there after a close and a second start, so it was written to
            // the catalogue.
            QCOMPARE(form->catalogue()->frame->slotList->item(3)->text(), QStringLiteral("003緑茶"));
            form->close();
        }
        QVERIFY(m_prompt.messages.isEmpty()); // it kept its number: nothing to tell
    }

    // An old pair whose name starts with digits, and one whose number is taken: the registered products
    // survive this start and the next one's check; the moved one can be picked, and the user is told.
    void legacyProductsTakeNoRegisteredSlot()
    {
        QDir(CatalogueFolder(DataRoot())).removeRecursively();
        // Products 51 and 7 are registered straight through a ProductCatalogue on the data root
        // before any window starts.
        ProductCatalogue catalogue;
        PrepareCatalogue(DataRoot(), catalogue);
        QVERIFY(catalogue.registerProduct({51, QStringLiteral("あんこ"), QStringLiteral("5100"), {}, false}).ok);
        QVERIFY(catalogue.registerProduct({7, QStringLiteral("煎茶"), QStringLiteral("120"), {}, false}).ok);
        writeLegacyPairs({{5, QStringLiteral("1号品"), QStringLiteral("500")},
                          {7, QStringLiteral("番茶"), QStringLiteral("90")}});
        {
            auto form = startWindow();
            QVERIFY(form);
            QListWidget *list = form->catalogue()->frame->slotList;
            // The old name 1号品 starts with a digit yet stays in slot 5 as 0051号品; its digits are
            // not taken as a number.
            QCOMPARE(list->item(5)->text(), QStringLiteral("0051号品"));
            QCOMPARE(list->item(51)->text(), QStringLiteral("051あんこ"));
            QCOMPARE(list->item(7)->text(), QStringLiteral("007煎茶"));
            // The old 番茶 finds slot 7 taken by 煎茶 and moves to the free slot 000, and one message
            // tells about the move.
            QCOMPARE(list->item(0)->text(), QStringLiteral("000番茶"));
            QCOMPARE(m_prompt.messages.size(), 1);
            QVERIFY2(m_prompt.messages[0].text.endsWith(QStringLiteral("07 番茶 → 商品No 000")),
                     qPrintable(m_prompt.messages[0].text));
            // Typing the moved product's number calls it up.
            SlipEditor &editor = form->editor();
            SlipSheet &sheet = *form->slipSheet();
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
            sheet.rowField(RowField::ProductName, 0)->setFocus();
            QTest::keyClicks(sheet.rowField(RowField::ProductName, 0), QStringLiteral("000"));
            sheet.rowField(RowField::Remarks, 0)->setFocus();
            QCOMPARE(editor.document().row(0).ProductName, QStringLiteral("000番茶"));
            QCOMPARE(editor.document().row(0).UnitPrice, QStringLiteral("90"));
            // The editor is left with a new, clean slip before the window closes.
            editor.NewSlip();
            editor.markClean();
            form->close();
        }
        {
            auto form = startWindow();
            QVERIFY(form);
            QCOMPARE(form->catalogue()->frame->slotList->item(51)->text(), QStringLiteral("051あんこ"));
            QCOMPARE(form->catalogue()->frame->slotList->item(5)->text(), QStringLiteral("0051号品"));
            // The folder still holds one file per slot, so the moved product left no extra file
            // behind.
            QCOMPARE(QDir(CatalogueFolder(DataRoot())).entryList(QDir::Files).size(), ProductSlotCount);
            form->close();
        }
        // Still one message: neither the close nor the second start told anything more.
        QCOMPARE(m_prompt.messages.size(), 1);
    }

    void screenshotOfSettingsFrame()
    {
        auto form = startWindow();
        QVERIFY(form);
        form->runCommand(Command::OpenSettings);
        form->catalogue()->frame->slotList->setCurrentRow(7);
        QVERIFY(form->grab().save(shot(QStringLiteral("settings-frame.png"))));
    }

private:
    // A settings file of an older version holding product pairs (the writer of this version keeps products
    // in the catalogue, so the pairs go in by hand).
    static void writeLegacyPairs(const QList<LegacyProduct> &pairs)
    {
        QDir().mkpath(QFileInfo(SettingsPath()).path());
        QVERIFY(WriteSettings(SettingsPath(), SettingsFile()));
        QFile file(SettingsPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        for (const LegacyProduct &pair : pairs) {
            // The added '\r' makes each replaced line end in CRLF once the lines are joined with
            // '\n'.
            lines[14 + 2 * pair.Slot] = EncodeCp932(pair.Name) + '\r';
            lines[15 + 2 * pair.Slot] = EncodeCp932(pair.Line) + '\r';
        }
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines.join('\n'));
        file.close();
    }

    // Returns nullptr when startUp fails, which each test catches with QVERIFY; showing and laying
    // out the window first gives the geometry checks real positions.
    std::unique_ptr<MainWindow> startWindow()
    {
        auto form = std::make_unique<MainWindow>();
        if (!form->startUp())
            return nullptr;
        form->show();
        form->LayOutWindow();
        return form;
    }

    // Records every prompt's title, text, buttons and icon; each test scripts the answers in the
    // order its prompts come.
    ScriptedPrompt m_prompt;
    std::unique_ptr<PromptGuard> m_guard;
};

PELMO_TEST_MAIN(TestCatalogueWidgets)
#include "tst_catalogue_widgets.moc"
