// Printing from the main window: the print command with the built-in PDF printer, the colour button, the
// seal box with its menu, and the default seal written back at close.
#include "BatchRun.h"
#include "TestHome.h"

#include "app/shell/MainWindow.h"
#include "app/printing/PrintService.h"
#include "settings/SettingsModel.h"
#include "app/printing/RuleColourDialog.h"
#include "app/printing/PrinterDialog.h"
#include "app/printing/SealBox.h"
#include "app/common/ScreenUnits.h"
#include "app/printing/SealMenu.h"
#include "app/settings/SettingsPanel.h"
#include "app/printing/SlipPrintCommands.h"
#include "app/common/ScreenUnits.h"
#include "app/slip/SlipSheet.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "platform/Printers.h"
#include "platform/Shell.h"
#include "print/forms/SlipPrintSettings.h"
#include "storage/DataPaths.h"
#include "storage/SettingsFile.h"
#include "storage/SlipFile.h"
#include "storage/TextFile.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

class TestPrintUiMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        dataPaths().ProgramFolder = QDir::homePath() + QStringLiteral("/program");
        QDir().mkpath(dataPaths().ProgramFolder);
        SetToday(QDate(2024, 5, 1));
        Printers::SetInstalledNamesForTesting(QStringList{Printers::PdfPrinterName()}, Printers::PdfPrinterName());
        // A settings file, so start-up picks the seal; the default seal in the data folder.
        SettingsFile settings;
        settings.PrintCopies = {1, 0, 0};
        QDir().mkpath(QFileInfo(SettingsPath()).path());
        QVERIFY(WriteSettings(SettingsPath(), settings));
        QDir().mkpath(DataRoot() + QStringLiteral("Pelmo_Data"));
        QImage seal(76, 57, QImage::Format_RGB32); // 20.1 x 15.1 mm at 96 dpi
        seal.fill(Qt::red);
        QVERIFY(seal.save(WriteBackSealPath(DataRoot()), "BMP"));
    }

    void init() { m_guard = std::make_unique<PromptGuard>(&m_prompt); m_prompt.messages.clear(); }
    void cleanup() { m_guard.reset(); }

    void printCommandSavesAndPrintsToPdf()
    {
        RecordingShell shell;
        ShellGuard shellGuard(&shell);
        auto form = startWindow();
        QVERIFY(form);
        SlipEditor &editor = form->editor();
        editor.setPartyLine(PartyBlock::CustomerName, QStringLiteral("山田商店"));
        editor.setSlipNumber(QStringLiteral("7"));
        editor.setProductName(0, QStringLiteral("りんご"));
        editor.setQuantity(0, QStringLiteral("3"));
        editor.setUnitPrice(0, QStringLiteral("150"));
        const QString fileName = SlipFileName(editor.document().SlipDate, editor.document().SlipNumber,
                                              editor.document().Party[PartyBlock::CustomerName]);
        const QString slipPath = SlipFilePath(SlipFolder(DataRoot()), fileName);
        const QString pdf = QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
                                .filePath(fileName + QStringLiteral(".pdf"));

        // Cancel: nothing is saved or printed.
        whenModal([](QWidget *w) { static_cast<PrinterDialog *>(w)->startCancelButtons[1]->click(); });
        form->runCommand(Command::Print);
        QVERIFY(!QFileInfo::exists(slipPath));
        QVERIFY(!QFileInfo::exists(pdf));

        whenModal([](QWidget *w) { static_cast<PrinterDialog *>(w)->startCancelButtons[0]->click(); });
        form->runCommand(Command::Print);
        QVERIFY(QFileInfo::exists(slipPath));
        QVERIFY(QFileInfo::exists(pdf));
        QCOMPARE(shell.calls.size(), 1);
        QCOMPARE(shell.calls[0].target, pdf);
        const QString text = pdfText(pdf, true);
        QVERIFY2(text.contains(QStringLiteral("山田商店")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("りんご")));
        QVERIFY2(text.contains(editor.document().SlipKind + QStringLiteral("（控）")), qPrintable(text)); // 控1
        QCOMPARE(form->slipPrinting()->PrintOptions().seal.size(), QSize(76, 57));
    }

    void colourButtonSetsRuleColours()
    {
        auto form = startWindow();
        QVERIFY(form);
        const QColor inUse = BgrColor(form->settings().ruleColour());
        whenModal([inUse](QWidget *w) {
            auto *f = static_cast<RuleColourDialog *>(w);
            QCOMPARE(f->PreviewColour(), inUse); // the dialog opens on the colour in use
            f->PickAt(QPoint(32 * 5 + 10, 32 * 3 + 10)); // 00FF00
            f->dialogButtons[0]->click();
        });
        form->settingsPanel()->ruleColourButton()->click();
        QCOMPARE(form->settings().ruleColour(), 0x00FF00u);
        QCOMPARE(form->slipSheet()->ruleColour(), 0x00FF00u);

        whenModal([](QWidget *w) {
            auto *f = static_cast<RuleColourDialog *>(w);
            f->PickAt(QPoint(32 * 5 + 10, 32 * 1 + 10)); // FF0000
            f->ecoBox->setChecked(true);
            f->dialogButtons[0]->click();
        });
        form->settingsPanel()->ruleColourButton()->click();
        QCOMPARE(form->settings().ruleColour(), 0xFFFFFFu);
        QCOMPARE(form->settings().whiteRuleTextColour(), 0x0000FFu);
        QCOMPARE(form->slipPrinting()->PrintOptions().whiteRuleTextColor, QColor(255, 0, 0));

        whenModal([](QWidget *w) { static_cast<RuleColourDialog *>(w)->dialogButtons[1]->click(); });
        form->settingsPanel()->ruleColourButton()->click();
        QCOMPARE(form->settings().ruleColour(), 0xFFFFFFu);
    }

    // A seal file that is damaged (or not a bitmap) is reported at start-up as stage 9 of the settings.
    void damagedSealWarnsAtStartUp()
    {
        const QString issuerSeal = DataRoot() + QStringLiteral("Corvid_Data/Pelmo_納品元/はんこ/壊れ商事.bmp");
        QVERIFY(QDir().mkpath(QFileInfo(issuerSeal).path()));
        {
            QFile damaged(issuerSeal);
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write("BM not really a bitmap");
        }
        SettingsFile settings;
        settings.Party[PartyBlock::IssuerName] = QStringLiteral("壊れ商事");
        const QByteArray kept = [] {
            QFile f(SettingsPath());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(WriteSettings(SettingsPath(), settings));
        {
            auto form = startWindow();
            QVERIFY(form);
            QCOMPARE(m_prompt.messages.size(), 1);
            QCOMPARE(m_prompt.messages[0].text,
                     QStringLiteral("設定ファイル読込みで、一部の旧バージョンの設定項目がリセットされます -9"));
            QVERIFY(!form->slipPrinting()->PrintOptions().sealShown);
        }
        QFile::remove(issuerSeal);
        QVERIFY(WriteFileSafely(SettingsPath(), kept));
    }

    void sealBoxMenuAndWriteBack()
    {
        auto form = startWindow();
        QVERIFY(form);
        SealBox *seal = (&form->seal());
        QVERIFY(seal->sealShown());
        QCOMPARE(seal->tag(), WriteBackSealPath(DataRoot()));
        // The issuer lines that reach below the seal's top are narrowed by its width.
        const int full = form->slipSheet()->partyField(5)->width();
        QVERIFY(form->slipSheet()->partyField(9)->width() < full - 60);
        QCOMPARE(seal->geometry().right() + 1, form->slipSheet()->partyField(5)->geometry().right() + 1);

        // Entry 0 drops the seal for now.
        seal->sealMenu->sealActions[0]->trigger();
        QVERIFY(!seal->sealShown());
        QCOMPARE(form->slipSheet()->partyField(9)->width(), full);
        QVERIFY(!form->slipPrinting()->PrintOptions().sealShown);
        // Opening a slip brings it back.
        form->editor().setPartyLine(PartyBlock::CustomerName, QStringLiteral("再"));
        seal->SelectIssuerSeal();
        QVERIFY(seal->sealShown());

        // At close the shown default seal is written back to its file.
        QFile::remove(WriteBackSealPath(DataRoot()));
        m_prompt.answers = {PromptAnswer::No};
        QVERIFY(form->close());
        QCOMPARE(QImage(WriteBackSealPath(DataRoot())).size(), QSize(76, 57));
    }

    // A scanned seal (283 pixels at 300 dpi) shows on the slip sheet at the 24 mm it prints at, beside the
    // issuer lines; the slip of kind 納品・領収証 for ¥110,000 reminds of the revenue stamp before printing.
    void scannedSealAndStampReminder()
    {
        const QString issuerSeal = DataRoot() + QStringLiteral("Corvid_Data/Pelmo_納品元/はんこ/印影商事.bmp");
        QVERIFY(QDir().mkpath(QFileInfo(issuerSeal).path()));
        QImage scan(283, 283, QImage::Format_RGB32);
        scan.fill(Qt::red);
        scan.setDotsPerMeterX(11811);
        scan.setDotsPerMeterY(11811);
        QVERIFY(scan.save(issuerSeal, "BMP"));
        auto form = startWindow();
        QVERIFY(form);
        SlipEditor &editor = form->editor();
        editor.setPartyLine(PartyBlock::IssuerName, QStringLiteral("印影商事"));
        SealBox *seal = (&form->seal());
        QVERIFY(seal->SelectIssuerSeal());
        QCOMPARE(seal->tag(), issuerSeal);
        QCOMPARE(seal->width(), Mm(283 / 300.0 * 25.4));
        // Its right edge on the issuer lines' full right edge; all five lines reach below its top.
        QVERIFY(qAbs(seal->geometry().right() + 1 - Mm(99.483 + 51.065)) <= 1);
        QCOMPARE(form->slipSheet()->partyField(5)->geometry().right() + 1, seal->x());

        editor.setSlipKind(QStringLiteral("納品・領収証"));
        editor.setPartyLine(PartyBlock::CustomerName, QStringLiteral("印紙商店"));
        editor.setSlipNumber(QStringLiteral("8"));
        editor.setProductName(0, QStringLiteral("工事一式"));
        editor.setQuantity(0, QStringLiteral("1"));
        editor.setUnitPrice(0, QStringLiteral("110000"));
        whenModal([](QWidget *w) { static_cast<PrinterDialog *>(w)->startCancelButtons[0]->click(); });
        form->runCommand(Command::Print);
        bool reminded = false;
        for (const auto &message : m_prompt.messages)
            reminded = reminded || message.text.contains(QStringLiteral("収入印紙を貼り、消印してください"));
        QVERIFY(reminded);
        QFile::remove(issuerSeal);
    }

    void windowAndSettingsGiveTheSameOptions()
    {
        // The print command reads the window's settings, pelmo-batch the saved settings file: a greyed box (2,
        // as a settings file may hold it) must print the same either way.
        auto form = startWindow();
        QVERIFY(form);
        SettingsPanel &panel = *form->settingsPanel();
        panel.flagBox(SettingFlag::Copy1)->setCheckState(Qt::PartiallyChecked);
        panel.flagBox(SettingFlag::PrintLineNumbers)->setCheckState(Qt::PartiallyChecked);
        panel.flagBox(SettingFlag::OmitTelephoneLine)->setCheckState(Qt::PartiallyChecked);
        const SlipPrintOptions window = form->slipPrinting()->PrintOptions();
        SettingsModel read;
        read.readFrom(form->CollectSettings());
        const SlipPrintOptions saved = SlipPrintOptionsFrom(read, form->printService().formLabels(), TaxRates{});
        QCOMPARE(saved.copies, window.copies);
        QCOMPARE(saved.printLineNumbers, window.printLineNumbers);
        QCOMPARE(saved.suppressTelephone, window.suppressTelephone);
    }

    // A seal picture replaced while the program runs is printed at once, and the write-back at close does
    // not put the old picture over the new file.
    void replacedSealIsUsedAtOnce()
    {
        const QString path = WriteBackSealPath(DataRoot());
        const auto writeSeal = [&path](QSize size, Qt::GlobalColor colour) {
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(colour);
            QVERIFY(picture.save(path, "BMP"));
        };
        writeSeal(QSize(76, 57), Qt::red);
        auto form = startWindow();
        QVERIFY(form);
        SealBox *seal = (&form->seal());
        QCOMPARE(seal->picture().size(), QSize(76, 57));

        writeSeal(QSize(95, 76), Qt::blue);
        const SlipPrintOptions options = form->slipPrinting()->PrintOptions();
        QCOMPARE(options.seal.size(), QSize(95, 76));
        QCOMPARE(options.seal.pixelColor(10, 10), QColor(Qt::blue));
        QCOMPARE(seal->size(), QSize(95, 76)); // the screen shows what prints

        // Dropped for now, it stays dropped though its file changes.
        seal->sealMenu->sealActions[0]->trigger();
        writeSeal(QSize(60, 60), Qt::green);
        QVERIFY(!form->slipPrinting()->PrintOptions().sealShown);
        seal->SelectIssuerSeal(); // as opening a slip or recalling an issuer does
        QCOMPARE(seal->picture().size(), QSize(60, 60));

        writeSeal(QSize(50, 40), Qt::yellow);
        m_prompt.answers = {PromptAnswer::No};
        QVERIFY(form->close());
        const QImage kept(path);
        QCOMPARE(kept.size(), QSize(50, 40));
        QCOMPARE(kept.pixelColor(5, 5), QColor(Qt::yellow));
        writeSeal(QSize(76, 57), Qt::red);
    }

private:
    std::unique_ptr<MainWindow> startWindow()
    {
        auto form = std::make_unique<MainWindow>();
        if (!form->startUp())
            return nullptr;
        form->show();
        return form;
    }

    ScriptedPrompt m_prompt;
    std::unique_ptr<PromptGuard> m_guard;
};

PELMO_TEST_MAIN(TestPrintUiMainWindow)
#include "tst_printui_mainwindow.moc"
