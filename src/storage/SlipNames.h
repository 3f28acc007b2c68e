#pragma once

#include <QString>
#include <QStringList>

// The user's own slip kinds, which follow the five fixed kinds in the slip-kind list of the main window.

// "伝票名.txt": one extra slip kind per non-empty line.
QString SlipNameFileName();

// Start-up: a "伝票名.txt" in programDriveRoot is moved into the program folder (replacing the copy
// there; removed from programDriveRoot only once the copy is written), then the program folder's copy is
// read. When the program folder cannot take the file (an installed program's folder is often read-only),
// the file stays where it is and is read there. Returns the non-empty lines, in order; none when neither
// file exists.
QStringList LoadSlipNameFile(const QString &programDriveRoot, const QString &programFolder);

// The whole slip-kind list: the fixed kinds, then every non-empty piece of the settings panel's slip-name
// box split at CR LF (a lone LF also splits, as a text box may hand its lines over with "\n"). The window
// rebuilds its slip-kind box with it: it remembers the box's text, replaces the list with this one and puts
// the text back; kinds read from "伝票名.txt" at start-up are not kept.
QStringList SlipKindList(const QString &slipNameBoxText);

// Closing the settings panel: while the slip-name box holds two CR LF pairs in a row, each such double pair
// becomes one (blank lines between names go; a leading or trailing single break stays).
QString RemoveBlankSlipNameLines(QString text);
