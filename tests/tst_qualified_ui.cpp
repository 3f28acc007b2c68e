// Qualified invoices from the main window: the registration number typed in the settings panel, the
// completeness question before printing ("印刷する / 戻る"), the number on the PDF, keeping the PDF in the
// archive, and the number kept in the settings file.
#include "BatchRun.h"
#include "TestHome.h"

#include "app/shell/MainWindow.h"
#include "settings/SettingsModel.h"
#include "app/printing/PrinterDialog.h"
#include "app/settings/SettingsPanel.h"
#include "app/slip/SlipSheet.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "platform/Printers.h"
#include "platform/Shell.h"
#include "storage/DataPaths.h"
#include "storage/IssuedArchive.h"
#include "storage/SettingsFile.h"
#include "storage/SlipFile.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace {

// Queues a press of the printer dialog's first start/cancel button for the next turn of the event
// loop. It must be called before each runCommand(Command::Print), because that call blocks inside
// the modal dialog and the queued lambda only runs once the dialog's own loop spins. Each print
// needs a fresh call, since a single shot fires once.
void clickStartWhenModal()
{
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<PrinterDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->startCancelButtons[0]->click();
    });
}

} // namespace

void editorSample(MainWindow &form)
{
    SlipEditor &editor = form.editor();
    editor.setPartyLine(PartyBlock::CustomerName, QStringLiteral("山田商店"));
    editor.setPartyLine(5, QStringLiteral("〒530-0001"));
    editor.setPartyLine(6, QStringLiteral("大阪府大阪市北区梅田1-2-3"));
    editor.setPartyLine(8, QStringLiteral("青葉商事株式会社"));
    editor.setPartyLine(9, QStringLiteral("TEL 06-9876-5432"));
    editor.setProductName(0, QStringLiteral("りんご"));
}

