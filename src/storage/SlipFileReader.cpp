/*
 * Reads a slip file's lines into a SlipDocument, telling the current format from the older one by
 * its first line. A LineCursor hands out lines in order and throws ReadStop when they run out, and
 * checkedNumber throws when a number is out of range or not whole; ReadSlipLines catches either
 * and returns the error number with the stage, a counter each format reader raises as it passes
 * its groups of lines. Values go into the document as soon as they are read, so a stopped read
 * leaves earlier fields filled and later ones as they were. ReplaceUndecodable and
 * UserDefinedCharacterFields walk every text field under its form name.
 */
#include "storage/SlipFileReader.h"

#include "core/Numbers.h"
#include "core/SlipDocument.h"
#include "storage/Cp932.h"
#include "storage/SlipFileFormat.h"
#include "storage/TextFile.h"

#include <QFileInfo>

#include <functional>

namespace {

// Stops the reading with an error; the lines read so far have already gone into the document.
struct ReadStop
{
    int errorNumber;
};

class LineCursor
{
public:
    explicit LineCursor(const QStringList &lines) : m_lines(lines) {}
    const QString &next()
    {
        // Running off the end is how a short file is detected; ReadSlipLines turns this into
        // ReadPastEnd.
        if (m_pos >= m_lines.size()) throw ReadStop{SlipReadResult::ReadPastEnd};
        return m_lines.at(m_pos++);
    }
    QString field() { return DecodeFieldLine(next()); }
    void skip(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            (void)next();
    }

private:
    // Holds a reference, so the list must outlive the cursor, as it does inside ReadSlipLines.
    const QStringList &m_lines;
    qsizetype m_pos = 0;
};

// A whole number in the given range, or a read failure.
int checkedNumber(double value, int low, int high, int errorNumber)
{
    // Fractions fail as well as out-of-range values: 1.5 differs from its cast 1 and stops the
    // read, 1.0 passes.
    if (value < low || value > high || value != static_cast<int>(value)) throw ReadStop{errorNumber};
    return static_cast<int>(value);
}

::TaxMode readTaxMode(const QString &line)
{
    return static_cast<::TaxMode>(checkedNumber(LeadingNumber(line), 0, 1, SlipReadResult::BadOptionIndex));
}

RowLayout layoutFromCode(double code)
{
    // The sign is dropped, so a written -2 and a plain 2 both give layout 2; 3 or -3 stops the
    // read with BadOptionIndex.
    return static_cast<RowLayout>(
        checkedNumber(code < 0 ? -code : code, 0, 2, SlipReadResult::BadOptionIndex));
}

void readRowTexts(LineCursor &in, SlipRow &row)
{
    row.ProductName = in.field();
    row.Quantity = in.field();
    row.UnitPrice = in.field();
    row.Amount = in.field();
    row.Remarks = in.field();
}

QString honorificFrom(const QString &line)
{
    // An empty line gives the first entry of Honorifics rather than an empty text.
    return line.isEmpty() ? Honorifics().constFirst() : DecodeFieldLine(line);
}

// The date, an ignored line, the slip kind and the slip number: the same four lines in both formats.
void readDateKindNumber(LineCursor &in, SlipDocument &doc)
{
    doc.SlipDate = in.field();
    in.skip();
    doc.SlipKind = in.field();
    doc.SlipNumber = in.field();
}

// Tax, base and gross, each kept as soon as it is read.
void readTotalsRow(LineCursor &in, TotalsRow &t)
{
    t.Tax = in.field();
    t.Base = in.field();
    t.Gross = in.field();
}

// The message, the honorific, the layout code and an ignored line, in both formats; returns the code.
double readMessageToLayout(LineCursor &in, SlipDocument &doc)
{
    // Decoded with DecodeMessageLine so the "<CRLF>" markers become line breaks again.
    doc.Message = DecodeMessageLine(in.next());
    doc.Honorific = honorificFrom(in.next());
    const double code = LeadingNumber(in.next());
    in.skip();
    return code;
}

void readCurrent(LineCursor &in, SlipDocument &doc, int &stage)
{
    // ReadSlipLines has already matched this line against VersionLine.
    in.skip(); // the version line
    for (int i = 0; i < PartyLineCount; ++i)
        doc.Party[i] = in.field();
    // The current format's stages run 12 to 16 and the older one's 2 to 6, both starting at 1 for
    // the party lines, so a reported stage also tells which format failed.
    stage = 12;
    for (int i = 0; i < SlipRowCount; ++i) {
        SlipRow &row = doc.row(i);
        readRowTexts(in, row);
        // mid(1) drops the ">" before the mark is read; anything but 0 or 1 stops the read with
        // BadMark.
        row.ReducedRate = checkedNumber(LeadingNumber(in.next().mid(1)), 0, 1, SlipReadResult::BadMark);
        in.skip(3);
    }
    stage = 13;
    doc.TaxMode = readTaxMode(in.next());
    stage = 14;
    readDateKindNumber(in, doc);
    for (int k = 0; k < TotalsRowCount; ++k)
        readTotalsRow(in, doc.totals(k));
    // The layout code is read before stage 15 but checked after it, so a bad code reports stage 15
    // with message and honorific already set.
    const double code = readMessageToLayout(in, doc);
    stage = 15;
    doc.Layout = layoutFromCode(code);
    // 16 marks the end of a current-format read; ReadSlipLines then sets ok.
    stage = 16;
}

void readOlder(LineCursor &in, SlipDocument &doc, int &stage)
{
    // What the older format does not hold is emptied, so nothing of the slip shown before stays behind.
    doc.totals(0) = TotalsRow();
    for (int i = 0; i < SlipRowCount; ++i)
        doc.row(i).ReducedRate = 0;
    // A plain older file holds seven rows; rows from the eighth on are cleared in case no
    // extension block follows.
    for (int i = 7; i < SlipRowCount; ++i)
        doc.row(i) = SlipRow();

    for (int i = 0; i < PartyLineCount; ++i)
        doc.Party[i] = in.field();
    stage = 2;
    for (int i = 0; i < 7; ++i)
        readRowTexts(in, doc.row(i));
    stage = 3;
    doc.TaxMode = readTaxMode(in.next());
    stage = 4;
    readDateKindNumber(in, doc);
    TotalsRow one;
    readTotalsRow(in, one);
    // The same values fill both rows, leaving row 0 empty.
    doc.totals(1) = one;
    doc.totals(2) = one;
    const double code = readMessageToLayout(in, doc);
    stage = 5;
    if (in.next() == ExtensionMarker()) {
        doc.Layout = RowLayout::FullSheet28;
        for (int i = 7; i < SlipRowCount; ++i)
            readRowTexts(in, doc.row(i));
    } else {
        doc.Layout = layoutFromCode(code);
    }
    stage = 6;
}

} // namespace

