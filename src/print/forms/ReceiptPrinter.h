#pragma once

#include "core/SlipDocument.h"

#include <QColor>
#include <QImage>
#include <QString>

class PageSurface;
struct ReceiptDocument;

// Everything the receipt printout reads besides the receipt itself: the main window's print settings, the
// receipt colour and the receipt window's seal box.
struct ReceiptPrintOptions
{
    bool copy = true;                               // 控1: one copy ("（控）") below the receipt
    QString verticalAdjust = QStringLiteral("0");   // the vertical print offset, mm
    QString horizontalAdjust = QStringLiteral("0"); // the horizontal print offset, mm
    bool suppressTelephone = false;                 // the customer's last line (telephone) is not printed
    QString currencyMark;                           // before the gross totals; empty = "\"
    QColor colour = QColor(0, 0, 192);              // the receipt colour: labels, rules, issuer lines
    TaxRates rates;                                 // for the rate captions of the totals rows
    // The seal box: its picture (null = none), shown or not, its top-left in the window in mm. It prints
    // at its real size (SealSizeMm), scaled with the receipt, and smaller only where it would leave the
    // sheet or reach into the other copy.
    QImage seal;
    bool sealShown = false;
    double sealLeft = 0;
    double sealTop = 0;
    // The issuer's registration number (登録番号), printed under the issuer lines; empty prints nothing.
    QString registrationNumber;
    // The dotted "収入印紙" box right of the customer block, for a receipt of ¥50,000 or more; printed on
    // the receipt itself, never on its （控） copy.
    bool revenueStampBox = false;
};

// Places a seal beside the receipt window's issuer lines (right edge on the lines' right edge, bottom on
// the last line's bottom). A null picture removes the seal.
void SetReceiptSeal(ReceiptPrintOptions &options, const QImage &seal);

// Draws the receipt and, with 控1, its copy 148.5 mm (times the zoom) lower, into the open document; the
// reduced print is drawn on a landscape page scaled by 0.7070707. Afterwards the page is portrait again.
// Leaves the document open.
void PrintReceipt(PageSurface &surface, const ReceiptDocument &receipt, const ReceiptPrintOptions &options);

// The file name (without ".pdf") the PDF printer gives a receipt: "領収証_" and the customer name.
QString ReceiptDocumentName(const ReceiptDocument &receipt);