class TestQualifiedUi : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. It creates the program folder under the test home and pins today
    // to 2026-12-13, so dates and file names built from them stay fixed. It also makes the PDF
    // printer the only installed printer and the default, so every Print command in these tests
    // writes a PDF.
    void initTestCase()
    {
        dataPaths().ProgramFolder = QDir::homePath() + QStringLiteral("/program");
        QDir().mkpath(dataPaths().ProgramFolder);
        SetToday(QDate(2026, 12, 13));
        Printers::SetInstalledNamesForTesting(QStringList{Printers::PdfPrinterName()}, Printers::PdfPrinterName());
    }

    void typedNumberIsMadeCanonical()
    {
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        MainWindow form;
        QVERIFY(form.startUp());
        form.show();
        SettingsPanel &panel = *form.settingsPanel();
        form.runCommand(Command::OpenSettings);
        QVERIFY(panel.isVisible());
        panel.registrationNumberField()->setFocus();
        // Full-width letters and digits with full-width hyphens must come back as plain ASCII with
        // an upper-case T and no hyphens once Return ends the edit.
        panel.registrationNumberField()->setText(QStringLiteral("ｔ７０１０－７０５０－００７２６")); // as an input method commits it
        QTest::keyClick(panel.registrationNumberField(), Qt::Key_Return);
        QCOMPARE(panel.registrationNumberField()->text(), QStringLiteral("T7010705000726"));
        // This number differs from the accepted one below only in its last digit, and it stays in
        // the field with the warning shown rather than being rejected.
        QVERIFY(panel.registrationWarning()->isVisible()); // kept, but flagged
        panel.registrationNumberField()->clear();
        // Typed with spaces and no Return yet, so the warning still reflects the previous number.
        QTest::keyClicks(panel.registrationNumberField(), QStringLiteral("T 7010 7050 00725"));
        // The warning follows the number when editing ends, not at every key typed.
        QVERIFY(panel.registrationWarning()->isVisible());
        QTest::keyClick(panel.registrationNumberField(), Qt::Key_Return);
        QCOMPARE(panel.registrationNumberField()->text(), QStringLiteral("T7010705000725"));
        QVERIFY(!panel.registrationWarning()->isVisible());
        // After a valid number, the qualified check is on while keeping issued PDFs stays off
        // unless it is ticked.
        QVERIFY(panel.flagBox(SettingFlag::CheckQualified)->isChecked());
        QVERIFY(!panel.flagBox(SettingFlag::KeepIssuedPdfs)->isChecked());
        // The slip sheet shows the number as it prints; cleared, nothing shows.
        QLabel *onSheet = form.slipSheet()->registrationLabel();
        QVERIFY(onSheet->isVisibleTo(form.slipSheet()));
        QVERIFY(onSheet->text().contains(QStringLiteral("T7010705000725")));
        // Screenshots are taken only when PELMO_SCREENSHOT_DIR is set, so ordinary runs skip this
        // branch.
        const QString shots = qEnvironmentVariable("PELMO_SCREENSHOT_DIR");
        if (!shots.isEmpty()) {
            QVERIFY(form.grab().save(shots + QStringLiteral("/qualified-settings.png")));
            form.runCommand(Command::CloseSettings);
            editorSample(form);
            QVERIFY(form.grab().save(shots + QStringLiteral("/qualified-slip.png")));
        }
        // CollectSettings stores the flags as integers, 1 for on and 0 for off. CheckArchive is 0
        // here because the keep-PDFs box was left unticked.
        const SettingsFile collected = form.CollectSettings();
        QCOMPARE(collected.RegistrationNumber, QStringLiteral("T7010705000725"));
        QCOMPARE(collected.CheckQualified, 1);
        QCOMPARE(collected.CheckArchive, 0);
        // Clearing the number through the settings model, not the field, must still hide the label
        // on the slip sheet.
        form.settings().setRegistrationNumber(QString());
        QVERIFY(!onSheet->isVisibleTo(form.slipSheet()));
    }

    void printAsksKeepsAndArchives()
    {
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        RecordingShell shell;
        ShellGuard shellGuard(&shell);
        MainWindow form;
        QVERIFY(form.startUp());
        form.show();
        SettingsPanel &panel = *form.settingsPanel();
        form.settings().setRegistrationNumber(QStringLiteral("T7010705000725"));
        panel.flagBox(SettingFlag::KeepIssuedPdfs)->setChecked(true);
        SlipEditor &editor = form.editor();
        editor.setSlipDate(QStringLiteral("2026/12/13"));
        editor.setPartyLine(PartyBlock::CustomerName, QStringLiteral("山田商店"));
        editor.setSlipNumber(QStringLiteral("123"));
        editor.setProductName(0, QStringLiteral("りんご"));
        editor.setQuantity(0, QStringLiteral("3"));
        editor.setUnitPrice(0, QStringLiteral("150"));
        // The slip file and the desktop PDF are both named from the date, the slip number and the
        // customer name, so the checks below can predict their paths.
        const QString fileName = SlipFileName(editor.document().SlipDate, editor.document().SlipNumber,
                                              editor.document().Party[PartyBlock::CustomerName]);
        const QString pdf = QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
                                .filePath(fileName + QStringLiteral(".pdf"));

        // No issuer name: the question lists it; 戻る prints nothing and saves nothing.
        prompt.answers = {PromptAnswer::No};
        clickStartWhenModal();
        form.runCommand(Command::Print);
        // No issuer name is set yet, so exactly one question appears. It offers print-or-back and
        // names the issuer as missing.
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(prompt.messages.at(0).buttons, PromptButtons::PrintOrBack);
        QVERIFY(prompt.messages.at(0).text.contains(QStringLiteral("発行者")));
        // Answering 戻る must leave neither the desktop PDF nor the slip file behind.
        QVERIFY(!QFileInfo::exists(pdf));
        QVERIFY(!QFileInfo::exists(SlipFilePath(SlipFolder(DataRoot()), fileName)));

        // 印刷する: printed with the number, and kept.
        prompt.answers = {PromptAnswer::Yes};
        clickStartWhenModal();
        form.runCommand(Command::Print);
        QVERIFY(QFileInfo::exists(pdf));
        QVERIFY(pdfText(pdf).contains(QStringLiteral("T7010705000725")));
        // With KeepIssuedPdfs ticked, the archive index gains one entry. Its date is in yyyymmdd
        // form, its file name starts with date and customer, and its SHA-256 hash matches the
        // desktop PDF byte for byte.
        const QList<ArchiveEntry> kept = ReadArchiveIndex(DataRoot());
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.at(0).party, QStringLiteral("山田商店"));
        QCOMPARE(kept.at(0).date, QStringLiteral("20261213"));
        QVERIFY(kept.at(0).fileName.startsWith(QStringLiteral("20261213_山田商店_")));
        QCOMPARE(FileSha256(ArchivedFilePath(DataRoot(), kept.at(0).fileName)), FileSha256(pdf));

        // Complete now: nothing is asked.
        editor.setPartyLine(PartyBlock::IssuerName, QStringLiteral("Qavo商会"));
        prompt.messages.clear();
        // The default answer Yes replies to the overwrite questions for the existing slip file and
        // PDF. No print-or-back question may appear among the messages.
        prompt.defaultAnswer = PromptAnswer::Yes; // replace the slip file and the desktop PDF
        clickStartWhenModal();
        form.runCommand(Command::Print);
        for (const ScriptedPrompt::Message &m : prompt.messages)
            QVERIFY2(m.buttons != PromptButtons::PrintOrBack, qPrintable(m.text));
        // The second print adds a second archive entry instead of replacing the first.
        QCOMPARE(ReadArchiveIndex(DataRoot()).size(), 2); // a re-issue is kept beside the first
    }

    // A simplified invoice (walk-in customers): off at first; when on, a slip without a customer prints
    // without the question, and the choice is kept for the next start.
    void simplifiedInvoiceNeedsNoAddressee()
    {
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        RecordingShell shell;
        ShellGuard shellGuard(&shell);
        {
            MainWindow form;
            QVERIFY(form.startUp());
            form.show();
            SettingsPanel &panel = *form.settingsPanel();
            QVERIFY(!panel.flagBox(SettingFlag::SimplifiedInvoice)->isChecked());
            QCOMPARE(panel.flagBox(SettingFlag::SimplifiedInvoice)->text(), QStringLiteral("適格簡易請求書（宛名なし）として確認する"));
            // The simplified-invoice box is enabled only while the qualified check is on, and it
            // follows that box both ways.
            panel.flagBox(SettingFlag::CheckQualified)->setChecked(false);
            QVERIFY(!panel.flagBox(SettingFlag::SimplifiedInvoice)->isEnabled()); // it only says how to check
            panel.flagBox(SettingFlag::CheckQualified)->setChecked(true);
            QVERIFY(panel.flagBox(SettingFlag::SimplifiedInvoice)->isEnabled());
            form.settings().setRegistrationNumber(QStringLiteral("T7010705000725"));
            editorSample(form);
            SlipEditor &editor = form.editor();
            editor.setSlipDate(QStringLiteral("2026/12/13"));
            editor.setSlipNumber(QStringLiteral("501"));
            // An empty customer name is what triggers the 宛名 question while simplified invoices
            // are off.
            editor.setPartyLine(PartyBlock::CustomerName, QString());

            prompt.answers = {PromptAnswer::No}; // 戻る
            clickStartWhenModal();
            form.runCommand(Command::Print);
            QCOMPARE(prompt.messages.size(), 1);
            QVERIFY(prompt.messages.at(0).text.contains(QStringLiteral("宛名")));

            panel.flagBox(SettingFlag::SimplifiedInvoice)->click();
            prompt.messages.clear();
            prompt.defaultAnswer = PromptAnswer::Yes;
            clickStartWhenModal();
            form.runCommand(Command::Print);
            for (const ScriptedPrompt::Message &m : prompt.messages)
                QVERIFY2(m.buttons != PromptButtons::PrintOrBack, qPrintable(m.text));
            // Once ticked, the simplified-invoice flag is collected as 1.
            QCOMPARE(form.CollectSettings().SimplifiedInvoice, 1);
            // Any question raised while closing is answered No, and close must still succeed.
            prompt.defaultAnswer = PromptAnswer::No;
            QVERIFY(form.close());
        }
        MainWindow again;
        QVERIFY(again.startUp());
        again.show();
        QVERIFY(again.settingsPanel()->flagBox(SettingFlag::SimplifiedInvoice)->isChecked());
        // Unticked before closing, so the settings left in the test home hold the flag off again.
        again.settingsPanel()->flagBox(SettingFlag::SimplifiedInvoice)->setChecked(false);
        QVERIFY(again.close());
    }
};

PELMO_TEST_MAIN(TestQualifiedUi)
#include "tst_qualified_ui.moc"
