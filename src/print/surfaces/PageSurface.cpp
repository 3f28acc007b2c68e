/*
 * Turns a text into placed pieces for every surface: `splitLines` cuts it into lines,
 * `tabbedSegments` finds the x of each piece between tabs, and `placeText` gives each piece its
 * line's top y and moves the position past the text. Sizes come from the current font, which
 * `currentFont` caches across calls with the same name, size and bold. `textWidth` and
 * `textHeight` measure with the same line splitting, so measured and printed lines agree.
 */
#include "print/surfaces/PageSurface.h"

#include "core/Millimetres.h"
#include "print/fonts/PrintFonts.h"
#include "storage/Cp932.h"

#include <algorithm>
#include <cmath>

#include <QRegularExpression>
#include <QStringList>

double PageSurface::lineHeight() const { return PointsToMm(FontSize); }

double PageSurface::textHeight(const QString &text) const
{
    return lineHeight() * static_cast<double>(splitLines(text).size());
}

double PageSurface::pictureWidthMm(const QImage &picture) { return picture.width() * MmPerInch / 96.0; }
double PageSurface::pictureHeightMm(const QImage &picture) { return picture.height() * MmPerInch / 96.0; }

QStringList PageSurface::splitLines(const QString &text)
{
    // CR LF is tried before lone LF and CR, so "a\r\nb" is two lines, not three with an empty one
    // between.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QString plain = text;
    // Line and paragraph separators typed or pasted into a field print as spaces: the text of a line
    // stays whole.
    plain.replace(QChar(0x2028), QLatin1Char(' ')).replace(QChar(0x2029), QLatin1Char(' '));
    // An empty text gives one empty line, so textHeight("") is one line high.
    if (!plain.contains(QLatin1Char('\n')) && !plain.contains(QLatin1Char('\r')))
        return {plain}; // most texts are one line
    return plain.split(breaks);
}

QFont PageSurface::currentFont() const
{
    // `m_fontSize` starts at -1, so the first call always builds the font.
    if (FontSize != m_fontSize || FontBold != m_fontBold || FontName != m_fontName) {
        m_font = PrintFont(FontName, FontSize, FontBold);
        m_fontName = FontName;
        m_fontSize = FontSize;
        m_fontBold = FontBold;
    }
    return m_font;
}

QList<PageSurface::Segment> PageSurface::tabbedSegments(const QString &line, double startX) const
{
    QList<Segment> out;
    if (!line.contains(QLatin1Char('\t'))) { // most lines have no tab: one piece where it starts
        if (!line.isEmpty())
            out.append({startX, line});
        return out;
    }
    const QFont font = currentFont();
    double x = startX;
    const QStringList pieces = line.split(QLatin1Char('\t'));
    for (qsizetype s = 0; s < pieces.size(); ++s) {
        // Each tab moves to the next stop after x, measured from startX. With startX 10, TabStop
        // 15.875 and a 5 mm first piece, x = 15 and (15 - 10) / 15.875 floors to 0, so the next
        // piece starts at 25.875. A piece ending exactly on a stop goes on to the following one;
        // 1e-9 keeps a rounding error just below a stop from counting as short of it. With TabStop
        // <= 0 pieces follow one another.
        if (s > 0 && TabStop > 0)
            x = startX + (std::floor((x - startX) / TabStop + 1e-9) + 1) * TabStop;
        const QString &piece = pieces[s];
        // An empty piece (two tabs in a row) is skipped but still takes its tab stop.
        if (!piece.isEmpty()) {
            out.append({x, piece});
            // The last piece's width is never needed.
            if (s + 1 < pieces.size())
                x += TextWidthMm(font, piece);
        }
    }
    return out;
}

PageSurface::PlacedText PageSurface::placeText(const QString &text)
{
    PlacedText placed;
    const double startX = CurrentX;
    const double line = lineHeight();
    double y = CurrentY;
    for (const QString &l : splitLines(text)) {
        // An empty line still takes a line of height, but only non-empty lines make `hasText`
        // true: "\n" gives none.
        placed.hasText = placed.hasText || !l.isEmpty();
        // A user-defined character (外字) has no glyph in any face: it prints as "〓", never as another
        // face's private-use glyph.
        for (const Segment &seg : tabbedSegments(l, startX))
            placed.pieces.append({seg.x, y, WithUserDefinedMarked(seg.text)});
        y += line;
    }
    // x goes back to 0, not to where the text started.
    CurrentX = 0;
    CurrentY = y;
    return placed;
}

double PageSurface::textWidth(const QString &text) const
{
    const QFont font = currentFont();
    double widest = 0;
    for (const QString &l : splitLines(text))
        widest = std::max(widest, TextWidthMm(font, l));
    return widest;
}
