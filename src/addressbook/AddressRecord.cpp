/*
 * Field helpers for the address record: the fixed field order that names and values share, making
 * ids, checking that every field fits CP932 on one line, kana-folded search and sort, and
 * postal-code digits. Both field lists are built in the same order, so index i of the names labels
 * index i of the values.
 */
#include "addressbook/AddressRecord.h"

#include "storage/Cp932.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <algorithm>

QStringList AddressFieldNames()
{
    return {QStringLiteral("郵便番号"), QStringLiteral("住所1"),    QStringLiteral("住所2"),
            QStringLiteral("名前"),     QStringLiteral("電話番号"), QStringLiteral("敬称"),
            QStringLiteral("よみがな"), QStringLiteral("メモ")};
}

QStringList AddressFieldValues(const AddressRecord &r)
{
    return {r.postalCode, r.address1, r.address2, r.name, r.phone, r.honorific, r.reading, r.memo};
}

// Fields beyond the given list keep their values, and any value past the eighth is ignored.
void SetAddressFieldValues(AddressRecord &r, const QStringList &values)
{
    QString *fields[] = {&r.postalCode, &r.address1, &r.address2, &r.name,
                         &r.phone,      &r.honorific, &r.reading, &r.memo};
    for (int i = 0; i < 8 && i < values.size(); ++i)
        *fields[i] = values.at(i);
}

QString NewAddressId()
{
    const quint64 ms = static_cast<quint64>(QDateTime::currentMSecsSinceEpoch());
    const quint32 random = QRandomGenerator::global()->generate();
    // Both parts are written in base 36; the millisecond time sets ids made at different times
    // apart, and the 32-bit random part makes a clash within one millisecond unlikely.
    return QString::number(ms, 36) + u'-' + QString::number(random, 36);
}

QString AddressRecordProblem(const AddressRecord &record)
{
    const QStringList names = AddressFieldNames();
    const QStringList values = AddressFieldValues(record);
    for (int i = 0; i < values.size(); ++i) {
        const QString &value = values.at(i);
        for (const QChar c : value) {
            // Line breaks are checked before encodability, so a field holding both reports the
            // break.
            if (c == u'\n' || c == u'\r')
                return QStringLiteral("改行は住所録に保存できません（") + names.at(i) + u'）';
        }
        const QString bad = FirstUnencodable(value);
        if (!bad.isEmpty())
            return u'「' + bad + QStringLiteral("」は住所録に保存できない文字です（") + names.at(i) + u'）';
    }
    return {};
}

QString FoldKana(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // Katakana U+30A1 to U+30F6 sit 0x60 above their hiragana, so ア (U+30A2) becomes あ
        // (U+3042); every other character passes unchanged.
        if (u >= 0x30A1 && u <= 0x30F6) c = QChar(static_cast<char16_t>(u - 0x60));
    }
    return out;
}

namespace {

QString digitsOnly(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        // Any Unicode digit is turned into ASCII, so full-width "１２" becomes "12".
        if (c.isDigit()) out += QChar(u'0' + c.digitValue());
    }
    return out;
}

} // namespace

bool AddressMatches(const AddressRecord &r, const QString &search)
{
    const QString s = search.trimmed();
    if (s.isEmpty()) return true;
    if (r.name.contains(s, Qt::CaseInsensitive)) return true;
    if (FoldKana(r.reading).contains(FoldKana(s))) return true;
    if (r.phone.contains(s) || r.postalCode.contains(s)) return true;
    // For "03-1234" the digits are "031234" (6), and the text less its one hyphen is also 6 long,
    // so it is compared by digits; "田中3" gives 1 digit against 3 characters and is not.
    const QString digits = digitsOnly(s);
    // Only a search made of digits (and hyphens or blanks) is compared by digits.
    if (!digits.isEmpty() && digits.size() >= s.size() - s.count(u'-') - s.count(u'ー') - s.count(u' ')) {
        if (digitsOnly(r.phone).contains(digits) || digitsOnly(r.postalCode).contains(digits)) return true;
    }
    return false;
}

bool AddressLessThan(const AddressRecord &a, const AddressRecord &b)
{
    const QString ka = FoldKana(a.reading.isEmpty() ? a.name : a.reading);
    const QString kb = FoldKana(b.reading.isEmpty() ? b.name : b.reading);
    if (ka != kb) return ka < kb;
    if (a.name != b.name) return a.name < b.name;
    // The id breaks ties between entries that have the same reading and name.
    return a.id < b.id;
}

QString PostalDigits(const QString &text)
{
    QString digits;
    for (const QChar c : text.trimmed()) {
        if (c.isDigit())
            digits += QChar(u'0' + c.digitValue());
        else if (c != u'-' && c != u'〒' && c != u'－' && c != u'ー' && c != u' ')
            return {};
    }
    // "〒100-0001" gives "1000001"; a letter anywhere, or a digit count other than seven
    // ("100-001"), gives empty.
    return digits.size() == 7 ? digits : QString();
}

QString FormatPostalCode(const QString &digits)
{
    return digits.size() == 7 ? digits.left(3) + u'-' + digits.mid(3) : digits;
}
