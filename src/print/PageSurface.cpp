#include "print/PageSurface.h"

#include "print/Millimetres.h"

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
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return text.split(breaks);
}
