/*
 * Measures text for page surfaces in millimetres, from the surface's current FontName, FontSize,
 * FontBold and TabStop. Lines break at CRLF, LF or CR.
 */
#include "print/PageSurface.h"

#include "print/Millimetres.h"
#include "print/PrintFonts.h"

#include <algorithm>
#include <cmath>

#include <QRegularExpression>
#include <QStringList>

// One line is the font size converted to millimetres, with no extra leading.
double PageSurface::lineHeight() const { return PointsToMm(FontSize); }

double PageSurface::textHeight(const QString &text) const
{
    // An empty text still counts as one line, because split gives one empty piece.
    return lineHeight() * static_cast<double>(splitLines(text).size());
}

// Pictures are sized as 96 dpi: 96 pixels give MmPerInch millimetres.
double PageSurface::pictureWidthMm(const QImage &picture) { return picture.width() * MmPerInch / 96.0; }
double PageSurface::pictureHeightMm(const QImage &picture) { return picture.height() * MmPerInch / 96.0; }

QStringList PageSurface::splitLines(const QString &text)
{
    // CRLF comes first so it counts as one break.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return text.split(breaks);
}

QFont PageSurface::currentFont() const { return PrintFont(FontName, FontSize, FontBold); }

QList<PageSurface::Segment> PageSurface::tabbedSegments(const QString &line, double startX) const
{
    QList<Segment> out;
    const QFont font = currentFont();
    double x = startX;
    const QStringList pieces = line.split(QLatin1Char('\t'));
    for (qsizetype s = 0; s < pieces.size(); ++s) {
        if (s > 0 && TabStop > 0)
            x = startX + (std::floor((x - startX) / TabStop + 1e-9) + 1) * TabStop;
        const QString &piece = pieces[s];
        // An empty piece adds no segment but still moves to the next stop. The last piece is not
        // measured.
        if (!piece.isEmpty()) {
            out.append({x, piece});
            if (s + 1 < pieces.size())
                x += TextWidthMm(font, piece);
        }
    }
    return out;
}

double PageSurface::textWidth(const QString &text) const
{
    const QFont font = currentFont();
    double widest = 0;
    for (const QString &l : splitLines(text))
        widest = std::max(widest, TextWidthMm(font, l));
    return widest;
}
