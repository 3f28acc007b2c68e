#include "storage/SettingsFile.h"

#include "core/Numbers.h"
#include "core/Prompt.h"
#include "storage/Cp932.h"
#include "storage/SlipFileFormat.h"
#include "storage/TextFile.h"

#include <QFile>

#include <cmath>
#include <limits>
#include <optional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kBrMark = QStringLiteral("<BR>");
const QString kProductFiller = QStringLiteral("xxxxxxxxxxxxxxxxxxxx");

// --- Writing ---
// Text values stand on field lines as in slip files (SlipFileFormat); only the single-line form differs.

// Every line break (CR LF, or a lone CR or LF) of a text replaced by mark. A break written as such would
// shift every later line of the positional file.
QString ReplaceLineBreaks(QString text, const QString &mark)
{
    text.replace(kCrLf, QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QStringLiteral("\n"), mark);
    return text;
}

QString TextValue(const QString &text)
{
    QString value = text;
    value.replace(QLatin1Char(','), FieldSeparator());
    // A single-line value has no way to keep a line break; a blank keeps the words apart.
    return QStringLiteral(">") + ReplaceLineBreaks(value, QStringLiteral(" "));
}

QString Number(int value)
{
    return QString::number(value);
}

// --- Reading ---

// The integer value of a line's leading number, when it lies in [low, high] (what the control accepts).
std::optional<int> IntegerIn(const QString &line, long long low, long long high)
{
    const double rounded = RoundHalfEven(LeadingNumber(line));
    if (!std::isfinite(rounded) || rounded < static_cast<double>(low) || rounded > static_cast<double>(high))
        return std::nullopt;
    return static_cast<int>(rounded);
}

std::optional<int> Flag(const QString &line)
{
    return IntegerIn(line, 0, 2);
}

