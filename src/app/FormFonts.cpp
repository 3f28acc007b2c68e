/*
 * Supplies the fonts used on forms. The four form family names come from the slip form geometry,
 * and WithFamily gives a font the requested family plus the matching IPA face as a fallback when
 * the family is one of those four. FormFont builds an anti-aliased font of a given point size and
 * weight through WithFamily.
 */
#include "app/FormFonts.h"

#include "print/SlipFormGeometry.h"

#include <QStringList>

namespace {

QString IpaFaceFor(const QString &family)
{
    if (family == FormMincho())
        return QStringLiteral("IPAMincho");
    if (family == FormGothic())
        return QStringLiteral("IPAGothic");
    if (family == FormPMincho())
        return QStringLiteral("IPAPMincho");
    if (family == FormPGothic())
        return QStringLiteral("IPAPGothic");
    // Any other family has no fallback face and is used alone.
    return {};
}

} // namespace

QString FormMincho() { return MinchoFontName(); }
QString FormGothic() { return GothicFontName(); }
QString FormPMincho() { return PMinchoFontName(); }
QString FormPGothic() { return PGothicFontName(); }

QFont WithFamily(const QFont &font, const QString &family)
{
    QFont result(font);
    const QString ipa = IpaFaceFor(family);
    if (ipa.isEmpty())
        result.setFamilies({family});
    else
        result.setFamilies({family, ipa});
    return result;
}

QFont FormFont(const QString &family, double points, bool bold)
{
    QFont font;
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return WithFamily(font, family);
}

QFont FormFont(const FieldFont &font)
{
    return FormFont(font.name, font.size, font.bold);
}
