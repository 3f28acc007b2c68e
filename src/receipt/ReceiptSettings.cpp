/*
 * Stores the receipt window's prefix, suffix and reduced-print switch in a twelve-line text file
 * through the storage text helpers. Reading fills only the fields whose lines exist, and writing
 * always produces the full line count.
 */
#include "receipt/ReceiptSettings.h"

#include "core/Numbers.h"
#include "storage/TextFile.h"

#include <QStringList>

#include <cmath>

QString ReceiptSettingsPath(const QString &appDataDir)
{
    return appDataDir + QStringLiteral("/pelmR.ini");
}

bool ReadReceiptSettings(const QString &path, ReceiptSettings &settings)
{
    const TextFileContent content = ReadTextLines(path);
    // The settings are left untouched here.
    if (!content.opened) return false;
    const QStringList &lines = content.lines;
    if (lines.size() > 0) settings.Prefix = lines[0];
    if (lines.size() > 1) settings.Suffix = lines[1];
    if (lines.size() > 2) {
        // A check box takes 0, 1 or 2 (greyed counts as ticked); another value is refused.
        const double value = std::trunc(LeadingNumber(lines[2]));
        // For example, "1.9" truncates to 1 and ticks the box, "2" also ticks it, and "3" or "-1"
        // leave Reduced unchanged.
        if (value == 0.0 || value == 1.0 || value == 2.0) settings.Reduced = value != 0.0;
    }
    return true;
}

bool WriteReceiptSettings(const QString &path, const ReceiptSettings &settings)
{
    QStringList lines{settings.Prefix, settings.Suffix,
                      settings.Reduced ? QStringLiteral("1") : QStringLiteral("0")};
    // Pads the three written lines with nine empty ones up to ReceiptSettingsLineCount.
    while (lines.size() < ReceiptSettingsLineCount)
        lines << QString();
    return WriteTextLines(path, lines);
}
