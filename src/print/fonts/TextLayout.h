#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>

class QPaintDevice;

// Texts are shaped by Qt as on a page of 1200 dots per inch, the resolution of the PDF printer's pages.
constexpr int TextLayoutResolution = 1200;

// A text laid out by Qt as one line without wrapping at the device's resolution, as a painter on the
// page lays it out: its glyph runs, positions from the start of the text on its baseline.
QList<QGlyphRun> LayOutWithQt(const QString &text, const QFont &font);
// The same on a given device (a printer), at its resolution.
QList<QGlyphRun> LayOutWithQt(const QString &text, const QFont &font, const QPaintDevice *device);
