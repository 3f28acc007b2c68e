/*
 * Converts address lists to and from CSV text for exchange with other programs. Export writes the
 * eight data fields without the id. Import decodes the bytes and maps header cells to fields
 * through headerKey and fieldOfHeader. It then turns each later row into a record and skips rows
 * it cannot use, with a reason per line. AddressImportSummary turns the result into one text.
 */
#include "addressbook/AddressCsv.h"

#include "addressbook/CsvText.h"
#include "export/CsvField.h"
#include "storage/Cp932.h"

#include <QFile>
#include <QHash>

#include <array>

QByteArray ExportAddressCsv(const QList<AddressRecord> &records, bool utf8)
{
    QString text = AddressFieldNames().join(u',') + QStringLiteral("\r\n");
    for (const AddressRecord &r : records)
        text += CsvLine(AddressFieldValues(r)) + QStringLiteral("\r\n");
    // The UTF-8 form starts with a byte order mark; otherwise the text is encoded to CP932.
    if (utf8) return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
    return EncodeCp932(text);
}

// Only these six fields count, so records that differ only in other fields, such as the id, are
// the same address.
bool SameAddress(const AddressRecord &a, const AddressRecord &b)
{
    return a.postalCode == b.postalCode && a.address1 == b.address1 && a.address2 == b.address2 &&
           a.name == b.name && a.phone == b.phone && a.honorific == b.honorific;
}

namespace {

// A header cell made comparable: blanks removed, full-width letters and digits halved, upper case.
QString headerKey(const QString &cell)
{
    QString key;
    for (const QChar c : cell) {
        if (c.isSpace() || c == u'　' || c == u'"') continue;
        // Full-width forms U+FF01..U+FF5E lie 0xFEE0 above their ASCII counterparts, so " ＴＥＬ "
        // becomes "TEL" and "住所１" becomes "住所1".
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            key += QChar(static_cast<char16_t>(u - 0xFEE0)).toUpper();
        else
            key += c.toUpper();
    }
    return key;
}

// The field (0..7, as AddressFieldNames) a header cell names, or -1.
int fieldOfHeader(const QString &cell)
{
    // Built once, on the first call. The aliases are keyed through headerKey too, so "Tel", "ｔｅｌ"
    // and "TEL" all find field 4 (phone).
    static const QHash<QString, int> names = [] {
        QHash<QString, int> h;
        const std::array<QStringList, 8> aliases = {
            QStringList{QStringLiteral("郵便番号"), QStringLiteral("〒"), QStringLiteral("郵便"),
                        QStringLiteral("ZIP"), QStringLiteral("POSTALCODE")},
            QStringList{QStringLiteral("住所1"), QStringLiteral("住所"), QStringLiteral("ADDRESS1"),
                        QStringLiteral("ADDRESS")},
            QStringList{QStringLiteral("住所2"), QStringLiteral("建物名"), QStringLiteral("建物"),
                        QStringLiteral("ADDRESS2")},
            QStringList{QStringLiteral("名前"), QStringLiteral("氏名"), QStringLiteral("名称"),
                        QStringLiteral("会社名"), QStringLiteral("宛名"), QStringLiteral("お名前"),
                        QStringLiteral("NAME")},
            QStringList{QStringLiteral("電話番号"), QStringLiteral("電話"), QStringLiteral("TEL"),
                        QStringLiteral("PHONE")},
            QStringList{QStringLiteral("敬称")},
            QStringList{QStringLiteral("よみがな"), QStringLiteral("ふりがな"), QStringLiteral("フリガナ"),
                        QStringLiteral("ヨミガナ"), QStringLiteral("よみ"), QStringLiteral("読み"),
                        QStringLiteral("カナ")},
            QStringList{QStringLiteral("メモ"), QStringLiteral("備考"), QStringLiteral("MEMO")}};
        for (int f = 0; f < 8; ++f) {
            for (const QString &a : aliases[static_cast<std::size_t>(f)])
                h.insert(headerKey(a), f);
        }
        return h;
    }();
    return names.value(headerKey(cell), -1);
}

} // namespace

