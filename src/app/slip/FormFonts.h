#pragma once

#include <QFont>
#include <QString>

struct FieldFont;

// The typefaces of the slip form, named as the form names them; on screen each falls back to its
// metric-compatible IPA face.
QString FormMincho();    // "ＭＳ 明朝"
QString FormGothic();    // "ＭＳ ゴシック"
QString FormPMincho();   // "ＭＳ Ｐ明朝"
QString FormPGothic();   // "ＭＳ Ｐゴシック"

// A font of the form: family keeps the form's name, the IPA face stands in where that name is unknown.
QFont FormFont(const QString &family, double points, bool bold = false);
// The font a field of the slip form is designed with.
QFont FormFont(const FieldFont &font);
// The same font with another typeface name (size and weight kept).
QFont WithFamily(const QFont &font, const QString &family);
