/*
 * Reads the label file's 23 lines into a LabelFile, keeping every line's text and turning each
 * non-empty line that has a target into an override. It also holds the application-wide currency
 * mark, which SetCurrencyMark stores and CurrencyMark returns.
 */
#include "storage/LabelFile.h"

#include "storage/DataPaths.h"

namespace {

// ReadLabelFile never sets this, so the caller must pass label.currencyMark to SetCurrencyMark.
QString g_currencyMark;

// What line n (1 to 23) overrides; false for the lines that are read and never applied.
bool TargetOfLine(int n, LabelTarget &target, int &index)
{
    if (n >= 1 && n <= 12 && n != 6) {
        target = LabelTarget::MainCaption;
        index = n - 1;
    } else if (n == 14 || n == 15) {
        target = LabelTarget::TaxOption;
        index = n - 14;
    } else if (n == 16) {
        target = LabelTarget::CurrencyMark;
        index = 0;
    } else if (n == 17) {
        target = LabelTarget::Honorific;
        index = 0;
    } else if (n >= 20 && n <= 23) {
        target = LabelTarget::InvoiceCaption;
        index = n - 20;
    } else {
        return false; // 6, 13, 18, 19
    }
    return true;
}

} // namespace

QString LabelFileName()
{
    return QStringLiteral("pelmlbl.txt");
}

LabelFile ReadLabelFile(const QString &path)
{
    LabelFile label;
    const HandMadeFile file = ReadHandMadeLines(path);
    if (!file.opened)
        return label;
    label.present = true;
    for (int n = 1; n <= LabelFileLineCount; ++n) {
        // value() gives an empty string past the end of the file, so a short file leaves its later
        // lines empty.
        const QString text = file.lines.value(n - 1);
        label.lines[static_cast<std::size_t>(n - 1)] = text;
        LabelTarget target;
        int index = 0;
        // The target is only used when TargetOfLine returned true.
        if (text.isEmpty() || !TargetOfLine(n, target, index))
            continue;
        label.overrides.append({n, target, index, text});
        if (target == LabelTarget::CurrencyMark)
            label.currencyMark = text;
    }
    return label;
}

QString CurrencyMark()
{
    return g_currencyMark;
}

void SetCurrencyMark(const QString &mark)
{
    g_currencyMark = mark;
}
