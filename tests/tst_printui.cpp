/*
 * Tests the printing user interface: the printer list and saved printer choice file, the printer
 * dialog's outcomes, PDF output to the desktop, the rule colour dialog with its eco option, and
 * the seal menu and seal write-back. init installs a printer list through
 * Printers::SetInstalledNamesForTesting and clears the appdata folder, and cleanup restores the
 * real list. Questions to the user are answered in order by a ScriptedPrompt installed with
 * PromptGuard, and shell calls are captured by a RecordingShell. Modal dialogs are driven by
 * whenModal callbacks, which are set up before the blocking Run or Choose call.
 */
#include "TestHome.h"

#include "app/printing/RuleColourDialog.h"
#include "app/printing/PrinterDialog.h"
#include "app/common/MessageBoxPrompt.h"
#include "app/printing/SealMenu.h"
#include "core/Prompt.h"
#include "platform/Printers.h"
#include "platform/Shell.h"
#include "storage/TextFile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Laser_2F is set as the current printer in init. The PDF printer name sits at index 3, which
// propertiesOfPdfPrinterExplainIt selects. "PDF" at index 1 is an ordinary printer that only
// shares part of that name.
const QStringList FakePrinters = {QStringLiteral("Office"), QStringLiteral("PDF"),
                                  QStringLiteral("Laser_2F"), Printers::PdfPrinterName()};