QString SlipReadResult::message() const
{
    // With a stage of 0 or less the text ends in "-" with no stage after it.
    return QStringLiteral("ファイル読込エラー") + QString::number(errorNumber) + u'-' +
           (stage > 0 ? QString::number(stage) : QString());
}

SlipReadResult ReadSlipLines(const QStringList &lines, SlipDocument &doc)
{
    SlipReadResult result;
    result.stage = 1;
    LineCursor in(lines);
    try {
        // Only an exact first line selects the current format; anything else, including a version
        // line with trailing blanks, is read as the older format.
        result.current = !lines.isEmpty() && lines.constFirst() == VersionLine();
        // An empty list throws ReadPastEnd at stage 1 before either reader runs.
        if (lines.isEmpty()) (void)in.next();
        if (result.current)
            readCurrent(in, doc, result.stage);
        else
            readOlder(in, doc, result.stage);
        // Reached only when the reader returned without a ReadStop; result.stage then holds 16 or
        // 6.
        result.ok = true;
    } catch (const ReadStop &stop) {
        result.errorNumber = stop.errorNumber;
    }
    return result;
}

namespace {

// Every text field of a slip with its name in the words of the form ("品名(2行目)", "メッセージ", …), in form
// order; the totals are one field.
void VisitSlipFields(SlipDocument &doc, const std::function<void(QString &, const QString &)> &visit)
{
    // Returns a QString: a deduced QStringBuilder would refer to temporaries gone after the return.
    auto line = [](int n) -> QString { return QStringLiteral("(") + QString::number(n) + QStringLiteral("行目)"); };
    visit(doc.SlipKind, QStringLiteral("伝票名"));
    visit(doc.SlipNumber, QStringLiteral("伝票No."));
    visit(doc.SlipDate, QStringLiteral("日付"));
    for (int i = 0; i < PartyLineCount; ++i) {
        // Customer lines are numbered from 1 by index, issuer lines from 1 counting from
        // IssuerFirst.
        const bool customer = i <= PartyBlock::CustomerLastLine;
        visit(doc.Party[i], (customer ? QStringLiteral("納品先") : QStringLiteral("納品元"))
                                + line(customer ? i + 1 : i - PartyBlock::IssuerFirst + 1));
    }
    visit(doc.Honorific, QStringLiteral("敬称"));
    for (int r = 0; r < SlipRowCount; ++r) {
        SlipRow &row = doc.row(r);
        visit(row.ProductName, QStringLiteral("品名") + line(r + 1));
        visit(row.Quantity, QStringLiteral("数量") + line(r + 1));
        visit(row.UnitPrice, QStringLiteral("単価") + line(r + 1));
        visit(row.Amount, QStringLiteral("金額") + line(r + 1));
        visit(row.Remarks, QStringLiteral("備考") + line(r + 1));
    }
    for (int k = 0; k < TotalsRowCount; ++k) {
        TotalsRow &t = doc.totals(k);
        // All three totals texts of every totals row share one name, so a field list shows "合計欄"
        // once after removeDuplicates.
        for (QString *text : {&t.Base, &t.Tax, &t.Gross})
            visit(*text, QStringLiteral("合計欄"));
    }
    visit(doc.Message, QStringLiteral("メッセージ"));
}

} // namespace

