#pragma once

#include "addressbook/AddressRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the address book and the postal-code search write for the slip program and read from it, in its
// exchange folder (CP932, CR LF, commas of a value written as "#$%&").

// The window titles of the slip program (its AppTitle) and of the address book.
QString SlipProgramTitle();  // "Pelmo[Qavo Worksアプリ]"
QString AddressBookTitle();  // "Corvid[Qavo Worksアプリ]"
// The key message that tells the slip program (or the address book) to take a hand-over: "123_1"
// (CompanionKey::AddressHandOver).
QString AddressHandOverKey();
// The key message that tells the slip program to take the postal-code search result: "120_1"
// (CompanionKey::PostalCodeResult).
QString PostalResultKey();
// The start token of the slip program for an address hand-over: "qapp5" (CompanionStartToken).
QString SlipProgramStartToken();

// "add5.sys" handing one address (mode 0) or a group (mode 1 or 2) to the slip: mode, group number, the
// five customer lines on lines 3, 4, 5, 7 and 9, empty lines to line 21, "0" on line 22, the free text
// (the memo, when there is one), "[TextEnd]" and the honorific ("-" for none).
QStringList AddressHandOverLines(const AddressRecord &record, int mode, const QString &groupNumber);

// The customer of "add5r.sys" ("[SendData]", then the customer lines on lines 2, 3, 4, 6 and 8) as a new
// entry with the honorific "様". *problem says why it could not be read (missing file, not a hand-over).
AddressRecord ReadSlipHandOver(const QString &path, QString *problem);

// "ynoC.sys": the postal code ("100-0001") and the address.
QStringList PostalResultLines(const QString &postalCode, const QString &address);

// --- Groups for continuous printing ---
//
// A group is the folder dataRoot + "Corvid_Data/Gro" + number. Each member is a file whose name begins with
// "■": a sequence number (which gives the printing order) and the name, holding seven lines as the slip
// program reads them (postal code, address 1, address 2, empty, name, empty, telephone; commas as "#$%&"),
// then the entry's id and honorific. The group's name is the first line of "グループ名.txt".

struct AddressGroup
{
    QString number; // digits
    QString name;
    QString folder;
};

QList<AddressGroup> ListAddressGroups(const QString &dataRoot);
// Makes a new group folder with the next free number. False with *error when it cannot be made.
bool CreateAddressGroup(const QString &dataRoot, const QString &name, AddressGroup *group,
                        QString *error = nullptr);
bool RenameAddressGroup(const AddressGroup &group, const QString &name, QString *error = nullptr);
// Deletes the group folder with its member files.
bool DeleteAddressGroup(const AddressGroup &group, QString *error = nullptr);

struct GroupMember
{
    QString fileName; // "■0001_見本商事"
    AddressRecord record;
};

// The members in printing order (the order of the file names).
QList<GroupMember> ReadGroupMembers(const AddressGroup &group);
// Writes the members in the given order (sequence numbers 0001, 0002, …) and removes member files that are
// no longer wanted. Every file is written safely; on failure *error names it.
bool WriteGroupMembers(const AddressGroup &group, const QList<AddressRecord> &members, QString *error = nullptr);
// The member file name for the position (from 0) and the entry.
QString GroupMemberFileName(int position, const AddressRecord &record);