AddressCsvImport ReadAddressCsv(const QByteArray &bytes, const QList<AddressRecord> &existing)
{
    AddressCsvImport result;
    if (bytes.size() > AddressCsvSizeLimit) {
        result.status = AddressCsvImport::Status::TooLarge;
        return result;
    }
    const DecodedCsv decoded = DecodeCsvBytes(bytes);
    const CsvParse parsed = ParseCsv(decoded.text);
    if (parsed.rows.isEmpty()) {
        result.status = AddressCsvImport::Status::NoHeader;
        return result;
    }
    // Column of each field; the first column naming a field wins.
    std::array<int, 8> column;
    column.fill(-1);
    const QStringList &head = parsed.rows.constFirst().fields;
    for (int c = 0; c < head.size(); ++c) {
        const int f = fieldOfHeader(head.at(c));
        if (f >= 0 && column[static_cast<std::size_t>(f)] < 0) column[static_cast<std::size_t>(f)] = c;
    }
    // Without a name or first-address column no row could pass the blank check below, so the file
    // counts as headerless.
    if (column[3] < 0 && column[1] < 0) {
        result.status = AddressCsvImport::Status::NoHeader;
        return result;
    }
    // known grows with each taken row, so a row repeating an earlier row of the same file is
    // skipped, as is one already in the book.
    QList<AddressRecord> known = existing;
    for (int i = 1; i < parsed.rows.size(); ++i) {
        const CsvRow &row = parsed.rows.at(i);
        QStringList values;
        for (int f = 0; f < 8; ++f) {
            const int c = column[static_cast<std::size_t>(f)];
            // Every field is one line in the book: a line break inside a cell becomes a blank.
            QString v = c >= 0 ? row.fields.value(c) : QString();
            // CR LF is replaced first so it becomes one blank, not two. Only the honorific is
            // trimmed; the other fields keep their spaces.
            v.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
            values << (f == 5 ? v.trimmed() : v);
        }
        AddressRecord record;
        SetAddressFieldValues(record, values);
        // Only a missing honorific column defaults to 様; an empty cell in a present column stays
        // empty.
        if (column[5] < 0) record.honorific = QStringLiteral("様");
        if (record.name.trimmed().isEmpty() && record.address1.trimmed().isEmpty()) {
            // Rows blank in every cell, mapped or not, are dropped silently; other rows without
            // name and address are reported.
            bool blank = true;
            for (const QString &v : row.fields) blank = blank && v.trimmed().isEmpty();
            if (!blank) result.skipped << SkippedAddressLine{row.line, QStringLiteral("名前も住所もありません")};
            continue;
        }
        // Only mapped fields are checked, so unreadable text in unused columns does not skip the
        // row.
        if (values.join(QString()).contains(QChar(0xFFFD))) {
            result.skipped << SkippedAddressLine{row.line, QStringLiteral("文字として読めないデータがあります")};
            continue;
        }
        const QString problem = AddressRecordProblem(record);
        if (!problem.isEmpty()) {
            result.skipped << SkippedAddressLine{row.line, problem};
            continue;
        }
        bool duplicate = false;
        for (const AddressRecord &k : known) duplicate = duplicate || SameAddress(k, record);
        if (duplicate) {
            result.skipped << SkippedAddressLine{row.line, QStringLiteral("同じ住所が登録済みです")};
            continue;
        }
        known << record;
        result.taken << record;
    }
    return result;
}

AddressCsvImport ReadAddressCsvFile(const QString &path, const QList<AddressRecord> &existing)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        AddressCsvImport result;
        result.status = AddressCsvImport::Status::Unreadable;
        return result;
    }
    // The size is checked before readAll, so an oversized file is never loaded.
    if (file.size() > AddressCsvSizeLimit) {
        AddressCsvImport result;
        result.status = AddressCsvImport::Status::TooLarge;
        return result;
    }
    return ReadAddressCsv(file.readAll(), existing);
}

QString AddressImportSummary(const AddressCsvImport &import)
{
    switch (import.status) {
    case AddressCsvImport::Status::Unreadable: return QStringLiteral("ファイルを読めませんでした。");
    case AddressCsvImport::Status::TooLarge: return QStringLiteral("ファイルが大きすぎるため、読み込めません。");
    case AddressCsvImport::Status::NoHeader:
        return QStringLiteral("1行目に項目名（名前、住所1 など）がないため、取り込めません。");
    case AddressCsvImport::Status::Done: break;
    }
    // For example, 3 taken and 1 skipped gives "3件を取り込みました。", then "1行は取り込みませんでした:" and "7行目:
    // 同じ住所が登録済みです" on separate lines.
    QString text = QString::number(import.taken.size()) + QStringLiteral("件を取り込みました。");
    if (!import.skipped.isEmpty()) {
        text += u'\n' + QString::number(import.skipped.size()) + QStringLiteral("行は取り込みませんでした:");
        for (const SkippedAddressLine &s : import.skipped)
            text += u'\n' + QString::number(s.line) + QStringLiteral("行目: ") + s.reason;
    }
    return text;
}
