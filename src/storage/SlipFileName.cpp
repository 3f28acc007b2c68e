#include "storage/SlipFileName.h"

#include "core/Numbers.h"
#include "core/SlipDates.h"
#include "core/SlipDocument.h"

#include <cmath>

namespace {

// Full-width forms of the half-width katakana U+FF61..U+FF9F.
constexpr char16_t KanaWide[] = {u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ',
                                 u'ャ', u'ュ', u'ョ', u'ッ', u'ー', u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ',
                                 u'キ', u'ク', u'ケ', u'コ', u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ', u'チ',
                                 u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ', u'ネ', u'ノ', u'ハ', u'ヒ', u'フ',
                                 u'ヘ', u'ホ', u'マ', u'ミ', u'ム', u'メ', u'モ', u'ヤ', u'ユ', u'ヨ', u'ラ',
                                 u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜'};
static_assert(sizeof KanaWide / sizeof KanaWide[0] == 0xFF9F - 0xFF61 + 1);

bool takesVoicedMark(char16_t wide)
{
    return (wide >= u'カ' && wide <= u'ト' && wide != u'ッ') ||
           (wide >= u'ハ' && wide <= u'ホ' && (wide - u'ハ') % 3 == 0) || wide == u'ウ';
}

char16_t widenAscii(char16_t c)
{
    switch (c) {
    case u' ':
        return u'　';
    case u'"':
        return u'”';
    case u'\'':
        return u'’';
    case u'\\':
        return u'￥';
    default:
        return static_cast<char16_t>(c - 0x21 + 0xFF01);
    }
}

constexpr int FileNameByteLimit = 255; // the longest name (in UTF-8 bytes) the file system takes

} // namespace

QString UnsafeFileCharacters()
{
    return QStringLiteral("\"\\/:,;*?<>|");
}

QString WidenText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x20 && c <= 0x7E) {
            out.append(QChar(widenAscii(c)));
        } else if (c >= 0xFF61 && c <= 0xFF9F) {
            char16_t wide = KanaWide[c - 0xFF61];
            const char16_t next = i + 1 < text.size() ? text.at(i + 1).unicode() : 0;
            if (next == 0xFF9E && takesVoicedMark(wide)) {
                wide = wide == u'ウ' ? u'ヴ' : static_cast<char16_t>(wide + 1);
                ++i;
            } else if (next == 0xFF9F && wide >= u'ハ' && wide <= u'ホ' && (wide - u'ハ') % 3 == 0) {
                wide = static_cast<char16_t>(wide + 2);
                ++i;
            }
            out.append(QChar(wide));
        } else {
            out.append(QChar(c));
        }
    }
    return out;
}

QString WidenUnsafeText(const QString &text)
{
    const QString unsafe = UnsafeFileCharacters();
    bool hasUnsafe = false;
    for (QChar c : text) {
        if (unsafe.contains(c)) {
            hasUnsafe = true;
            break;
        }
    }
    QString out = hasUnsafe ? WidenText(text) : text;
    out.replace(u'\\', u'￥');
    return out;
}

QString SafeCustomerName(const QString &customerName)
{
    if (customerName.isEmpty()) return QStringLiteral("-");
    QString out = WidenUnsafeText(customerName);
    out.replace(u'，', u'、');
    return out;
}

QString CustomerCommaRewritten(const QString &customerName)
{
    QString out = customerName;
    out.replace(u'，', u',');
    return out;
}

QString SlipDatePart(const QString &slipDate)
{
    QString part = FormatYymmdd(slipDate).left(6);
    while (part.size() < 6)
        part.append(u'-');
    return part;
}

QString SlipNumberPart(const QString &slipNumber)
{
    const double value = std::round(LeadingNumber(slipNumber)); // halves away from zero, as "000000" does
    QString digits = QString::number(std::fabs(value), 'f', 0);
    if (digits.size() < 6) digits = QString(6 - digits.size(), u'0') + digits;
    return value < 0 ? u'-' + digits : digits;
}

QString FileCustomerPart(const QString &customerName)
{
    const QString unsafe = UnsafeFileCharacters();
    QString out;
    const QString safe = SafeCustomerName(customerName);
    out.reserve(safe.size());
    for (qsizetype i = 0; i < safe.size(); ++i) {
        const QChar c = safe.at(i);
        // Control characters and broken surrogate pairs cannot stand in a file name either.
        if (unsafe.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F) continue;
        if (c.isHighSurrogate() && i + 1 < safe.size() && safe.at(i + 1).isLowSurrogate()) {
            out.append(c);
            out.append(safe.at(++i));
            continue;
        }
        if (c.isSurrogate()) continue;
        out.append(c);
    }
    // Date and number take at most 14 + a few bytes; the customer part gets the rest of the limit.
    const int budget = FileNameByteLimit - 40;
    while (out.toUtf8().size() > budget)
        out.chop(out.size() >= 2 && out.at(out.size() - 1).isLowSurrogate() ? 2 : 1);
    return out.isEmpty() ? QStringLiteral("-") : out;
}

QString SlipFileName(const QString &slipDate, const QString &slipNumber, const QString &customerName)
{
    QString name = SlipDatePart(slipDate) + u'_' + SlipNumberPart(slipNumber) + u'_';
    const QString unsafe = UnsafeFileCharacters();
    QString safeHead;
    for (QChar c : name)
        if (!unsafe.contains(c) && c.unicode() >= 0x20 && c.unicode() != 0x7F && !c.isSurrogate())
            safeHead.append(c);
    return safeHead + FileCustomerPart(customerName);
}

QString SlipFileName(SlipDocument &doc)
{
    QString &customer = doc.Party[PartyBlock::CustomerName];
    customer = CustomerCommaRewritten(customer);
    return SlipFileName(doc.SlipDate, doc.SlipNumber, customer);
}

QString SlipFolder(const QString &dataRoot)
{
    return dataRoot + QStringLiteral("Pelmo_Data/ファイル_Data");
}

QString SlipFilePath(const QString &slipFolder, const QString &fileName)
{
    return slipFolder + u'/' + fileName;
}
