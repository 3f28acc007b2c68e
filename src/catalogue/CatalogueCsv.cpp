/*
 * Exports the product catalogue to CSV lines and imports a CSV file back into it, reporting the
 * outcome in Japanese messages. Export walks every slot in order and fails as a whole at the first
 * slot that cannot be read. Import reads the whole file under a size limit, rejects it unless it
 * decodes as CP932, splits it into records, and for each record takes the slot from the first
 * field, merges name, price and remarks over the stored product and registers it. Skipped lines,
 * repeated slots and erased names are collected in a CatalogueImport, which ImportSummary and
 * SkippedLineReason turn into the message shown.
 */
#include "catalogue/CatalogueCsv.h"

#include "catalogue/CsvRecords.h"
#include "catalogue/ProductCatalogue.h"
#include "core/Clock.h"
#include "core/Numbers.h"
#include "core/SlipDates.h"
#include "core/SlipText.h"
#include "storage/Cp932.h"
#include "storage/TextFile.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

#include <cmath>

QString CatalogueCsvHeader()
{
    // The import skips any record whose first field equals this header's first column.
    return QStringLiteral("商品No,商品名,単価,備考");
}

QString CatalogueCsvFileName(const QString &slipDate)
{
    const std::optional<QDate> date = ParseSlipDate(slipDate);
    // An empty or unparsable slip date falls back to today's date.
    const QDate day = date ? *date : Today();
    return day.toString(QStringLiteral("yyMMdd")) + QStringLiteral(" 登録商品リスト.csv");
}

CatalogueCsvLines ExportCatalogueLines(const ProductCatalogue &catalogue)
{
    CatalogueCsvLines out;
    // One line for the header and one for each slot.
    out.lines.reserve(ProductSlotCount + 1);
    out.lines << CatalogueCsvHeader();
    for (int slot = 0; slot < ProductSlotCount; ++slot) {
        const std::optional<RegisteredProduct> product = catalogue.product(slot);
        // One unreadable slot fails the whole export: the lines are cleared, ok stays false and
        // failedFile names that slot's entry.
        if (!product) {
            out.failedFile = catalogue.entryText(slot);
            out.lines.clear();
            return out;
        }
        // The reduced-rate flag travels as a mark at the end of the name; the import takes it off
        // again and sets the flag.
        const QString name = product->name + (product->reducedRate ? ReducedRateMark() : QString());
        out.lines << SlotKey(slot) + u',' + name + u',' + product->unitPrice + u',' + product->remarks;
    }
    out.ok = true;
    return out;
}

bool WriteCatalogueCsv(const ProductCatalogue &catalogue, const QString &path, QString *error)
{
    const CatalogueCsvLines csv = ExportCatalogueLines(catalogue);
    // error may be null; it is filled only when it is given.
    if (!csv.ok) {
        if (error)
            *error = csv.failedFile + QStringLiteral(" を読み込めません");
        return false;
    }
    return WriteTextLines(path, csv.lines, error);
}

