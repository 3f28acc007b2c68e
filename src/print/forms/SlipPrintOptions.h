#pragma once

#include "core/SlipDocument.h"
#include "print/forms/SlipFormGeometry.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <array>

constexpr int SlipLabelCount = 17; // caption slots 0-16; slot 12 has no label

// The captions of slots 0-16 as designed, with the rates of the slip's totals rows.
std::array<QString, SlipLabelCount> DefaultSlipLabelCaptions(const TaxRates &rates = {});

// Everything a slip printout reads besides the slip itself: the print settings of the main window, the
// captions and fonts of its fields and the seal box. Plain values, filled by whoever prints (the main
// window, continuous printing, the batch tool).
struct SlipPrintOptions
{
    // The copy boxes: 控1, 控2, 控3. CopyCount keeps the chain (控2 only with 控1, 控3 only with both).
    std::array<bool, 3> copies{true, false, false};
    // The copy names: a copy's title in place of the slip kind with "（控）", "（控2）", "（控3）".
    std::array<QString, 3> copyNames;
    // The ruled-line colour; white means eco printing.
    QColor ruleColour = QColor(0, 0, 192);
    QColor whiteRuleTextColor = QColor(0x60, 0x60, 0x60);
    // The print offsets: vertical (up - / down +) and horizontal (left - / right +), millimetres as typed.
    QString verticalAdjust = QStringLiteral("0");
    QString horizontalAdjust = QStringLiteral("0");
    bool printLineNumbers = false;   // "行番号を印刷する"
    bool suppressTelephone = false;  // "納品先情報最下行(電話番号)を印刷しない"
    QString currencyMark;            // printed before the gross totals; empty = "\" (the yen sign)
    std::array<QString, SlipLabelCount> labelCaptions = DefaultSlipLabelCaptions();
    QString exclusiveTaxCaption = QStringLiteral("外　　税"); // tax-added caption; empty: no tax-mode note
    SlipFormFonts fonts = SlipFormFonts::designed();
    // The issuer's registration number (登録番号), printed beside the issuer lines; empty prints nothing.
    QString registrationNumber;

    // The seal box: its picture (null = no seal), whether it is shown, and its place on the
    // slip sheet in mm (see SetSlipSeal). It prints at its real size (SealSizeMm), smaller only where it
    // would leave the sheet or its copy's part of it.
    QImage seal;
    bool sealShown = false;
    double sealLeft = 0;
    double sealTop = 0;
};

// Puts a seal picture into the options, placed beside the issuer lines of the slip sheet as the seal box
// is (right edge on the issuer lines' right edge, bottom on the last issuer line's bottom). A null picture
// removes the seal.
void SetSlipSeal(SlipPrintOptions &options, const QImage &seal);
