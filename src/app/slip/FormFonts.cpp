/*
 * Builds the slip form's QFonts. Each font keeps the form's family name first; when
 * PrintFontFamily maps that name to another face, the other face is listed second as a fallback.
 */
#include "app/slip/FormFonts.h"

#include "print/fonts/PrintFonts.h"
#include "print/forms/SlipFormGeometry.h"

#include <QStringList>

QString FormMincho() { return MinchoFontName(); }
QString FormGothic() { return GothicFontName(); }
QString FormPMincho() { return PMinchoFontName(); }
QString FormPGothic() { return PGothicFontName(); }

QFont WithFamily(const QFont &font, const QString &family)
{
    QFont result(font);
    const QString ipa = PrintFontFamily(family);
    // Equal names mean there is no substitute, so one family is set rather than the same name
    // twice.
    if (ipa == family)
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
