#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class ProductCatalogue;

// The catalogue as a CSV file (CP932, CR LF, "," between fields, never quoted): the header
// "商品No,商品名,単価,備考" and one line per slot, 000 first: number, name with its "※", unit price,
// remarks. Names and remarks never hold a comma, because registration widens them. An import reads the
// fields as spreadsheets write them (CsvRecords.h).

QString CatalogueCsvHeader();

// "yymmdd 登録商品リスト.csv" from the slip date; a date that cannot be read gives today's.
QString CatalogueCsvFileName(const QString &slipDate);

struct CatalogueCsvLines
{
    bool ok = false;        // false when a product file could not be read
    QString failedFile;     // that file
    QStringList lines;      // header + 1000 lines when ok
};
CatalogueCsvLines ExportCatalogueLines(const ProductCatalogue &catalogue);

// Writes the export safely to path. False with *error set when a product file or the file itself fails;
// nothing is written then.
bool WriteCatalogueCsv(const ProductCatalogue &catalogue, const QString &path, QString *error = nullptr);

// One line of an import that was not registered.
struct SkippedCsvLine
{
    enum class Reason { NotANumber, NumberOutOfRange, ProductUnreadable, Refused };
    int line = 0;           // 1-based line of the file on which the record starts
    Reason reason = Reason::NumberOutOfRange;
    QString detail;         // the first field, the product file, or the refusal text
};

// The reason of a skipped line as the window lists it.
QString SkippedLineReason(const SkippedCsvLine &skip);

struct CatalogueImport
{
    enum class Status {
        Done,
        Unreadable,
        NotCp932,
        TooLarge,
        NoCommas,     // no line holds a comma: the file is not separated by commas (separator says what it seems to use)
        Unterminated, // a quoted field is never closed (unterminatedLine is where it opens)
    };
    Status status = Status::Done;
    int taken = 0;                 // lines registered
    QList<SkippedCsvLine> skipped; // lines not registered, in file order
    QList<int> registeredSlots;    // the slots registered, in file order
    QList<int> erased;             // registered products that a line with a number and no name erased
    QList<int> repeated;           // product numbers given on more than one line (the last line holds)
    QString separator;             // NoCommas: the separator the file seems to use ("セミコロン", "タブ"), or empty
    int unterminatedLine = 0;      // Unterminated: the line on which the open quote starts
};

// The largest file an import takes: the full catalogue with long names is far smaller.
constexpr qint64 CatalogueCsvSizeLimit = 4 * 1024 * 1024;

// Registers each data record of a CSV file: the header line and empty lines are skipped, the first field
// names the slot (a number as a whole, digit grouping and full-width digits allowed, rounded halves to
// even). A record whose first field is not wholly a number (an empty cell, a footer such as "合計", a line
// of another separator such as "21;煎茶;1200") or one outside 000 to 999 ("1,000") is skipped and listed,
// never taken for another slot. Fields 2 to 4 give name, price and remarks; the price is read as the unit
// price field reads typing (full-width digits, digit grouping "1,200"), after a leading yen mark ("￥", "¥",
// or the backslash a Japanese spreadsheet saves for it). A name ending in "※" marks the product for the
// reduced rate; otherwise the slot keeps its mark. A line with a number and no name erases that product
// (listed as erased); a number given twice is listed. A file that is not CP932 text, is larger than the
// limit, has no comma on any line, or ends inside a quoted field registers nothing.
CatalogueImport ImportProductCsv(ProductCatalogue &catalogue, const QString &path);

// The summary for the user: how many lines were registered, and which were not and why.
QString ImportSummary(const CatalogueImport &import);
