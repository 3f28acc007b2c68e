#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One entry of the address book: the five customer lines of a slip (postal code, address 1, address 2,
// name, telephone), the honorific printed after the name, a kana reading for sorting and searching, and a
// memo. id tells entries apart when two windows or two PCs change the book at once.
struct AddressRecord
{
    QString id;
    QString postalCode;
    QString address1;
    QString address2;
    QString name;
    QString phone;
    QString honorific = QStringLiteral("様"); // empty: no honorific
    QString reading;
    QString memo;

    bool operator==(const AddressRecord &) const = default;
};

// The data fields in the order of the address file and the CSV export (id not included).
QStringList AddressFieldNames(); // 郵便番号, 住所1, 住所2, 名前, 電話番号, 敬称, よみがな, メモ
QStringList AddressFieldValues(const AddressRecord &record);
void SetAddressFieldValues(AddressRecord &record, const QStringList &values);

// A new id, unique in practice across PCs.
QString NewAddressId();

// The first field holding a character that CP932 cannot hold, as a message naming the character and the
// field ("「𠮷」は住所録に保存できない文字です（名前）"); empty when every field can be saved. A line break
// counts as such a character: every field is one line.
QString AddressRecordProblem(const AddressRecord &record);

// True when the record matches the search text: a part of the name, reading, telephone (digits compared
// without hyphens) or postal code (likewise). Kana reading is compared with katakana and hiragana alike.
bool AddressMatches(const AddressRecord &record, const QString &search);

// The order of the list: by reading (or name when there is none), then by name.
bool AddressLessThan(const AddressRecord &a, const AddressRecord &b);

// Katakana folded to hiragana, so that either spelling of a reading finds the other.
QString FoldKana(const QString &text);

// A postal code's seven digits ("1000001") from "100-0001", "〒100-0001" or full-width digits; empty when
// the text is no postal code.
QString PostalDigits(const QString &text);
// "100-0001" from seven digits.
QString FormatPostalCode(const QString &digits);
