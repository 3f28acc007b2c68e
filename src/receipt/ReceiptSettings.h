#pragma once

#include <QString>

// The receipt settings file "pelmR.ini" in AppDataDir: twelve lines, CP932, CR LF. Line 1 the amount
// prefix, line 2 the amount suffix, line 3 "1" or "0" for "縮小して印刷する", lines 4 to 12 empty. Only
// lines 1 to 3 are read.
struct ReceiptSettings
{
    QString Prefix = QStringLiteral("\\");
    QString Suffix = QStringLiteral("-");
    bool Reduced = false;

    bool operator==(const ReceiptSettings &) const = default;
};

constexpr int ReceiptSettingsLineCount = 12;

// appDataDir + "/pelmR.ini".
QString ReceiptSettingsPath(const QString &appDataDir);

// Reads the file into settings: a missing file changes nothing, a shorter one fills the fields it has.
// Line 3 is read as a number (0 unticked, 1 or 2 ticked; anything else changes nothing). False when the
// file could not be read.
bool ReadReceiptSettings(const QString &path, ReceiptSettings &settings);

// Writes the whole file anew, safely. False when nothing was written (the old file is then untouched).
bool WriteReceiptSettings(const QString &path, const ReceiptSettings &settings);
