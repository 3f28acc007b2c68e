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

#include <cmath>

QString CatalogueCsvHeader()
{
    return QStringLiteral("商品No,商品名,単価,備考");
}

QString CatalogueCsvFileName(const QString &slipDate)
{
    const std::optional<QDate> date = ParseSlipDate(slipDate);
    const QDate day = date ? *date : Today();
    return day.toString(QStringLiteral("yyMMdd")) + QStringLiteral(" 登録商品リスト.csv");
}

CatalogueCsvLines ExportCatalogueLines(const ProductCatalogue &catalogue)
{
    CatalogueCsvLines out;
    out.lines.reserve(ProductSlotCount + 1);
    out.lines << CatalogueCsvHeader();
    for (int slot = 0; slot < ProductSlotCount; ++slot) {
        const std::optional<RegisteredProduct> product = catalogue.product(slot);
        if (!product) {
            out.failedFile = catalogue.entryText(slot);
            out.lines.clear();
            return out;
        }
        const QString name = product->name + (product->reducedRate ? ReducedRateMark() : QString());
        out.lines << SlotKey(slot) + u',' + name + u',' + product->unitPrice + u',' + product->remarks;
    }
    out.ok = true;
    return out;
}

bool WriteCatalogueCsv(const ProductCatalogue &catalogue, const QString &path, QString *error)
{
    const CatalogueCsvLines csv = ExportCatalogueLines(catalogue);
    if (!csv.ok) {
        if (error)
            *error = csv.failedFile + QStringLiteral(" を読み込めません");
        return false;
    }
    return WriteTextLines(path, csv.lines, error);
}

namespace {

// A first field that names a slot: an optional sign, then a digit (or a point and a digit), full-width ones
// included and blanks skipped as LeadingNumber skips them. An empty cell or a footer such as "合計" names
// none.
bool HoldsLeadingNumber(const QString &field)
{
    QString text;
    for (const QChar c : field) {
        const char16_t narrow = NarrowNumberChar(c.unicode());
        if (narrow != u' ' && narrow != u'\t' && narrow != u'\r' && narrow != u'\n')
            text += QChar(narrow);
    }
    qsizetype i = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    if (text.mid(i, 1) == QStringLiteral("."))
        ++i;
    return i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 0x80;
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
    if (file.size() > CatalogueCsvSizeLimit) {
        import.status = CatalogueImport::Status::TooLarge;
        return import;
    }
    const QByteArray bytes = file.read(CatalogueCsvSizeLimit + 1);
    if (bytes.size() > CatalogueCsvSizeLimit) {
        import.status = CatalogueImport::Status::TooLarge;
        return import;
    }
    const DecodedText decoded = DecodeCp932(bytes);
    if (IsNonAsciiUtf8(bytes) || !decoded.clean || decoded.text.contains(QChar(0))) {
        import.status = CatalogueImport::Status::NotCp932;
        return import;
    }

    for (const CsvRecord &record : ReadCsvRecords(decoded.text)) {
        const QStringList &fields = record.fields;
        const int line = record.line;
        if (fields.constFirst() == QStringLiteral("商品No"))
            continue;
        if (!HoldsLeadingNumber(fields.constFirst())) {
            import.skipped.append({line, SkippedCsvLine::Reason::NotANumber, fields.constFirst()});
            continue;
        }
        const double number = RoundHalfEven(LeadingNumber(fields.constFirst()));
        if (!std::isfinite(number) || number < 0 || number >= ProductSlotCount) {
            import.skipped.append({line, SkippedCsvLine::Reason::NumberOutOfRange, fields.constFirst()});
            continue;
        }
        const int slot = static_cast<int>(number);
        const std::optional<RegisteredProduct> stored = catalogue.product(slot);
        if (!stored) {
            import.skipped.append({line, SkippedCsvLine::Reason::ProductUnreadable, catalogue.entryText(slot)});
            continue;
        }
        RegisteredProduct product;
        product.slot = slot;
        product.name = fields.value(1);
        product.unitPrice = NumericFieldText(fields.value(2));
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
    }
    return import;
}

QString ImportSummary(const CatalogueImport &import)
{
    switch (import.status) {
    case CatalogueImport::Status::Unreadable:
        return QStringLiteral("ファイルを読み込めませんでした。商品は登録されていません。");
    case CatalogueImport::Status::NotCp932:
        return QStringLiteral("Shift_JISのテキストファイルではないため、インポートできません。商品は登録されていません。");
    case CatalogueImport::Status::TooLarge:
        return QStringLiteral("ファイルが大きすぎるため、インポートできません。商品は登録されていません。");
    case CatalogueImport::Status::Done:
        break;
    }
    QString text = QStringLiteral("%1件の商品を登録しました。").arg(import.taken);
    if (!import.skipped.isEmpty()) {
        text += QStringLiteral("\n登録できなかった行（%1行）:").arg(import.skipped.size());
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
        return skip.detail.trimmed().isEmpty()
                   ? QStringLiteral("商品Noの欄が空です")
                   : QStringLiteral("商品Noの欄「%1」が番号ではありません").arg(skip.detail.left(20));
    case SkippedCsvLine::Reason::NumberOutOfRange:
        return QStringLiteral("商品No「%1」は000～999の範囲外です").arg(skip.detail.left(20));
    case SkippedCsvLine::Reason::ProductUnreadable:
        return QStringLiteral("商品ファイル %1 を読み込めません").arg(skip.detail);
    case SkippedCsvLine::Reason::Refused:
        return QString(skip.detail).replace(u'\n', u' ');
    }
    return {};
}
