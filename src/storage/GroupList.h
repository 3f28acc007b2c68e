#pragma once

#include <QString>
#include <QStringList>

struct PartyBlock;

// The recipient lists of continuous printing: the group folder of the address companion holds one record
// file per recipient. The group list shows the files whose names begin with "■"; the order list shows names
// of the same folder in the companion's order.

// The files of a group folder whose names begin with "■", sorted by name.
QStringList GroupEntries(const QString &groupFolder);

// A group entry names a file directly inside the group folder: not empty, not "." or "..", and without a
// path separator ("/" or "\") or NUL.
bool IsGroupEntryName(const QString &entry);

// Fills the customer lines from a group record file: lines 1, 2, 3, 5 and 7 become customer lines 0, 1, 2,
// 3 and 4, with "#$%&" read as ",". A short file fills the lines it has; a missing file or an entry that
// is not a plain name in the folder changes nothing. Returns whether the file was read.
// The record's honorific (line 9, as the address book writes it: empty for none) goes into *honorific when
// honorific is given; an older record without the line gives 様, as the address book reads it.
bool FillCustomerFromGroup(PartyBlock &party, const QString &groupFolder, const QString &entry,
                           QString *honorific = nullptr);
