#pragma once

#include "core/SlipDocument.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

struct CombinedInvoice;
struct ReceiptDocument;

// The completeness check of a qualified invoice (適格請求書): before a slip, invoice or receipt is printed,
// the items such a document must carry are looked at and whatever is missing is listed in one question.
// It is a notice only: the user may always print.

// The first day on which documents are checked (2023/10/01).
constexpr int QualifiedInvoiceStart = 20231001;

// What a document shows of the items a qualified invoice needs.
struct QualifiedFacts
{
    QString registrationNumber; // the issuer's 登録番号 as set
    QString issuerName;
    QString date; // as shown (yyyy/MM/dd)
    QString recipient;
    int items = 0; // item lines (for a receipt: a proviso naming what was paid for)
    bool receipt = false;
    bool reducedItems = false;    // some item is taxed at the reduced rate
    bool reducedNoteShown = true; // the note explaining the reduced-rate mark is printed
    bool perRateShown = true;     // base and tax per rate are printed
    bool perRateTaxShown = true;  // the tax per rate is printed
    bool ratesShown = true;       // the rates are printed
    // Checked as a simplified invoice (適格簡易請求書, for retail shops, restaurants, taxis): no addressee is
    // needed, and either the tax per rate or the rates will do.
    bool simplified = false;
};

// The facts checked as a simplified invoice or not, as the settings say.
inline QualifiedFacts CheckedAsSimplified(QualifiedFacts facts, bool simplified)
{
    facts.simplified = simplified;
    return facts;
}

// Whether the check applies: a number is set and the date is not before 2023/10/01 (an unreadable date is
// checked, and listed as missing).
bool QualifiedCheckApplies(const QualifiedFacts &facts);

// The missing items, in the words of the question; empty when nothing is missing.
QStringList MissingQualifiedItems(const QualifiedFacts &facts);

// Asks "印刷する / 戻る" when the check applies and something is missing. True when printing goes on.
bool ConfirmQualifiedPrint(const QualifiedFacts &facts);
// The same for a run of documents printed together (continuous printing): one question listing what any
// of them misses, each item once.
bool ConfirmQualifiedPrint(const QList<QualifiedFacts> &documents);

// The facts of a slip printed with the given captions (slots 0-16 of the slip form).
QualifiedFacts QualifiedFactsOfSlip(const SlipDocument &slip, const std::array<QString, 17> &captions,
                                    const QString &registrationNumber);
QualifiedFacts QualifiedFactsOfInvoice(const CombinedInvoice &invoice, const QString &date,
                                       const QString &registrationNumber);
QualifiedFacts QualifiedFactsOfReceipt(const ReceiptDocument &receipt, const QString &registrationNumber);
