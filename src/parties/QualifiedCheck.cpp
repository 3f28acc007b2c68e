/*
 * Decides what a qualified-invoice document lacks before it is printed. The QualifiedFactsOf…
 * builders read a slip, combined invoice or receipt into QualifiedFacts, judging only what would
 * be printed: which captions are non-empty and which item lines have a name. QualifiedCheckApplies
 * picks the documents to check by number and date. MissingQualifiedItems turns one document's
 * facts into lines of the question, and ConfirmQualifiedPrint gathers them for a whole run and
 * asks once.
 */
#include "parties/QualifiedCheck.h"

#include "core/Prompt.h"
#include "core/SlipDates.h"
#include "invoice/CombinedInvoice.h"
#include "parties/RegistrationNumber.h"
#include "receipt/ReceiptDocument.h"

bool QualifiedCheckApplies(const QualifiedFacts &f)
{
    // A blank number turns the check off, so a missing number is never listed; only a wrong one
    // is.
    if (f.registrationNumber.trimmed().isEmpty()) return false;
    const std::optional<std::int32_t> key = DateKey(f.date);
    // An unreadable date is checked, and MissingQualifiedItems lists it. A date before
    // QualifiedInvoiceStart, such as 2023/09/30, is not checked.
    return !key || *key >= QualifiedInvoiceStart;
}

QStringList MissingQualifiedItems(const QualifiedFacts &f)
{
    QStringList missing;
    if (f.issuerName.trimmed().isEmpty())
        missing << QStringLiteral("発行者の氏名または名称（納品元の4行目）");
    // The number stands in the text, so documents with different wrong numbers give separate
    // lines.
    if (!IsValidRegistrationNumber(f.registrationNumber))
        missing << QStringLiteral("正しい登録番号（検査数字が合いません: %1）").arg(f.registrationNumber);
    if (!DateKey(f.date)) missing << QStringLiteral("取引の日付");
    if (!f.simplified && f.recipient.trimmed().isEmpty())
        missing << QStringLiteral("宛名（お客様の氏名または名称）");
    if (f.items <= 0)
        missing << (f.receipt ? QStringLiteral("但し書き（取引の内容）") : QStringLiteral("品名（1行以上）"));
    if (f.reducedItems && !f.reducedNoteShown)
        missing << QStringLiteral("軽減税率の対象であることの表示（※印の注記）");
    // A simplified invoice needs no addressee and only one of per-rate tax or rates. With
    // perRateTaxShown false and ratesShown true, nothing more is listed. It returns before the
    // full invoice's two checks.
    if (f.simplified) {
        if (!f.perRateTaxShown && !f.ratesShown)
            missing << QStringLiteral("税率ごとの消費税額または適用税率の表示");
        return missing;
    }
    if (!f.perRateShown) missing << QStringLiteral("税率ごとの本体金額と消費税額");
    if (!f.ratesShown) missing << QStringLiteral("適用税率の表示");
    return missing;
}

bool ConfirmQualifiedPrint(const QualifiedFacts &facts)
{
    return ConfirmQualifiedPrint(QList<QualifiedFacts>{facts});
}

bool ConfirmQualifiedPrint(const QList<QualifiedFacts> &documents)
{
    QStringList missing;
    // Starts true only for a non-empty run and stays true only when every document, checked or
    // not, is simplified; the question then names the simplified form.
    bool simplified = !documents.isEmpty();
    for (const QualifiedFacts &facts : documents) {
        if (QualifiedCheckApplies(facts)) missing += MissingQualifiedItems(facts);
        simplified = simplified && facts.simplified;
    }
    // Two slips missing the same item list it once.
    missing.removeDuplicates();
    // An empty run, or one where no document has anything missing, prints without a question.
    if (missing.isEmpty()) return true;
    const QString kind = simplified ? QStringLiteral("適格簡易請求書（簡易インボイス）")
                                    : QStringLiteral("適格請求書（インボイス）");
    const QString text = kind + QStringLiteral("として、次の記載が足りません。\n\n・") +
                         missing.join(QStringLiteral("\n・")) + QStringLiteral("\n\nこのまま印刷しますか？");
    return prompts().ask(AppTitle(), text, PromptIcon::Exclamation, PromptButtons::PrintOrBack) ==
           PromptAnswer::Yes;
}

