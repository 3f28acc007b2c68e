#include "app/exchange/GroupPrinting.h"

#include "app/exchange/GroupLists.h"
#include "app/history/SlipFileActions.h"
#include "app/printing/SlipPrintCommands.h"
#include "app/printing/PrintService.h"
#include "core/NumberFormat.h"
#include "core/Numbers.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "export/IssuedEntries.h"
#include "parties/QualifiedCheck.h"
#include "platform/DocumentJob.h"
#include "print/surfaces/PageSurface.h"
#include "print/forms/SlipPrinter.h"
#include "receipt/RevenueStamp.h"
#include "storage/GroupList.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Keeps every member's slip of a continuous run as a PDF of its own; the members that could not be kept
// are named in one notice.
void keepMembersPdfs(const DocumentJob &job, const QList<SlipDocument> &printed, const SlipPrintOptions &options)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList failures;
    ArchiveResult failed;
    for (const SlipDocument &slip : printed) {
        const ArchiveResult result = job.keepSlip(slip, options);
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

} // namespace

void PrintGroup(GroupPrintOrder order, SlipEditor &editor, GroupLists &groups, SlipFileActions &slipFiles, PrintService &printing,
                const SlipPrintCommands &slipPrinting)
{
    if (!printing.choosePrinter()) return;
    const qsizetype members = groups.members().size();
    if (members == 0) {
        prompts().notify(QStringLiteral("このグループには登録がありません"), PromptIcon::Information);
        return;
    }
    if (LeadingNumber(editor.document().SlipNumber) < 1) editor.setSlipNumber(QStringLiteral("000001"));
    const QStringList &list = groups.entries(order);
    const SlipPrintOptions options = slipPrinting.PrintOptions();
    // The completeness check looks at every member's slip as it will be printed: the slip on screen with
    // the member's customer lines. One question lists what any of them misses.
    QList<QualifiedFacts> documents;
    for (qsizetype i = 0; i < members && i < list.size(); ++i) {
        const QString &entry = list[i];
        if (!entry.startsWith(QStringLiteral("■"))) continue;
        SlipDocument slip = editor.document();
        FillCustomerFromGroup(slip.Party, groups.groupFolder(), entry);
        documents << QualifiedFactsOfSlip(slip, options.labelCaptions, options.registrationNumber);
    }
    if (!printing.confirmComplete(documents))
        return; // 戻る: back to the slip to complete it
    // Every member's slip carries the same amounts: one reminder for the run.
    if (const QString stamp = RevenueStampReminder(editor.document()); !stamp.isEmpty())
        prompts().notify(stamp, PromptIcon::Information);
    const QString documentName = QFileInfo(groups.groupFolder()).fileName();
    QWidget *focused = QApplication::focusWidget();
    QList<SlipDocument> printed;
    QString stoppedAt;
    QString stopReason;
    const auto draw = [&](PageSurface &surface) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (qsizetype i = 0; i < members && i < list.size(); ++i) {
            const QString &entry = list[i];
            if (!entry.startsWith(QStringLiteral("■"))) continue;
            groups.fillCustomer(entry);
            // Each member's slip is a slip of its own: it never replaces the file the slip on screen came from.
            editor.setFiledName(QString());
            // Each member's slip is filed under its own name before it is printed.
            const SlipSaveResult saved = slipFiles.saveSlip(false);
            if (!saved.saved && !saved.declined) {
                stoppedAt = entry;
                stopReason = saved.error;
                break;
            }
            PrintSlip(surface, editor.document(), options);
            printed << editor.document();
            surface.NewPage();
            editor.setSlipNumber(FormatSixDigits(LeadingNumber(editor.document().SlipNumber) + 1));
        }
        surface.EndDoc();
        QApplication::restoreOverrideCursor();
        if (focused) focused->setFocus(Qt::OtherFocusReason);
    };
    // Each member's slip is an issued document of its own: kept one by one once the run is written.
    const std::unique_ptr<PrintOutput> output = printing.print(documentName, draw);
    if (output && printing.keepsPdf(*output))
        keepMembersPdfs(printing.job(), printed, options);
    if (!stoppedAt.isEmpty()) {
        QString text = QStringLiteral("「") + stoppedAt +
                       QStringLiteral("」の伝票を保存できなかったため、連続印刷をここで中止しました。\n"
                                      "この宛先とそれ以降の宛先は印刷されていません。");
        if (!stopReason.isEmpty()) text += QLatin1Char('\n') + stopReason;
        prompts().notify(text, PromptIcon::Exclamation);
    }
}
