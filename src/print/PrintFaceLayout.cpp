// Laying out a text from the face: which characters need no more than the character map, and the glyphs
// and their positions for a text made only of such characters.
#include "print/PrintFace.h"

bool PrintFace::charOk(char32_t c) const
{
    // Only letters, digits, punctuation and symbols pass, plus the ordinary and ideographic
    // spaces. Other separators, controls, format characters, unassigned characters and marks all
    // fail.
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        break;
    case QChar::Separator_Space:
        if (c == 0x20 || c == 0x3000) break;
        return false;
    default:
        return false;
    }
    // A character of any other script fails even when the face has a glyph for it.
    switch (QChar::script(c)) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
        break;
    default:
        return false;
    }
    // Characters whose presentation, mirroring or line breaking a shaper treats specially.
    return !(c >= 0xfe00 && c <= 0xfe0f) && c != 0x2044 && c != 0xfffc && c != 0xfffd;
}

bool PrintFace::layout(const QString &text, int pixelSize, QList<quint32> &glyphs,
                       std::vector<qint64> &x64) const
{
    glyphs.clear();
    x64.clear();
    qint64 x = 0;
    const QChar *p = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = p[i].unicode();
        // A lone surrogate stays as its own code unit, and its surrogate category then fails
        // charOk.
        if (p[i].isHighSurrogate() && i + 1 < n && p[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(p[i], p[i + 1]), ++i;
        const quint32 g = charOk(c) ? glyphIndex(c) : 0;
        // A missing glyph, or one flagged by readShapingGlyphs, fails the whole text. Both outputs
        // are emptied so that no partial layout is left behind.
        if (g == 0 || m_shapingGlyphs[g]) {
            glyphs.clear();
            x64.clear();
            return false;
        }
        glyphs.append(g);
        x64.push_back(x);
        x += advance64(g, pixelSize);
    }
    // Each x is the sum of the advances before it, and the final entry is the text's width, so an
    // empty text gives the single entry 0.
    x64.push_back(x);
    return true;
}
