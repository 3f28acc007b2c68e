#pragma once

#include <QString>

// "ynoC.sys" of the postal-code search: line 1 the postal code, line 2 the address.
struct ZipfinResult
{
    bool present = false;
    QString postalCode;
    QString address;
    QString problem; // why reading stopped early (Japanese)
};

ZipfinResult ReadZipfinResult(const QString &path);
