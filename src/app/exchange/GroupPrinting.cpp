#include "app/exchange/GroupPrinting.h"

#include "app/ContinuousBand.h"
#include "app/Form1.h"
#include "app/FormPrt.h"
#include "app/GroupLists.h"
#include "app/QualifiedPrinting.h"
#include "app/ScreenUnits.h"
#include "app/SlipFileActions.h"
#include "app/SlipPrintCommands.h"
#include "app/SlipSheet.h"
#include "app/ToolbarBand.h"
#include "core/NumberFormat.h"
#include "core/Numbers.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "export/IssuedEntries.h"
#include "parties/QualifiedCheck.h"
#include "platform/IssuedSlipPdf.h"
#include "platform/Printers.h"
#include "print/surfaces/PageSurface.h"
#include "print/forms/SlipPrinter.h"
#include "receipt/RevenueStamp.h"
#include "storage/DataPaths.h"
#include "storage/GroupList.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

void ShowContinuousPrintMode(Form1 &form)
{
    form.PictureComR->setInnerWidth(form.width());
    form.PictureComR->show();
    form.PictureComR->raise();
    form.PictureComR1->show();
    form.PictureComR1->raise();
    // The caption under the toolbar names the group; the overlay stands where the customer lines were.
    const GroupLists &groups = *form.groupLists;
    form.PictureV0->LabelComR->setText(QStringLiteral("　連続印刷モード：") +
                                       QFileInfo(groups.groupFolder()).fileName() + QStringLiteral("（") +
                                       QString::number(groups.FileG->count()) +
                                       QStringLiteral("件）　宛先はグループの登録から順に差し込まれます"));
    form.PictureV0->LabelComR->show();
    form.PictureV0->LabelComR->raise();
    auto *overlayText = form.PictureComR1->findChild<QLabel *>(QStringLiteral("overlayText"));
    if (!overlayText) {
        overlayText = new QLabel(
            QStringLiteral("宛先（連続印刷）\n\nグループの登録から\n1件ずつ差し込みます"), form.PictureComR1);
        overlayText->setObjectName(QStringLiteral("overlayText"));
        overlayText->setAlignment(Qt::AlignCenter);
        overlayText->setGeometry(form.PictureComR1->rect());
        overlayText->show();
    }
    const QColor face = form.palette().color(QPalette::Button);
    for (QWidget *w : {static_cast<QWidget *>(&form), static_cast<QWidget *>(form.Picture1),
                       static_cast<QWidget *>(form.PictureV0->OptionEx[0]),
                       static_cast<QWidget *>(form.PictureV0->OptionEx[1]),
                       static_cast<QWidget *>(form.PictureV0->OptionEx[2]),
                       static_cast<QWidget *>(form.PictureV0->CheckOHikae[0]),
                       static_cast<QWidget *>(form.PictureV0->CheckOHikae[1]),
                       static_cast<QWidget *>(form.Picture1->OptionZ[0]),
                       static_cast<QWidget *>(form.Picture1->OptionZ[1])})
        PaintBackground(w, face);
    for (int i = 0; i <= PartyBlock::CustomerLastLine; ++i) {
        form.editor().setPartyLine(i, QString());
        form.Picture1->Text1[static_cast<std::size_t>(i)]->hide();
    }
}

