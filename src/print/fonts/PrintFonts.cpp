#include "print/fonts/PrintFonts.h"

#include "core/Millimetres.h"
#include "print/fonts/PrintFaceFiles.h"
#include "print/fonts/ShapedLine.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace {

struct FaceName
{
    const char16_t *form;
    const char16_t *family;
};

// Form names, full-width and ASCII spellings, with the IPA family that draws each.
constexpr std::array<FaceName, 8> Faces{{
    {u"ＭＳ 明朝", u"IPAMincho"},
    {u"ＭＳ ゴシック", u"IPAGothic"},
    {u"ＭＳ Ｐ明朝", u"IPAPMincho"},
    {u"ＭＳ Ｐゴシック", u"IPAPGothic"},
    {u"MS Mincho", u"IPAMincho"},
    {u"MS Gothic", u"IPAGothic"},
    {u"MS PMincho", u"IPAPMincho"},
    {u"MS PGothic", u"IPAPGothic"},
}};

// Texts are measured on a font of 4096 pixels to the em and scaled to the size asked for, so that widths
// are not rounded to whole device pixels at small or fractional sizes.
constexpr int MeasureEm = 4096;

// The measuring font's key: metrics depend on the family and weight only, the size is scaled.
QString faceKey(const QFont &font)
{
    return font.family() + (font.bold() ? QStringLiteral("\x1f1") : QStringLiteral("\x1f0"));
}

const QFontMetricsF &metricsFor(const QString &key, const QFont &font)
{
    static QHash<QString, std::shared_ptr<QFontMetricsF>> cache;
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return **it;
    QFont big(font);
    big.setPixelSize(MeasureEm);
    auto m = std::make_shared<QFontMetricsF>(big);
    cache.insert(key, m);
    return *m;
}

// Advance of a text in measuring pixels; texts repeat (copies, captions), so widths are remembered.
double advance(const QFont &font, const QString &line)
{
    static QHash<QString, double> widths;
    const QString face = faceKey(font);
    const QString key = face + QLatin1Char('\x1e') + line;
    auto it = widths.constFind(key);
    if (it != widths.constEnd())
        return *it;
    if (widths.size() > 4096) // a long batch measures new names on every slip: keep memory flat
        widths.clear();
    double w = 0;
    if (PrintFaceOf(font))
        w = double(ShapeLine(line, font.family(), font.bold(), MeasureEm).advance64) / 64.0;
    else
        w = metricsFor(face, font).horizontalAdvance(line);
    widths.insert(key, w);
    return w;
}

double emMm(const QFont &font) { return PointsToMm(font.pointSizeF() > 0 ? font.pointSizeF() : 9.0); }

} // namespace

void installFontSubstitutions()
{
    for (const FaceName &f : Faces)
        QFont::insertSubstitution(QString::fromUtf16(f.form), QString::fromUtf16(f.family));
}

bool IsPrintFontFamily(const QString &family)
{
    return std::any_of(Faces.begin(), Faces.end(),
                       [&family](const FaceName &f) { return family == QString::fromUtf16(f.family); });
}

QString PrintFontFamily(const QString &formName)
{
    for (const FaceName &f : Faces) {
        if (formName == QString::fromUtf16(f.form))
            return QString::fromUtf16(f.family);
    }
    return formName;
}

QFont PrintFont(const QString &formName, double pointSize, bool bold)
{
    // A page sets a few fonts over and over: the same font object is handed out for the same face, size
    // and weight, so that the font engine it found is found again at once.
    static QHash<QString, QFont> fonts;
    const double size = pointSize > 0 ? pointSize : 9.0;
    const QString key = formName + QLatin1Char('\x1f') + QString::number(size, 'g', 17)
                        + (bold ? QStringLiteral("\x1f1") : QStringLiteral("\x1f0"));
    auto it = fonts.constFind(key);
    if (it != fonts.constEnd())
        return *it;
    QFont font(PrintFontFamily(formName));
    font.setPointSizeF(size);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    if (fonts.size() > 1000)
        fonts.clear();
    fonts.insert(key, font);
    return font;
}

double TextWidthMm(const QFont &font, const QString &line)
{
    return line.isEmpty() ? 0.0 : advance(font, line) * emMm(font) / MeasureEm;
}

double AscentMm(const QFont &font)
{
    if (const auto own = PrintFaceOf(font))
        return double(own->ascent64(MeasureEm)) / 64.0 * emMm(font) / MeasureEm;
    return metricsFor(faceKey(font), font).ascent() * emMm(font) / MeasureEm;
}

QString PrintedYen(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\\'), QChar(0x00a5));
    return out;
}