// Runs the action once the next modal dialog is showing.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPrintUi : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Removed in full, so each test starts with no saved printer choice.
        m_appData = QDir::home().filePath(QStringLiteral("appdata"));
        QDir(m_appData).removeRecursively();
        // Laser_2F is the printer the dialog falls back to when no saved choice matches.
        Printers::SetInstalledNamesForTesting(FakePrinters, QStringLiteral("Laser_2F"));
    }
    // std::nullopt brings back the real list of installed printers.
    void cleanup() { Printers::SetInstalledNamesForTesting(std::nullopt); }

    void savedChoiceFileHasFiveCp932Lines()
    {
        QVERIFY(Printers::WriteSavedChoice(m_appData, Printers::PdfPrinterName()));
        const QString path = Printers::SavedChoicePath(m_appData);
        // The file name is fixed and does not depend on the printer that was saved.
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("qvprttst_printui"));
        // Five lines, each ending in CRLF; the first holds the name and the other four are empty.
        QCOMPARE(fileBytes(path), QByteArray("PDF\x83t\x83@\x83" "C\x83\x8B\x82\xC9\x95\xDB\x91\xB6\r\n\r\n\r\n\r\n\r\n"));
        // Reading the file back returns exactly the name that was written.
        QCOMPARE(Printers::ReadSavedChoice(m_appData), Printers::PdfPrinterName());
    }

    void realListEndsWithPdfPrinter()
    {
        // Without the override, InstalledNames must still end with the PDF printer, once, and
        // include the system default.
        Printers::SetInstalledNamesForTesting(std::nullopt);
        const QStringList names = Printers::InstalledNames();
        QVERIFY(!names.isEmpty());
        QCOMPARE(names.last(), Printers::PdfPrinterName());
        QCOMPARE(names.count(Printers::PdfPrinterName()), 1);
        QVERIFY(names.contains(Printers::SystemDefaultName()));
    }

    void listSelectsSavedOrCurrentPrinter_data()
    {
        // "-" marks that no file is written, because an empty QString is its own case ("empty
        // first line").
        QTest::addColumn<QString>("saved"); // "-" for no saved file
        QTest::addColumn<QString>("selected");
        QTest::newRow("first start") << QStringLiteral("-") << QStringLiteral("Laser_2F");
        QTest::newRow("saved printer") << QStringLiteral("Office") << QStringLiteral("Office");
        QTest::newRow("saved PDF printer") << Printers::PdfPrinterName() << Printers::PdfPrinterName();
        QTest::newRow("uninstalled") << QStringLiteral("Gone") << QStringLiteral("Laser_2F");
        // Names are matched with case, so "office" does not select Office and the current printer
        // is used.
        QTest::newRow("case differs") << QStringLiteral("office") << QStringLiteral("Laser_2F");
        QTest::newRow("empty first line") << QString() << QStringLiteral("Laser_2F");
    }
    void listSelectsSavedOrCurrentPrinter()
    {
        QFETCH(QString, saved);
        QFETCH(QString, selected);
        if (saved != QStringLiteral("-"))
            QVERIFY(Printers::WriteSavedChoice(m_appData, saved));
        // Captured before the dialog runs, so the final check shows that loading and starting left
        // the file untouched.
        const QByteArray before = fileBytes(Printers::SavedChoicePath(m_appData));

        PrinterDialog form(m_appData);
        // Queued before Run, since Run blocks in the modal loop; startCancelButtons[0] starts and
        // makes Run return true.
        whenModal([](QWidget *w) { static_cast<PrinterDialog *>(w)->startCancelButtons[0]->click(); });
        QVERIFY(form.Run());
        // The combo holds exactly the installed names, one entry each.
        QCOMPARE(form.printerCombo->count(), FakePrinters.size());
        QCOMPARE(form.printerCombo->currentText(), selected);
        QCOMPARE(form.outcome(), PrinterDialog::Outcome::Started);
        QCOMPARE(Printers::CurrentName(), selected);
        // Loading and starting write nothing; only the user's selection does.
        QCOMPARE(fileBytes(Printers::SavedChoicePath(m_appData)), before);
    }

    void cancelKeepsChosenPrinterAndSavesIt()
    {
        PrinterDialog form(m_appData);
        // The outcome is None until the dialog has run once.
        QCOMPARE(form.outcome(), PrinterDialog::Outcome::None);
        whenModal([](QWidget *w) {
            auto *f = static_cast<PrinterDialog *>(w);
            // The copies box and its arrows are greyed and read "1".
            QVERIFY(!f->copiesEdit->isEnabled());
            QVERIFY(!f->copiesArrows[0]->isEnabled() && !f->copiesArrows[1]->isEnabled());
            QCOMPARE(f->copiesEdit->text(), QStringLiteral("1"));
            f->printerCombo->setFocus();
            // Up moves from Laser_2F at index 2 to PDF at index 1.
            QTest::keyClick(f->printerCombo, Qt::Key_Up); // Laser_2F -> PDF
            // startCancelButtons[1] cancels, so Run returns false.
            f->startCancelButtons[1]->click();
        });
        QVERIFY(!form.Run());
        QCOMPARE(form.outcome(), PrinterDialog::Outcome::Cancelled);
        // Even on cancel the chosen printer becomes current and is written to the saved choice
        // file.
        QCOMPARE(Printers::CurrentName(), QStringLiteral("PDF"));
        QCOMPARE(Printers::ReadSavedChoice(m_appData), QStringLiteral("PDF"));

        // The next showing keeps list and selection; the close box cancels like "キャンセル".
        whenModal([](QWidget *w) {
            QCOMPARE(static_cast<PrinterDialog *>(w)->printerCombo->currentText(), QStringLiteral("PDF"));
            // Closing the window cancels, like the cancel button.
            w->close();
        });
        QVERIFY(!form.Run());
        QCOMPARE(form.printerCombo->count(), FakePrinters.size());
        // Escape cancels, and Return starts.
        whenModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
        QVERIFY(!form.Run());
        whenModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Return); });
        QVERIFY(form.Run());

        // A new dialog (the next program start) offers the saved printer.
        Printers::SetInstalledNamesForTesting(FakePrinters, QStringLiteral("Laser_2F"));
        PrinterDialog next(m_appData);
        whenModal([](QWidget *w) { static_cast<PrinterDialog *>(w)->startCancelButtons[1]->click(); });
        next.Run();
        QCOMPARE(next.printerCombo->currentText(), QStringLiteral("PDF"));
    }

    void noPrinterShowsMessage()
    {
        // No printers and no current name.
        Printers::SetInstalledNamesForTesting(QStringList(), QString());
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        PrinterDialog form(m_appData);
        whenModal([](QWidget *w) { static_cast<PrinterDialog *>(w)->startCancelButtons[0]->click(); });
        // Start still returns true, while the empty list brings up exactly one critical message.
        QVERIFY(form.Run());
        QCOMPARE(form.printerCombo->count(), 0);
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(prompt.messages[0].title, QStringLiteral("印刷"));
        QCOMPARE(prompt.messages[0].icon, PromptIcon::Critical);
        QCOMPARE(prompt.messages[0].text,
                 QStringLiteral("プリンタが接続されていないか、プリンタドライバがインストールされていません"));
    }

    void propertiesOfPdfPrinterExplainIt()
    {
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        PrinterDialog form(m_appData);
        QStringList shown;
        // propertiesShown reports which printer's properties were asked for.
        connect(&form, &PrinterDialog::propertiesShown, this, [&](const QString &name) { shown << name; });
        whenModal([](QWidget *w) {
            auto *f = static_cast<PrinterDialog *>(w);
            f->printerCombo->setCurrentIndex(3);
            f->propertiesButton->click();
            f->startCancelButtons[1]->click();
        });
        form.Run();
        QCOMPARE(shown, QStringList{Printers::PdfPrinterName()});
        // For the PDF printer, the properties button shows a single message titled with its name
        // that mentions the desktop.
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(prompt.messages[0].title, Printers::PdfPrinterName());
        QVERIFY(prompt.messages[0].text.contains(QStringLiteral("デスクトップ")));
    }

    void pdfPrinterWritesToDesktopAndOpens()
    {
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        // Removed so that PrintOutput must create the desktop folder itself.
        QDir(desktop).removeRecursively(); // created when missing
        // The output file is the job name plus ".pdf" on the desktop.
        const QString path = QDir(desktop).filePath(QStringLiteral("261213_000001_山田商店.pdf"));
        RecordingShell shell;
        ShellGuard shellGuard(&shell);
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);

        // Opens the PDF printer, draws one text and finishes; open fills status, and a failed
        // finish gives Failed.
        auto print = [&]() -> PrintOutput::Status {
            PrintOutput::Status status;
            auto out = PrintOutput::open(Printers::PdfPrinterName(), QStringLiteral("261213_000001_山田商店"),
                                         &status);
            // A null output means nothing was written, and status says why, for example Declined.
            if (!out)
                return status;
            QPainter painter(out->device());
            painter.drawText(100, 100, QStringLiteral("納品書"));
            painter.end();
            if (!out->finish())
                return PrintOutput::Status::Failed;
            return status;
        };

        QCOMPARE(print(), PrintOutput::Status::Ready);
        QVERIFY(fileBytes(path).startsWith("%PDF"));
        // Each successful output opens the file once through the shell.
        QCOMPARE(shell.calls.size(), 1);
        QCOMPARE(shell.calls[0].kind, RecordingShell::Call::OpenFile);
        QCOMPARE(shell.calls[0].target, path);
        QVERIFY(prompt.messages.isEmpty());

        // An existing file is only overwritten after Yes.
        QFile::resize(path, 10);
        // Answers are used in order: No for the first question, then Yes.
        prompt.answers = {PromptAnswer::No, PromptAnswer::Yes};
        // Declined leaves the 10-byte file, after one Yes/No question.
        QCOMPARE(print(), PrintOutput::Status::Declined);
        QCOMPARE(QFileInfo(path).size(), 10);
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(prompt.messages[0].buttons, PromptButtons::YesNo);
        QVERIFY(prompt.messages[0].text.contains(
            QStringLiteral("すでに 261213_000001_山田商店.pdf は出力されています。上書きしますか？")));
        QCOMPARE(print(), PrintOutput::Status::Ready);
        QVERIFY(QFileInfo(path).size() > 10);
        // The second, accepted print opens the file again.
        QCOMPARE(shell.calls.size(), 2);
    }

    void pdfWithNothingDrawnWritesNothing()
    {
        const QString path = QDir::home().filePath(QStringLiteral("empty.pdf"));
        auto out = PrintOutput::openPdfFile(path);
        QVERIFY(out);
        // finish succeeds even though nothing was drawn, but no file is left behind.
        QVERIFY(out->finish());
        QVERIFY(!QFileInfo::exists(path));
        // A path in a folder that does not exist makes openPdfFile return null.
        QVERIFY(!PrintOutput::openPdfFile(QStringLiteral("/nonexistent/dir/x.pdf")));
    }

    void colourPaletteAndBoxes()
    {
        const QImage palette = RuleColourDialog::PaletteImage();
        QCOMPARE(palette.size(), QSize(289, 224));
        // Packed colours keep red in the low byte: default RuleColours{} shows (0, 0, 0xC0), and
        // whiteRuleText 0x0000FF later shows as red (255, 0, 0).
        RuleColourDialog form(RuleColours{});
        // It opens on the colour in use (blue 192), not on white.
        QVERIFY(!form.ecoBox->isChecked());
        QCOMPARE(form.PreviewColour(), QColor(0, 0, 0xC0));
        QCOMPARE(form.rgbEdits[0]->text() + u',' + form.rgbEdits[1]->text() + u',' + form.rgbEdits[2]->text(),
                 QStringLiteral("0,0,192"));

        // The picks address 32-pixel cells: (32*5+10, 32+10) lies inside column 5, row 1, while x
        // = 64 falls on a cell boundary, whose outline gives black.
        form.PickAt(QPoint(32 * 5 + 10, 32 * 1 + 10)); // FF0000
        QCOMPARE(form.PreviewColour(), QColor(255, 0, 0));
        QCOMPARE(form.rgbEdits[0]->text(), QStringLiteral("255"));
        QCOMPARE(form.rgbEdits[1]->text(), QStringLiteral("0"));
        form.PickAt(QPoint(64, 40)); // an outline is black
        QCOMPARE(form.PreviewColour(), QColor(Qt::black));
        form.PickAt(QPoint(32 * 3 + 5, 32 * 5 + 31)); // 0000C0
        QCOMPARE(form.PreviewColour(), QColor(0, 0, 0xC0));
        QCOMPARE(form.rgbEdits[2]->text(), QStringLiteral("192"));

        // The edits clamp to 0..255: "300" becomes 255 and "-1" becomes 0; "127.6" rounds to 128
        // in the preview.
        form.rgbEdits[0]->setText(QStringLiteral("300"));
        QCOMPARE(form.rgbEdits[0]->text(), QStringLiteral("255"));
        form.rgbEdits[1]->setText(QStringLiteral("-1"));
        QCOMPARE(form.rgbEdits[1]->text(), QStringLiteral("0"));
        form.rgbEdits[1]->setText(QStringLiteral("127.6"));
        QCOMPARE(form.PreviewColour(), QColor(255, 128, 192));
        QVERIFY(!form.ecoBox->isChecked());

        // Picking white ticks eco; the preview shows 0x606060, while the edits keep 255,255,255.
        form.PickAt(QPoint(32 * 8 + 10, 10)); // white: eco, preview in the stand-in colour
        QVERIFY(form.ecoBox->isChecked());
        QCOMPARE(form.PreviewColour(), QColor(0x60, 0x60, 0x60));
        QCOMPARE(form.rgbEdits[0]->text() + form.rgbEdits[1]->text() + form.rgbEdits[2]->text(),
                 QStringLiteral("255255255"));
    }

    // With eco the rule turns white and whiteRuleText takes the chosen colour. White without eco
    // only changes the rule. Eco with white chosen keeps the previous whiteRuleText, 0x606060.
    void chosenColourRules_data()
    {
        QTest::addColumn<quint32>("rule");
        QTest::addColumn<quint32>("chosen");
        QTest::addColumn<bool>("eco");
        QTest::addColumn<quint32>("newRule");
        QTest::addColumn<quint32>("newWhiteText");
        QTest::newRow("plain colour") << 0xC00000u << 0x0000FFu << false << 0x0000FFu << 0x606060u;
        QTest::newRow("white, no eco") << 0xC00000u << 0xFFFFFFu << false << 0xFFFFFFu << 0x606060u;
        QTest::newRow("eco with red") << 0xC00000u << 0x0000FFu << true << 0xFFFFFFu << 0x0000FFu;
        QTest::newRow("eco with white") << 0xFFFFFFu << 0xFFFFFFu << true << 0xFFFFFFu << 0x606060u;
    }
    void chosenColourRules()
    {
        QFETCH(quint32, rule);
        QFETCH(quint32, chosen);
        QFETCH(bool, eco);
        QFETCH(quint32, newRule);
        QFETCH(quint32, newWhiteText);
        // Every row starts from whiteRuleText 0x606060, the value the expected results fall back
        // to.
        const RuleColours result = ApplyChosenColour({rule, 0x606060}, chosen, eco);
        QCOMPARE(result.rule, newRule);
        QCOMPARE(result.whiteRuleText, newWhiteText);
    }

    void colourDialogOkCancelAndClose()
    {
        const RuleColours current{0xC00000, 0x123456};
        // dialogButtons[1] cancels, and cancelling or closing gives std::nullopt.
        whenModal([](QWidget *w) { static_cast<RuleColourDialog *>(w)->dialogButtons[1]->click(); });
        QVERIFY(!ChooseRuleColour(current, nullptr));
        whenModal([](QWidget *w) { w->close(); });
        QVERIFY(!ChooseRuleColour(current, nullptr));
        // OK without a choice keeps the colours as they were.
        whenModal([](QWidget *w) { static_cast<RuleColourDialog *>(w)->dialogButtons[0]->click(); });
        const std::optional<RuleColours> untouched = ChooseRuleColour(current, nullptr);
        QVERIFY(untouched);
        QCOMPARE(untouched->rule, current.rule);
        QCOMPARE(untouched->whiteRuleText, current.whiteRuleText);

        // Eco ticked, red picked: white rules, red stand-in.
        whenModal([](QWidget *w) {
            auto *f = static_cast<RuleColourDialog *>(w);
            // A click in the palette at column 5, row 1 picks red, stored as 0x0000FF.
            QTest::mouseClick(f->paletteLabel, Qt::LeftButton, {}, QPoint(32 * 5 + 16, 32 + 16));
            f->ecoBox->setChecked(true);
            f->dialogButtons[0]->click();
        });
        auto eco = ChooseRuleColour(current, nullptr);
        QVERIFY(eco);
        QCOMPARE(eco->rule, 0xFFFFFFu);
        QCOMPARE(eco->whiteRuleText, 0x0000FFu);

        // Opening with white rules ticks eco and shows the stand-in colour; OK untouched keeps it.
        whenModal([](QWidget *w) {
            auto *f = static_cast<RuleColourDialog *>(w);
            QVERIFY(f->ecoBox->isChecked());
            QCOMPARE(f->rgbEdits[0]->text(), QStringLiteral("255"));
            QCOMPARE(f->rgbEdits[1]->text(), QStringLiteral("0"));
            QCOMPARE(f->PreviewColour(), QColor(255, 0, 0));
            f->dialogButtons[0]->click();
        });
        auto again = ChooseRuleColour(*eco, nullptr);
        QVERIFY(again);
        QCOMPARE(again->rule, 0xFFFFFFu);
        QCOMPARE(again->whiteRuleText, 0x0000FFu);
    }

    void sealMenuDropsOrDeletes()
    {
        const QString dataRoot = QDir::home().path() + QStringLiteral("/");
        // The seal file sits under Pelmo_Data in the home folder.
        QDir(dataRoot).mkpath(QStringLiteral("Pelmo_Data"));
        const QString seal = dataRoot + QStringLiteral("Pelmo_Data/印.bmp");
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(seal, "BMP"));

        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        SealMenu menu;
        QCOMPARE(menu.sealActions[0]->text(), QStringLiteral("今回はこの判子を印刷しない"));
        QCOMPARE(menu.sealActions[1]->text(), QStringLiteral("この判子を削除する"));
        menu.setSealPath(seal);
        int drops = 0;
        connect(&menu, &SealMenu::dropSeal, this, [&] { ++drops; });

        // Dropping for now emits dropSeal, asks nothing and keeps the file.
        menu.sealActions[0]->trigger(); // drop for now: no question, the file stays
        QCOMPARE(drops, 1);
        QVERIFY(prompt.messages.isEmpty());
        QVERIFY(QFileInfo::exists(seal));

        // The answers are used in order by the delete triggers below.
        prompt.answers = {PromptAnswer::No, PromptAnswer::Yes, PromptAnswer::Yes};
        menu.sealActions[1]->trigger();
        // Answering No drops nothing and keeps the file.
        QCOMPARE(drops, 1);
        QVERIFY(QFileInfo::exists(seal));
        QCOMPARE(prompt.messages[0].title, AppTitle());
        QCOMPARE(prompt.messages[0].text, seal + QStringLiteral("\nこの判子を本当に削除しますか？"));
        // The question defaults to No, so Enter alone keeps the seal.
        QCOMPARE(prompt.messages[0].buttons, PromptButtons::YesNoDefaultNo);
        menu.sealActions[1]->trigger();
        // Answering Yes deletes the file and drops the seal.
        QCOMPARE(drops, 2);
        QVERIFY(!QFileInfo::exists(seal));
        // With the file already gone, deleting still drops the seal.
        menu.sealActions[1]->trigger(); // already gone: dropped all the same
        QCOMPARE(drops, 3);
    }

    // The delete question's default button is No: Enter alone keeps the seal.
    void defaultNoQuestionAnswersNoOnEnter()
    {
        // A real MessageBoxPrompt: the zero-delay timer fires once the box's modal loop runs and
        // presses Return on its default button.
        MessageBoxPrompt boxes;
        QTimer::singleShot(0, [] {
            QWidget *box = QApplication::activeModalWidget();
            QVERIFY(box);
            QTest::keyClick(box, Qt::Key_Return);
        });
        QCOMPARE(boxes.ask(AppTitle(), QStringLiteral("削除しますか？"), PromptIcon::None,
                           PromptButtons::YesNoDefaultNo),
                 PromptAnswer::No);
    }

    void sealWriteBack_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("tagName");
        QTest::addColumn<bool>("written");
        // Only a shown seal whose tag is dataRoot + "Pelmo_Data/!.bmp" is written back; hidden,
        // another file or no tag writes nothing.
        QTest::newRow("default seal shown") << true << QStringLiteral("Pelmo_Data/!.bmp") << true;
        QTest::newRow("hidden") << false << QStringLiteral("Pelmo_Data/!.bmp") << false;
        QTest::newRow("other default") << true << QStringLiteral("Pelmo_Data/a.bmp") << false;
        QTest::newRow("no tag") << true << QString() << false;
    }
    void sealWriteBack()
    {
        QFETCH(bool, shown);
        QFETCH(QString, tagName);
        QFETCH(bool, written);
        // Each row uses a freshly removed folder, so a file can only come from this row's call.
        const QString dataRoot = QDir::home().path() + QStringLiteral("/wb/");
        QDir(dataRoot).removeRecursively();
        QDir(dataRoot).mkpath(QStringLiteral("Pelmo_Data"));
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // An empty tagName gives an empty tag, not dataRoot alone.
        const QString tag = tagName.isEmpty() ? QString() : dataRoot + tagName;
        QCOMPARE(WriteBackSeal(shown, tag, picture, dataRoot), written);
        const QImage back(WriteBackSealPath(dataRoot));
        // The image loads exactly when WriteBackSeal reported a write.
        QCOMPARE(!back.isNull(), written);
        if (written) {
            QCOMPARE(back.size(), QSize(20, 10));
            QCOMPARE(back.pixelColor(5, 5), QColor(Qt::blue));
            // The file written is a BMP, whose data begins with "BM".
            QVERIFY(fileBytes(WriteBackSealPath(dataRoot)).startsWith("BM"));
        }
    }

private:
    // Set by init before each test.
    QString m_appData;
};

PELMO_TEST_MAIN(TestPrintUi)
#include "tst_printui.moc"
