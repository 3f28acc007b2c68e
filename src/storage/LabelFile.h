#pragma once

#include <QList>
#include <QString>

#include <array>

// The label file "pelmlbl.txt" in ProgramDriveRoot: caption overrides, one per line. Line numbers from 1;
// a line past the end of the file counts as empty, and an empty line changes nothing.
//
//   1-5     captions 0-4 of the main window (item-table headers)
//   6       never applied (the hidden right-edge marker, caption 5, keeps its caption)
//   7-12    captions 6-11 of the main window (reduced-rate note, the three totals column headers, the
//           hidden "〒", "伝票No")
//   13      never applied
//   14, 15  the captions of the two tax-mode buttons (tax added, tax included)
//   16      CurrencyMark
//   17      the text of the honorific box (the default honorific)
//   18, 19  never applied
//   20-23   captions 0-3 of the invoice window
// Lines after 23 are not read.

enum class LabelTarget {
    MainCaption,    // the main window's caption at slot index
    TaxOption,     // the caption of the main window's tax-mode button index
    CurrencyMark,  // the application-wide CurrencyMark (index 0)
    Honorific,     // the text of the main window's honorific box (index 0)
    InvoiceCaption, // the invoice window's caption at slot index
};

struct LabelOverride
{
    int line = 0; // 1 to 23
    LabelTarget target = LabelTarget::MainCaption;
    int index = 0;
    QString text;

    bool operator==(const LabelOverride &) const = default;
};

constexpr int LabelFileLineCount = 23;

struct LabelFile
{
    bool present = false;                                // the file exists and was read
    std::array<QString, LabelFileLineCount> lines;       // lines 1 to 23, empty past the end
    QList<LabelOverride> overrides;                      // what to apply, in line order
    QString currencyMark;                                // line 16 (empty when the line is empty)
};

QString LabelFileName(); // "pelmlbl.txt"

// Reads the label file at path. A missing file gives present == false and no overrides.
LabelFile ReadLabelFile(const QString &path);

// The application-wide CurrencyMark: empty unless line 16 of the label file gives one. Printouts print it in
// front of totals in place of the yen sign.
QString CurrencyMark();
void SetCurrencyMark(const QString &mark);
