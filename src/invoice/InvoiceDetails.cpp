/*
 * Reads slip files and turns their filled rows into invoice grid lines, or their customer block
 * into party lines. The constants are 1-based line numbers of the two slip layouts, told apart by
 * whether the first line equals VersionLine(). lineAt turns them into list indexes and relies on
 * each caller having checked the list's length.
 */
#include "invoice/InvoiceDetails.h"

#include "core/Numbers.h"
#include "core/SlipText.h"
#include "storage/SlipFileFormat.h"
#include "storage/TextFile.h"
#include "totals/SlipTotals.h"

namespace {

constexpr int CurrentRowFirstLine = 12; // line of row 1's name
constexpr int CurrentRowLines = 9;
constexpr int CurrentDateLine = 265;
constexpr int CurrentNumberLine = 268;
constexpr int CurrentGrossLine = 277;
constexpr int CurrentHonorificLine = 279;
constexpr int OlderRowFirstLine = 11;
constexpr int OlderRowLines = 5;
constexpr int OlderDateLine = 47;
constexpr int OlderNumberLine = 50;
constexpr int OlderGrossLine = 53;
constexpr int OlderHonorificLine = 55;
constexpr int OlderMarkerLine = 58;
constexpr int OlderExtraFirstLine = 59;

// Line n (from 1).
const QString &lineAt(const QStringList &lines, int n)
{
    return lines.at(n - 1);
}

bool filled(const QStringList &lines, int first)
{
    for (int k = 0; k < 4; ++k)
        if (lineAt(lines, first + k).size() > 1) return true;
    return false;
}

InvoiceDetailRow rowAt(const QStringList &lines, int first, const QString &mark)
{
    InvoiceDetailRow row;
    row[2] = DecodeFieldLine(lineAt(lines, first));
    row[4] = DecodeFieldLine(lineAt(lines, first + 1));
    row[5] = DecodeFieldLine(lineAt(lines, first + 2));
    row[6] = DecodeFieldLine(lineAt(lines, first + 3));
    row[3] = mark;
    return row;
}

QString markOf(const QString &line)
{
    // The first character of the mark line is skipped; a value other than 1 or 0 leaves the mark
    // empty.
    const double mark = LeadingNumber(line.mid(1));
    if (mark == 1) return QStringLiteral("※");
    if (mark == 0) return QStringLiteral("　");
    return {};
}

} // namespace

bool AppendSlipDetails(const QStringList &lines, QList<InvoiceDetailRow> &grid)
{
    const bool current = !lines.isEmpty() && lines.constFirst() == VersionLine();
    QList<InvoiceDetailRow> slip;
    int dateLine = 0, numberLine = 0, grossLine = 0;
    if (current) {
        if (lines.size() < CurrentGrossLine) return false;
        for (int r = 0; r < SlipRowCount; ++r) {
            const int first = CurrentRowFirstLine + CurrentRowLines * r;
            if (filled(lines, first)) slip.append(rowAt(lines, first, markOf(lineAt(lines, first + 5))));
        }
        dateLine = CurrentDateLine;
        numberLine = CurrentNumberLine;
        grossLine = CurrentGrossLine;
    } else {
        if (lines.size() < OlderMarkerLine) return false;
        for (int r = 0; r < 7; ++r) {
            const int first = OlderRowFirstLine + OlderRowLines * r;
            if (filled(lines, first)) slip.append(rowAt(lines, first, QString()));
        }
        if (lineAt(lines, OlderMarkerLine) == ExtensionMarker()) {
            if (lines.size() < OlderExtraFirstLine + OlderRowLines * 21 - 1) return false;
            for (int r = 0; r < 21; ++r) {
                const int first = OlderExtraFirstLine + OlderRowLines * r;
                if (filled(lines, first)) slip.append(rowAt(lines, first, QString()));
            }
        }
        dateLine = OlderDateLine;
        numberLine = OlderNumberLine;
        grossLine = OlderGrossLine;
    }
    // A slip with no filled row still gets one blank line to carry its date, number and gross
    // total; that line is then both first and last.
    if (slip.isEmpty()) slip.append(InvoiceDetailRow{});
    slip.first()[0] = DecodeFieldLine(lineAt(lines, dateLine));
    slip.first()[1] = DecodeFieldLine(lineAt(lines, numberLine));
    slip.last()[7] = PlainNumberText(NumericFieldValue(DecodeFieldLine(lineAt(lines, grossLine))));
    // Rows gather in slip and reach grid only here, after every length check, so a false return
    // adds nothing.
    grid.append(slip);
    return true;
}

InvoiceDetailsResult FillInvoiceDetails(const QString &folder, const QStringList &names)
{
    InvoiceDetailsResult result;
    for (const QString &name : names) {
        const TextFileContent content = ReadTextLines(SlipPathIn(folder, name));
        // The loop stops at the first failure; rows of the slips read before it stay in
        // result.rows.
        if (!content.opened || !AppendSlipDetails(content.lines, result.rows)) {
            result.failedFile = name;
            break;
        }
    }
    return result;
}

bool ReadSlipCustomer(const QString &path, PartyBlock &party, QString &honorific)
{
    const TextFileContent content = ReadTextLines(path);
    if (!content.opened) return false;
    const QStringList &lines = content.lines;
    const bool current = !lines.isEmpty() && lines.constFirst() == VersionLine();
    // A current file's first line is the version line, so its customer lines start one line later.
    const int first = current ? 2 : 1;
    const int honorificLine = current ? CurrentHonorificLine : OlderHonorificLine;
    if (lines.size() < first + 4) return false;
    for (int i = 0; i <= PartyBlock::CustomerLastLine; ++i)
        party[i] = DecodeFieldLine(lineAt(lines, first + i));
    const QString read =
        lines.size() >= honorificLine ? DecodeFieldLine(lineAt(lines, honorificLine)) : QString();
    honorific = read.isEmpty() ? Honorifics().constFirst() : read;
    return true;
}