QStringList ReplaceUndecodable(SlipDocument &doc)
{
    QStringList fields;
    VisitSlipFields(doc, [&fields](QString &text, const QString &field) {
        if (!text.contains(QChar::ReplacementCharacter))
            return;
        // Every replacement character in the text becomes a full-width question mark; the field
        // name is appended once per text and duplicates are removed below.
        text.replace(QChar::ReplacementCharacter, QChar(0xFF1F)); // ？
        fields.append(field);
    });
    fields.removeDuplicates();
    return fields;
}

QStringList UserDefinedCharacterFields(const SlipDocument &doc)
{
    QStringList fields;
    // VisitSlipFields takes a mutable document, so a copy is visited; the lambda only reads the
    // texts.
    SlipDocument copy = doc;
    VisitSlipFields(copy, [&fields](QString &text, const QString &field) {
        if (HasUserDefinedCharacter(text))
            fields.append(field);
    });
    fields.removeDuplicates();
    return fields;
}

QString UserDefinedCharacterNotice(const QStringList &fields)
{
    return QStringLiteral("外字（利用者定義文字）が使われています: ") + fields.join(QStringLiteral("、")) +
           QStringLiteral("\n外字は印刷すると「〓」になります。");
}

SlipReadResult ReadSlipFile(const QString &path, SlipDocument &doc)
{
    const TextFileContent content = ReadTextLines(path);
    if (!content.opened) {
        SlipReadResult result;
        // An unopened file that still exists reports PathAccess, a missing one FileNotFound; doc
        // is left untouched and ok stays false.
        result.errorNumber =
            QFileInfo::exists(path) ? SlipReadResult::PathAccess : SlipReadResult::FileNotFound;
        return result;
    }
    SlipReadResult result = ReadSlipLines(content.lines, doc);
    // clean comes from the text decoding; OpenSlip only lets a slip read whole and clean remember
    // its file.
    result.clean = content.clean;
    return result;
}