namespace {

// A first field that names a slot: wholly a number, full-width digits and blanks allowed, digits grouped
// by commas ("1,000" is 1000). An empty cell, a footer such as "合計" or a line of another separator
// ("21;煎茶;1200;x") names none.
std::optional<double> WholeNumber(const QString &field)
{
    QString text;
    for (const QChar c : field) {
        const char16_t narrow = NarrowNumberChar(c.unicode());
        // Each character is narrowed first and all spaces, tabs and line breaks are dropped, so "
        // 7 " reads as "7".
        if (narrow != u' ' && narrow != u'\t' && narrow != u'\r' && narrow != u'\n')
            text += QChar(narrow);
    }
    // plain takes forms such as "12", "-12", "12." and ".5"; grouped takes commas only between
    // groups of exactly three digits, so "1,000" and "12,345.6" match while "10,00" and "1,0000"
    // do not.
    static const QRegularExpression plain(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    static const QRegularExpression grouped(QStringLiteral("^[+-]?[0-9]{1,3}(,[0-9]{3})+(\\.[0-9]*)?$"));
    if (!plain.match(text).hasMatch() && !grouped.match(text).hasMatch())
        return std::nullopt;
    // The commas are removed before conversion: "1,000.5" gives 1000.5.
    return text.remove(QLatin1Char(',')).toDouble();
}

// A price cell as a Japanese spreadsheet saves it: "\\1,200" (the yen sign is byte 0x5C in CP932),
// "￥1,200" or "¥1,200". The mark is dropped so that the digits are read.
QString withoutYenMark(QString price)
{
    price = price.trimmed();
    // Trims the cell, then removes every yen mark at its front, the backslash included, so
    // "￥1,200" becomes "1,200".
    while (!price.isEmpty() && (price.front() == QLatin1Char('\\') || price.front() == QChar(0xFFE5) ||
                                price.front() == QChar(0x00A5)))
        price.remove(0, 1);
    return price;
}

} // namespace


CatalogueImport ImportProductCsv(ProductCatalogue &catalogue, const QString &path)
{
    CatalogueImport import;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        import.status = CatalogueImport::Status::Unreadable;
        return import;
    }
    // The reported size is checked before reading, so an oversized file is refused without loading
    // it.
    if (file.size() > CatalogueCsvSizeLimit) {
        import.status = CatalogueImport::Status::TooLarge;
        return import;
    }
    // Reading one byte past the limit tells a file that is over the limit from one exactly at it,
    // even if the file grew after the size check.
    const QByteArray bytes = file.read(CatalogueCsvSizeLimit + 1);
    if (bytes.size() > CatalogueCsvSizeLimit) {
        import.status = CatalogueImport::Status::TooLarge;
        return import;
    }
    const DecodedText decoded = DecodeCp932(bytes);
    // Rejected when the bytes read as non-ASCII UTF-8, when CP932 decoding is not clean, or when
    // the text holds a NUL character.
    if (IsNonAsciiUtf8(bytes) || !decoded.clean || decoded.text.contains(QChar(0))) {
        import.status = CatalogueImport::Status::NotCp932;
        return import;
    }

    bool unterminated = false;
    const QList<CsvRecord> records = ReadCsvRecords(decoded.text, &unterminated);
    if (unterminated) {
        import.status = CatalogueImport::Status::Unterminated;
        import.unterminatedLine = records.isEmpty() ? 1 : records.constLast().line;
        return import;
    }
    // Only a file with records where none has a second field counts as wrong separators; the hint
    // prefers semicolon over tab when both appear. An empty file passes on with no records and
    // registers nothing.
    if (!records.isEmpty() && std::none_of(records.begin(), records.end(),
                                            [](const CsvRecord &r) { return r.fields.size() > 1; })) {
        import.status = CatalogueImport::Status::NoCommas;
        if (decoded.text.contains(QLatin1Char(';')))
            import.separator = QStringLiteral("セミコロン（;）");
        else if (decoded.text.contains(QLatin1Char('\t')))
            import.separator = QStringLiteral("タブ");
        return import;
    }

    QList<int> seen;
    for (const CsvRecord &record : records) {
        const QStringList &fields = record.fields;
        const int line = record.line;
        if (fields.constFirst() == QStringLiteral("商品No"))
            continue;
        const std::optional<double> whole = WholeNumber(fields.constFirst());
        if (!whole) {
            import.skipped.append({line, SkippedCsvLine::Reason::NotANumber, fields.constFirst()});
            continue;
        }
        // Rounding is half to even, so "2.5" gives slot 2 and "3.5" slot 4, and the range check
        // applies to the rounded number; "-0.4" rounds to negative zero, which is not below 0, and
        // names slot 0.
        const double number = RoundHalfEven(*whole);
        if (!std::isfinite(number) || number < 0 || number >= ProductSlotCount) {
            import.skipped.append({line, SkippedCsvLine::Reason::NumberOutOfRange, fields.constFirst()});
            continue;
        }
        const int slot = static_cast<int>(number);
        // The stored product supplies the reduced-rate flag and the old name; a slot that cannot
        // be read is skipped with its entry text.
        const std::optional<RegisteredProduct> stored = catalogue.product(slot);
        if (!stored) {
            import.skipped.append({line, SkippedCsvLine::Reason::ProductUnreadable, catalogue.entryText(slot)});
            continue;
        }
        // A slot is listed as repeated once, however often it recurs; since every record is
        // registered in turn, the last one stands.
        if (seen.contains(slot) && !import.repeated.contains(slot))
            import.repeated.append(slot);
        seen.append(slot);
        RegisteredProduct product;
        product.slot = slot;
        // value returns an empty string for a missing field, so a short line clears the price and
        // remarks.
        product.name = fields.value(1);
        product.unitPrice = NumericFieldText(withoutYenMark(fields.value(2)));
        product.remarks = fields.value(3);
        // An exported list carries the mark at the end of the name: it sets the mark, and is not doubled.
        product.reducedRate = stored->reducedRate;
        if (product.name.endsWith(ReducedRateMark())) {
            product.name.chop(ReducedRateMark().size());
            product.reducedRate = true;
        }
        const RegisterResult result = catalogue.registerProduct(product);
        if (!result.ok) {
            import.skipped.append({line, SkippedCsvLine::Reason::Refused, result.message});
            continue;
        }
        ++import.taken;
        import.registeredSlots.append(slot);
        // A slot is counted as erased when its new name is blank while the stored name was not.
        if (product.name.trimmed().isEmpty() && !stored->name.trimmed().isEmpty() && !import.erased.contains(slot))
            import.erased.append(slot);
    }
    return import;
}

