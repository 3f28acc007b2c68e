#pragma once

#include "addressbook/AddressRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Moving addresses in and out as CSV files. The export has the header
// "郵便番号,住所1,住所2,名前,電話番号,敬称,よみがな,メモ" and one line per entry, CR LF, CP932 by default
// or UTF-8 (with a byte-order mark, as spreadsheets expect). The import reads UTF-8 with or without a
// byte-order mark or CP932, quoted fields, and finds its columns by the header row, which may name them in
// other common ways (氏名, 会社名, 〒, TEL, フリガナ, 備考 …) and in any order.

QByteArray ExportAddressCsv(const QList<AddressRecord> &records, bool utf8);

struct SkippedAddressLine
{
    int line = 0;   // 1-based line of the file
    QString reason; // in Japanese
};

struct AddressCsvImport
{
    enum class Status { Done, NoHeader, Unreadable, TooLarge };
    Status status = Status::Done;
    QList<AddressRecord> taken; // new entries (without ids), in file order
    QList<SkippedAddressLine> skipped;
};

constexpr qint64 AddressCsvSizeLimit = 64 * 1024 * 1024;

// Reads the CSV bytes. A line is skipped when it has neither a name nor an address, holds a character
// the address book cannot hold (named), or equals an entry of existing (or one taken before it).
AddressCsvImport ReadAddressCsv(const QByteArray &bytes, const QList<AddressRecord> &existing);
// Reads the file at path the same way (Unreadable when it cannot be opened).
AddressCsvImport ReadAddressCsvFile(const QString &path, const QList<AddressRecord> &existing);

// "N件を取り込みました。" and one line per skipped line; for NoHeader and the like, why nothing was read.
QString AddressImportSummary(const AddressCsvImport &import);

// True when two entries hold the same address (every data field but the memo and reading alike).
bool SameAddress(const AddressRecord &a, const AddressRecord &b);
