#include "catalogue/CatalogueCsv.h"

#include "catalogue/ProductCatalogue.h"
#include "core/Clock.h"
#include "core/Numbers.h"
#include "core/SlipDates.h"
#include "storage/Cp932.h"
#include "storage/TextFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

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

// Lines of a file that may have been written anywhere: CR LF, a lone LF or a lone CR ends a line.
QStringList AnyLines(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(breaks);
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// Text a spreadsheet saved as UTF-8: valid UTF-8 that holds more than ASCII. Japanese CP932 text is almost
// never valid UTF-8, but UTF-8 often decodes as (wrong) CP932 without an error.
bool LooksLikeUtf8(const QByteArray &bytes)
{
    bool nonAscii = false;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            nonAscii = true;
            break;
        }
    }
    if (!nonAscii)
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    [[maybe_unused]] const QString text = utf8(bytes);
    return !utf8.hasError();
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
    if (LooksLikeUtf8(bytes) || !decoded.clean || decoded.text.contains(QChar(0))) {
        import.status = CatalogueImport::Status::NotCp932;
        return import;
    }

    const QStringList lines = AnyLines(decoded.text);
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(u',');
        if (fields.constFirst() == QStringLiteral("商品No"))
            continue;
        const double number = RoundHalfEven(LeadingNumber(fields.constFirst()));
        if (!std::isfinite(number) || number < 0 || number >= ProductSlotCount) {
            import.skipped.append({i + 1, SkippedCsvLine::Reason::NumberOutOfRange, fields.constFirst()});
            continue;
        }
        const int slot = static_cast<int>(number);
        const std::optional<RegisteredProduct> stored = catalogue.product(slot);
        if (!stored) {
            import.skipped.append({i + 1, SkippedCsvLine::Reason::ProductUnreadable, catalogue.entryText(slot)});
            continue;
        }
        RegisteredProduct product;
        product.slot = slot;
        product.name = fields.value(1);
        product.unitPrice = fields.value(2);
        product.remarks = fields.value(3);
        // An exported list carries the mark at the end of the name: it sets the mark, and is not doubled.
        product.reducedRate = stored->reducedRate;
        if (product.name.endsWith(ReducedRateMark())) {
            product.name.chop(ReducedRateMark().size());
            product.reducedRate = true;
        }
        const RegisterResult result = catalogue.registerProduct(product);
        if (!result.ok) {
            import.skipped.append({i + 1, SkippedCsvLine::Reason::Refused, result.message});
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
        QStringList numbers;
        for (const SkippedCsvLine &skip : import.skipped) {
            if (numbers.size() == 20) {
                numbers << QStringLiteral("…");
                break;
            }
            numbers << QString::number(skip.line);
        }
        text += QStringLiteral("\n登録できなかった行（%1行）: %2")
                    .arg(import.skipped.size())
                    .arg(numbers.join(QStringLiteral(", ")));
    }
    return text;
}
