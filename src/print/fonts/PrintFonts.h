#pragma once

#include <QFont>
#include <QString>

// The forms are designed for the typefaces "ＭＳ 明朝", "ＭＳ ゴシック", "ＭＳ Ｐ明朝" and "ＭＳ Ｐゴシック". Here
// they are drawn with the metric-compatible IPA fonts (IPAMincho, IPAGothic, IPAPMincho, IPAPGothic).

// Registers the form typeface names (and their ASCII spellings "MS Mincho" ...) as substitutes for the IPA
// fonts, so that widgets and painters asking for them get the IPA fonts. Safe to call more than once.
void installFontSubstitutions();

// The installed family that draws a form typeface name; other names are returned unchanged.
QString PrintFontFamily(const QString &formName);

// Whether a family is one of the installed families that draw the form typefaces.
bool IsPrintFontFamily(const QString &family);

// The font for a typeface name, size in points (fractional) and weight, without hinting so that widths
// scale linearly with the size.
QFont PrintFont(const QString &formName, double pointSize, bool bold);

// Metrics in millimetres, the same for every surface; the font's point size is its em. Texts are shaped
// from the face files as the PDF writer draws them, which is where Qt's text layout puts them too.
double TextWidthMm(const QFont &font, const QString &line);
double AscentMm(const QFont &font);

// A currency mark or amount as printed: the backslash (byte 0x5C of the program's files, the yen sign of
// the forms) becomes the yen sign U+00A5, so that the page shows ¥ and a viewer copies and finds ¥. The
// print font families draw it with their half-width yen at 0x5C (TextAsDrawn), as amounts always looked.
QString PrintedYen(const QString &text);