QString ImportSummary(const CatalogueImport &import)
{
    // Each failure status returns a single message; only Done goes on to build the count and
    // lists.
    switch (import.status) {
    case CatalogueImport::Status::Unreadable:
        return QStringLiteral("ファイルを読み込めませんでした。商品は登録されていません。");
    case CatalogueImport::Status::NotCp932:
        return QStringLiteral("Shift_JISのテキストファイルではないため、インポートできません。商品は登録されていません。");
    case CatalogueImport::Status::TooLarge:
        return QStringLiteral("ファイルが大きすぎるため、インポートできません。商品は登録されていません。");
    case CatalogueImport::Status::NoCommas:
        return (import.separator.isEmpty()
                    ? QStringLiteral("カンマ（,）で区切られた行がありません。")
                    : QStringLiteral("カンマ（,）ではなく%1で区切られたファイルのようです。").arg(import.separator)) +
               QStringLiteral("CSV（カンマ区切り）で保存し直してください。商品は登録されていません。");
    case CatalogueImport::Status::Unterminated:
        return QStringLiteral("%1行目で始まる「\"」が閉じられていません。ファイルを確かめてください。商品は登録されていません。")
            .arg(import.unterminatedLine);
    case CatalogueImport::Status::Done:
        break;
    }
    QString text = QStringLiteral("%1件の商品を登録しました。").arg(import.taken);
    const auto numbers = [](const QList<int> &productNumbers) {
        QStringList list;
        for (int slot : productNumbers)
            list << QStringLiteral("%1").arg(slot, 3, 10, QLatin1Char('0'));
        return list.join(QStringLiteral("、"));
    };
    if (!import.erased.isEmpty())
        text += QStringLiteral("\n商品名が空の行で消去した商品: ") + numbers(import.erased);
    if (!import.repeated.isEmpty())
        text += QStringLiteral("\n2回以上書かれている商品No（後の行を登録）: ") + numbers(import.repeated);
    if (!import.skipped.isEmpty()) {
        text += QStringLiteral("\n登録できなかった行（%1行）:").arg(import.skipped.size());
        // At most 20 skipped lines are listed and the rest are counted: with 25 skips, 20 lines
        // follow and then a note for the other 5.
        constexpr int listed = 20;
        for (qsizetype i = 0; i < import.skipped.size() && i < listed; ++i) {
            const SkippedCsvLine &skip = import.skipped.at(i);
            text += QStringLiteral("\n%1行目: %2").arg(skip.line).arg(SkippedLineReason(skip));
        }
        if (import.skipped.size() > listed)
            text += QStringLiteral("\n…ほか%1行").arg(import.skipped.size() - listed);
    }
    return text;
}

QString SkippedLineReason(const SkippedCsvLine &skip)
{
    switch (skip.reason) {
    case SkippedCsvLine::Reason::NotANumber:
        // The first-field text is cut to 20 characters so that a long cell does not swamp the
        // message.
        return skip.detail.trimmed().isEmpty()
                   ? QStringLiteral("商品Noの欄が空です")
                   : QStringLiteral("商品Noの欄「%1」が番号ではありません").arg(skip.detail.left(20));
    case SkippedCsvLine::Reason::NumberOutOfRange:
        return QStringLiteral("商品No「%1」は000～999の範囲外です").arg(skip.detail.left(20));
    case SkippedCsvLine::Reason::ProductUnreadable:
        return QStringLiteral("商品ファイル %1 を読み込めません").arg(skip.detail);
    case SkippedCsvLine::Reason::Refused:
        // Line breaks in the catalogue's refusal message become spaces, so each skip stays on its
        // own summary line.
        return QString(skip.detail).replace(u'\n', u' ');
    }
    return {};
}