// Splits the file's bytes into lines at CR LF; a final CR LF adds no empty line. CP932 trail bytes are
// never CR or LF, so splitting the bytes splits the text.
QList<QByteArray> SplitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf("\r\n", start);
        if (end < 0) {
            lines.append(bytes.mid(start));
            break;
        }
        lines.append(bytes.mid(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Hands out the file's lines one by one; running past the end is the failure that stops a read.
class LineReader
{
public:
    explicit LineReader(QList<QByteArray> lines) : m_lines(std::move(lines)) {}

    bool next(QString &line)
    {
        QByteArray raw;
        if (!nextRaw(raw))
            return false;
        line = DecodeCp932(raw).text;
        return true;
    }
    bool nextRaw(QByteArray &raw)
    {
        if (m_position >= m_lines.size())
            return false;
        raw = m_lines.at(m_position++);
        return true;
    }
    bool skip()
    {
        QByteArray raw;
        return nextRaw(raw);
    }
    bool atEnd() const { return m_position >= m_lines.size(); }
    int position() const { return static_cast<int>(m_position); }

private:
    QList<QByteArray> m_lines;
    qsizetype m_position = 0;
};

// The groups of lines a read takes in file order (its stages: the warning of a failed read names the group
// by its place, 1 to 8). Each returns false at the first line that is missing or refused; the values taken
// before it stay in the settings.
struct SettingsReader
{
    LineReader &in;
    SettingsFile &s;
    SettingsReadResult &result;

    bool text(QString &target)
    {
        QString line;
        if (!in.next(line))
            return false;
        target = DecodeFieldLine(line);
        return true;
    }
    bool multiLine(QString &target)
    {
        QString line;
        if (!in.next(line))
            return false;
        target = DecodeMessageLine(line);
        return true;
    }
    bool flag(int &target)
    {
        QString line;
        if (!in.next(line))
            return false;
        const std::optional<int> value = Flag(line);
        if (!value)
            return false;
        target = *value;
        return true;
    }

    bool partyLines()
    {
        for (int i = 0; i < PartyLineCount; ++i)
            if (!text(s.Party[i]))
                return false;
        return true;
    }

    bool slipKindAndPrintOffsets()
    {
        QString line;
        if (!in.next(line))
            return false;
        // Older files stored the list index of the slip kind.
        if (line == QStringLiteral(" 0") || line == QStringLiteral("0"))
            s.SlipKind = FixedSlipKinds().at(0);
        else if (line == QStringLiteral(" 1") || line == QStringLiteral("1"))
            s.SlipKind = FixedSlipKinds().at(1);
        else
            s.SlipKind = DecodeFieldLine(line);
        if (!in.skip())
            return false;
        return text(s.PrintPosition[0]) && text(s.PrintPosition[1]);
    }

    bool legacyProducts()
    {
        QList<LegacyProduct> products;
        for (int k = 0; k < 40; ++k) {
            QString name, line;
            if (!in.next(name) || !in.next(line))
                return false;
            if (name != kProductFiller)
                products.append({k, name, line});
        }
        s.LegacyProducts = products;
        return true;
    }

    bool taxModeFirstCopyAndMessage()
    {
        QString line;
        if (!in.skip() || !in.nextRaw(s.SpareSettingsLine) || !in.skip() || !flag(s.PlainPrinting) || !in.skip())
            return false;
        if (!in.next(line))
            return false;
        const std::optional<int> tax = IntegerIn(line, 0, 1);
        if (!tax)
            return false;
        s.TaxOption = static_cast<::TaxMode>(*tax);
        return flag(s.PrintCopies[0]) && multiLine(s.Message) && flag(s.OmitProductNumber);
    }

    bool invoiceTextsAndFirstCopyName()
    {
        if (!multiLine(s.InvoiceMessage))
            return false;
        QString line;
        if (!in.next(line))
            return false;
        // An empty title was once written as ">" and means the plain title.
        s.InvoiceTitle = line == QStringLiteral(">") ? QStringLiteral("請求書") : DecodeFieldLine(line);
        return text(s.CopyNames[0]) && flag(s.PrintSlipNumberList);
    }

    bool sendAndRoundingFlags() { return flag(s.SendSlipData) && flag(s.TaxRounding[0]) && flag(s.TaxRounding[1]); }

    bool lineNumbersWindowColourAndSecondCopy()
    {
        if (!flag(s.PrintLineNumbers))
            return false;
        QString line;
        if (!in.next(line))
            return false;
        const std::optional<int> state = IntegerIn(line, 0, 2);
        if (!state)
            return false;
        s.WindowState = *state == 1 ? 0 : *state; // the window never opens minimised
        if (!in.next(line))
            return false;
        if (!line.isEmpty()) {
            const std::optional<int> colour = IntegerIn(line, 0, 0xFFFFFF);
            if (!colour)
                return false;
            s.RuleColour = *colour;
        }
        result.ruleColourRead = true;
        return flag(s.PrintCopies[1]) && text(s.CopyNames[1]);
    }

    bool layoutProvisoSlipNamesAndThirdCopy()
    {
        if (in.atEnd()) {
            s.Layout = RowLayout::HalfSheet7;
            result.endedBeforeLayout = true;
            return true;
        }
        QString line;
        if (!in.next(line))
            return false;
        const std::optional<int> layout = IntegerIn(line, -2, 2);
        if (!layout)
            return false;
        s.Layout = static_cast<RowLayout>(std::abs(*layout));
        if (!in.next(line))
            return false;
        const std::optional<int> white =
            IntegerIn(line, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        if (!white)
            return false;
        s.WhiteRuleTextColor = *white;
        if (!in.next(line))
            return false;
        const std::optional<int> proviso = IntegerIn(line, -1, 3);
        if (!proviso)
            return false;
        s.ReceiptProvisoSource = *proviso;
        if (!in.next(line))
            return false;
        if (line.isEmpty()) {
            s.SlipKindNames.clear();
        } else {
            s.SlipKindNames = line;
            s.SlipKindNames.replace(kBrMark, kCrLf);
            result.rebuildSlipKinds = true;
        }
        return flag(s.OmitTelephoneLine) && flag(s.PrintCopies[2]) && text(s.CopyNames[2]);
    }

    // Lines 123-129, which older versions leave empty: read when present, never a reason to stop.
    void qualifiedInvoiceLines()
    {
        QString line;
        if (!in.next(line))
            return;
        s.RegistrationNumber = line.isEmpty() ? QString() : DecodeFieldLine(line);
        const auto optional = [this, &line](int &target, int fallback) {
            if (!in.next(line))
                return false;
            const QString flag = line.trimmed();
            target = flag == QStringLiteral("0") ? 0 : flag == QStringLiteral("1") ? 1 : fallback;
            return true;
        };
        if (!optional(s.CheckQualified, 1) || !optional(s.CheckArchive, 0))
            return;
        // 126: the honorific of the last slip ("様" when empty; a lone ">" is no honorific at all).
        if (!in.next(line))
            return;
        s.Honorific = line.isEmpty() ? Honorifics().constFirst() : DecodeFieldLine(line);
        if (!optional(s.SimplifiedInvoice, 0)) // 127
            return;
        // 128: the closing day; 129: the document that is the qualified invoice.
        if (!in.next(line))
            return;
        bool ok = false;
        const int day = line.trimmed().toInt(&ok);
        s.ClosingDay = ok && (day == 5 || day == 10 || day == 15 || day == 20 || day == 25) ? day : 0;
        optional(s.QualifiedDocument, 0);
    }
};

} // namespace

SettingsReadResult ReadSettings(const QString &path, SettingsFile &settings)
{
    SettingsReadResult result;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        LineReader in(SplitLines(file.readAll()));
        file.close();
        SettingsReader reader{in, settings, result};
        bool (SettingsReader::*const stages[])() = {
            &SettingsReader::partyLines,                           // 1-10
            &SettingsReader::slipKindAndPrintOffsets,              // 11-14
            &SettingsReader::legacyProducts,                       // 15-94
            &SettingsReader::taxModeFirstCopyAndMessage,           // 95-103
            &SettingsReader::invoiceTextsAndFirstCopyName,         // 104-107
            &SettingsReader::sendAndRoundingFlags,                 // 108-110
            &SettingsReader::lineNumbersWindowColourAndSecondCopy, // 111-115
            &SettingsReader::layoutProvisoSlipNamesAndThirdCopy,   // 116-122
        };
        static_assert(sizeof(stages) / sizeof(stages[0]) + 1 == SettingsReadComplete);
        result.stage = 1;
        bool ok = true;
        for (auto stage : stages) {
            if (!(reader.*stage)()) {
                ok = false;
                break;
            }
            ++result.stage;
        }
        result.linesRead = in.position();
        if (ok && !result.endedBeforeLayout)
            reader.qualifiedInvoiceLines();
        result.complete = ok;
        if (ok)
            return result;
    }
    prompts().notify(SettingsReadWarning(result.stage), PromptIcon::Exclamation);
    return result;
}

QString SettingsReadWarning(int stage)
{
    return QStringLiteral("設定ファイル読込みで、一部の旧バージョンの設定項目がリセットされます -") + QString::number(stage);
}

QList<QByteArray> SettingsLines(const SettingsFile &s)
{
    QStringList lines;
    lines.reserve(SettingsLineCount);
    for (int i = 0; i < PartyLineCount; ++i)
        lines << TextValue(s.Party[i]);                                  // 1-10
    lines << TextValue(s.SlipKind) << QStringLiteral(">");               // 11, 12
    lines << TextValue(s.PrintPosition[0]) << TextValue(s.PrintPosition[1]); // 13, 14
    for (int i = 0; i < 80; ++i)
        lines << kProductFiller;                                         // 15-94
    lines << QString();                                                  // 95
    const qsizetype spare = lines.size();
    lines << QString();                                                  // 96, replaced by the raw bytes
    lines << QString() << Number(s.PlainPrinting) << QString();               // 97-99
    lines << Number(static_cast<int>(s.TaxOption)) << Number(s.PrintCopies[0]); // 100, 101
    lines << EncodeMessageLine(s.Message) << Number(s.OmitProductNumber);           // 102, 103
    lines << EncodeMessageLine(s.InvoiceMessage) << TextValue(s.InvoiceTitle); // 104, 105
    lines << TextValue(s.CopyNames[0]) << Number(s.PrintSlipNumberList);           // 106, 107
    lines << Number(s.SendSlipData) << Number(s.TaxRounding[0]) << Number(s.TaxRounding[1]); // 108-110
    lines << Number(s.PrintLineNumbers) << Number(s.WindowState) << Number(s.RuleColour); // 111-113
    lines << Number(s.PrintCopies[1]) << TextValue(s.CopyNames[1]);       // 114, 115
    lines << NumberLine(-static_cast<int>(s.Layout));                    // 116
    lines << Number(s.WhiteRuleTextColor) << Number(s.ReceiptProvisoSource);     // 117, 118
    lines << ReplaceLineBreaks(s.SlipKindNames, kBrMark);                  // 119
    lines << Number(s.OmitTelephoneLine) << Number(s.PrintCopies[2]) << TextValue(s.CopyNames[2]); // 120-122
    // 123-129: written empty while they hold their defaults, so the file stays as older versions wrote it.
    lines << (s.RegistrationNumber.isEmpty() ? QString() : TextValue(s.RegistrationNumber)); // 123
    lines << (s.CheckQualified == 1 ? QString() : Number(s.CheckQualified)); // 124
    lines << (s.CheckArchive == 0 ? QString() : Number(s.CheckArchive)); // 125
    lines << (s.Honorific == Honorifics().constFirst() ? QString() : TextValue(s.Honorific)); // 126
    lines << (s.SimplifiedInvoice == 0 ? QString() : Number(s.SimplifiedInvoice)); // 127
    lines << (s.ClosingDay == 0 ? QString() : Number(s.ClosingDay)); // 128
    lines << (s.QualifiedDocument == 0 ? QString() : Number(s.QualifiedDocument)); // 129
    while (lines.size() < SettingsLineCount)
        lines << QString();                                              // 130-137

    QList<QByteArray> bytes;
    bytes.reserve(lines.size());
    for (const QString &line : std::as_const(lines))
        bytes << EncodeCp932(line);
    bytes[spare] = s.SpareSettingsLine;
    return bytes;
}

bool WriteSettings(const QString &path, const SettingsFile &settings, QString *error)
{
    QByteArray bytes;
    for (const QByteArray &line : SettingsLines(settings)) {
        bytes += line;
        bytes += "\r\n";
    }
    return WriteFileSafely(path, bytes, error);
}
