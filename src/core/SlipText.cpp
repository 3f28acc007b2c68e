#include "core/SlipText.h"

#include "core/Numbers.h"

namespace {

// Full-width katakana for U+FF61..U+FF9F, in order.
constexpr char16_t KatakanaTable[] = {
    u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ', u'ョ', u'ッ', // FF61-FF6F
    u'ー', u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ', u'サ', u'シ', u'ス', u'セ', u'ソ', // FF70-FF7F
    u'タ', u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ', u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ', // FF80-FF8F
    u'ミ', u'ム', u'メ', u'モ', u'ヤ', u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜', // FF90-FF9F
};
static_assert(sizeof KatakanaTable / sizeof KatakanaTable[0] == 0xFF9F - 0xFF61 + 1);

constexpr char16_t VoicedMark = 0xFF9E;     // ﾞ
constexpr char16_t SemiVoicedMark = 0xFF9F; // ﾟ

// The voiced form of a full-width katakana, or 0 when it has none.
char16_t voiced(char16_t c)
{
    if (c == u'ウ')
        return u'ヴ';
    // カ..ト: each voiceable kana is followed by its voiced form in the code chart, except ッ.
    if ((c >= u'カ' && c <= u'ト' && c != u'ッ') || (c >= u'ハ' && c <= u'ホ')) {
        if (c >= u'ハ' && c <= u'ホ')
            return (c - u'ハ') % 3 == 0 ? char16_t(c + 1) : 0;
        // In カ..ヂ the voiceable kana sit at even distance from カ; from ツ on the chart shifts by one (ッ).
        if (c <= u'ヂ')
            return (c - u'カ') % 2 == 0 ? char16_t(c + 1) : 0;
        return (c == u'ツ' || c == u'テ' || c == u'ト') ? char16_t(c + 1) : 0;
    }
    return 0;
}

char16_t semiVoiced(char16_t c)
{
    if (c >= u'ハ' && c <= u'ホ' && (c - u'ハ') % 3 == 0)
        return char16_t(c + 2);
    return 0;
}

} // namespace

QString WithoutLineBreaks(const QString &text)
{
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c != u'\r' && c != u'\n')
            out.append(c);
    return out;
}

QString NumericFieldText(const QString &text, bool *commaRemoved)
{
    QString out = WithoutLineBreaks(text);
    // Full-width digits, minus signs, points and commas become half-width as they are typed.
    for (QChar &c : out) {
        const char16_t narrow = NarrowNumberChar(c.unicode());
        if ((narrow >= u'0' && narrow <= u'9') || narrow == u'-' || narrow == u'.' || narrow == u',')
            c = QChar(narrow);
    }
    const bool comma = out.contains(u',');
    if (comma)
        out.remove(u',');
    if (commaRemoved)
        *commaRemoved = comma;
    return out;
}

double NumericFieldValue(const QString &text)
{
    return LeadingNumber(NumericFieldText(text));
}

QString NarrowToWide(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u' ') {
            out.append(QChar(0x3000));
        } else if (c == u'\\') {
            out.append(QChar(0xFFE5)); // ￥: CP932's 0x5C is the yen sign
        } else if (c == u'"') {
            out.append(QChar(0x201D)); // ”: Japanese text has no full-width straight quotes of its own
        } else if (c == u'\'') {
            out.append(QChar(0x2019)); // ’
        } else if (c > 0x20 && c < 0x7F) {
            out.append(QChar(char16_t(c - 0x21 + 0xFF01)));
        } else if (c >= 0xFF61 && c <= 0xFF9F) {
            const char16_t wide = KatakanaTable[c - 0xFF61];
            const char16_t next = i + 1 < text.size() ? text.at(i + 1).unicode() : 0;
            char16_t combined = 0;
            if (next == VoicedMark)
                combined = voiced(wide);
            else if (next == SemiVoicedMark)
                combined = semiVoiced(wide);
            if (combined) {
                out.append(QChar(combined));
                ++i;
            } else {
                out.append(QChar(wide));
            }
        } else {
            out.append(QChar(c));
        }
    }
    return out;
}

QString WideToNarrowAscii(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFF01 + 0x21));
        else if (u == 0x3000)
            c = QChar(u' ');
        else if (u == 0xFFE5)
            c = QChar(u'\\');
    }
    return out;
}
