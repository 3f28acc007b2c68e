#pragma once

#include <QString>
#include <QStringList>

#include <array>

// What the address companion hands over in "add5.sys":
//   1 mode (0 one address; 1 a group in the order of its folder; 2 a group in the order of "qvAddNList.sys")
//   2 group number
//   3, 4, 5, 7, 9 customer lines 0-4 (escaped); the other lines up to "[TextEnd]" are not read
//   after "[TextEnd]": the honorific ("-" none; an empty line or the end of the file "様")
struct AddressHandOver
{
    bool present = false; // the file exists
    int mode = 0;
    QString groupNumber; // only digits are taken; anything else names no group
    std::array<QString, 5> customer;
    int customerLinesRead = 0;
    bool honorificRead = false;
    QString honorific;
    QString problem; // why reading stopped early (Japanese), empty when the file was read whole
};

AddressHandOver ReadAddressHandOver(const QString &path);

// The group folder of the address companion: dataRoot + "Corvid_Data/Gro" + number (empty without a number).
QString AddressGroupFolder(const QString &dataRoot, const QString &groupNumber);

// The first count lines of "qvAddNList.sys": names of the group folder in printing order. Fewer when the
// file is short; *problem says why.
QStringList ReadPrintingOrder(const QString &path, int count, QString *problem = nullptr);