void PrintGroup(Form1 &form, int mode)
{
    if (!form.printing->formPrt().Run()) return;
    GroupLists &groups = *form.groupLists;
    const int members = groups.FileG->count();
    if (members == 0) {
        prompts().notify(QStringLiteral("このグループには登録がありません"), PromptIcon::Information);
        return;
    }
    SlipEditor &editor = form.editor();
    if (LeadingNumber(editor.document().SlipNumber) < 1) editor.setSlipNumber(QStringLiteral("000001"));
    QListWidget *list = mode == 1 ? groups.FileG : groups.ListNarabi;
    const SlipPrintOptions options = form.printing->PrintOptions();
    // The completeness check looks at every member's slip as it will be printed: the slip on screen with
    // the member's customer lines. One question lists what any of them misses.
    QList<QualifiedFacts> documents;
    for (int i = 0; i < members && i < list->count(); ++i) {
        const QString entry = list->item(i)->text();
        if (!entry.startsWith(QStringLiteral("■"))) continue;
        SlipDocument slip = editor.document();
        FillCustomerFromGroup(slip.Party, groups.groupFolder(), entry);
        documents << QualifiedFactsOfSlip(slip, options.labelCaptions, options.registrationNumber);
    }
    if (!QualifiedPrinting::ConfirmPrint(*form.PictureOption, documents))
        return; // 戻る: back to the slip to complete it
    // Every member's slip carries the same amounts: one reminder for the run.
    if (const QString stamp = RevenueStampReminder(editor.document()); !stamp.isEmpty())
        prompts().notify(stamp, PromptIcon::Information);
    const QString documentName = QFileInfo(groups.groupFolder()).fileName();
    const std::unique_ptr<PrintOutput> output = PrintOutput::open(Printers::CurrentName(), documentName);
    if (!output)
        return; // the PDF file was not to be replaced, or its folder cannot be written (already told)

    QWidget *focused = QApplication::focusWidget();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Each member's slip is an issued document of its own: kept one by one once the run is written.
    const bool keep = QualifiedPrinting::KeepsPdf(*form.PictureOption, *output);
    QList<SlipDocument> printed;
    QString stoppedAt;
    QString stopReason;
    {
        const std::unique_ptr<PageSurface> page = output->openSurface();
        PageSurface &surface = *page;
        for (int i = 0; i < members && i < list->count(); ++i) {
            const QString entry = list->item(i)->text();
            if (!entry.startsWith(QStringLiteral("■"))) continue;
            groups.selectEntry(list, i);
            // Each member's slip is a slip of its own: it never replaces the file the slip on screen came from.
            editor.setFiledName(QString());
            // Each member's slip is filed under its own name before it is printed.
            const SlipSaveResult saved = form.slipFiles->saveSlip(false);
            if (!saved.saved && !saved.declined) {
                stoppedAt = entry;
                stopReason = saved.error;
                break;
            }
            PrintSlip(surface, editor.document(), options);
            if (keep) printed << editor.document();
            surface.NewPage();
            editor.setSlipNumber(FormatSixDigits(LeadingNumber(editor.document().SlipNumber) + 1));
        }
        surface.EndDoc();
    }
    QApplication::restoreOverrideCursor();
    if (focused) focused->setFocus(Qt::OtherFocusReason);
    if (!output->finish()) {
        if (!output->pdfPath().isEmpty())
            prompts().notify(output->pdfPath() + QStringLiteral("\nを保存できませんでした。") +
                             output->errorText());
    } else if (keep) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QStringList failures;
        ArchiveResult failed;
        for (const SlipDocument &slip : std::as_const(printed)) {
            const ArchiveResult result = ArchiveSlipAsOwnPdf(DataRoot(), slip, options);
            if (!result.ok) {
                failures << slip.Party[PartyBlock::CustomerName].trimmed() + QStringLiteral("（") +
                                ArchiveEntryOfSlip(slip).number + QStringLiteral("）");
                failed = result;
            }
        }
        QApplication::restoreOverrideCursor();
        if (!failures.isEmpty())
            prompts().notify(ArchiveFailureNotice(failed) + QStringLiteral("\n保存できなかった伝票: ") +
                             failures.join(QStringLiteral("、")));
    }
    if (!stoppedAt.isEmpty()) {
        QString text = QStringLiteral("「") + stoppedAt +
                       QStringLiteral("」の伝票を保存できなかったため、連続印刷をここで中止しました。\n"
                                      "この宛先とそれ以降の宛先は印刷されていません。");
        if (!stopReason.isEmpty()) text += QLatin1Char('\n') + stopReason;
        prompts().notify(text, PromptIcon::Exclamation);
    }
}