QualifiedFacts QualifiedFactsOfSlip(const SlipDocument &slip, const std::array<QString, 17> &captions,
                                    const QString &registrationNumber)
{
    QualifiedFacts f;
    f.registrationNumber = registrationNumber;
    f.issuerName = slip.Party[PartyBlock::IssuerName];
    f.date = slip.SlipDate;
    f.recipient = slip.Party[PartyBlock::CustomerName];
    for (int i = 0; i < SlipRowCount; ++i) {
        const SlipRow &r = slip.row(i);
        if (r.ProductName.trimmed().isEmpty()) continue;
        ++f.items;
        // Only a ReducedRate of exactly 1 marks a row reduced.
        f.reducedItems = f.reducedItems || r.ReducedRate == 1;
    }
    // Caption slot 6 counts as the reduced-rate note and 7 as the per-rate tax. Slots 7 and 8
    // together count as base and tax per rate, and 14 and 15 as the two rates.
    f.reducedNoteShown = !captions[6].isEmpty();
    f.perRateShown = !captions[7].isEmpty() && !captions[8].isEmpty();
    f.perRateTaxShown = !captions[7].isEmpty();
    f.ratesShown = !captions[14].isEmpty() && !captions[15].isEmpty();
    return f;
}

QualifiedFacts QualifiedFactsOfInvoice(const CombinedInvoice &invoice, const QString &date,
                                       const QString &registrationNumber)
{
    QualifiedFacts f;
    f.registrationNumber = registrationNumber;
    f.issuerName = invoice.Party[PartyBlock::IssuerName];
    f.date = date;
    f.recipient = invoice.Party[PartyBlock::CustomerName];
    for (const InvoiceDetailRow &row : invoice.Details) {
        // A detail row is an item only when its third column holds text; text in its fourth column
        // marks it reduced.
        if (row[2].trimmed().isEmpty()) continue;
        ++f.items;
        f.reducedItems = f.reducedItems || !row[3].trimmed().isEmpty();
    }
    const auto shown = [&invoice](std::size_t slot) { return !invoice.Captions[slot].isEmpty(); };
    f.reducedNoteShown = shown(InvoiceSlot::ReducedRateNote);
    f.perRateShown = shown(InvoiceSlot::TaxColumn) && shown(InvoiceSlot::BaseColumn);
    f.perRateTaxShown = shown(InvoiceSlot::TaxColumn);
    f.ratesShown = shown(InvoiceSlot::FirstRate) && shown(InvoiceSlot::SecondRate);
    return f;
}

QualifiedFacts QualifiedFactsOfReceipt(const ReceiptDocument &receipt, const QString &registrationNumber)
{
    QualifiedFacts f;
    f.receipt = true;
    f.registrationNumber = registrationNumber;
    f.issuerName = receipt.Party[PartyBlock::IssuerName];
    f.date = receipt.Date;
    f.recipient = receipt.Party[PartyBlock::CustomerName];
    f.items = receipt.Proviso.trimmed().isEmpty() ? 0 : 1;
    // The receipt's totals box shows base and tax per rate when they were handed over.
    bool perRate = false;
    for (int j = 0; j < 2; ++j)
        perRate = perRate || !receipt.Totals[static_cast<std::size_t>(j)].Tax.trimmed().isEmpty();
    // reducedItems stays false, and reducedNoteShown and ratesShown keep their default true, so a
    // receipt is never faulted for the reduced-rate note or the rates.
    f.perRateShown = perRate;
    f.perRateTaxShown = perRate;
    return f;
}
