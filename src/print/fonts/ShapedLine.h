#pragma once

#include "print/fonts/PrintFace.h"

#include <QString>

#include <memory>
#include <vector>

// A text shaped as one line, left to right, in a family's face, characters the face lacks in the faces
// that have them: runs of glyphs by face, in the order of the text. The glyphs stand for the characters of
// the text given (a yen sign drawn with a face's 0x5C glyph still stands for U+00A5).
struct ShapedRun
{
    std::shared_ptr<const PrintFace> face;
    qsizetype from = 0;     // the characters of the text the run stands for (UTF-16)
    qsizetype length = 0;
    PrintFace::Shaped glyphs; // x in 1/64 pixels from the start of the line
};
struct ShapedLine
{
    std::vector<ShapedRun> runs;
    qint64 advance64 = 0; // of the whole line
};

// The form typefaces show the yen sign at the backslash's place (0x5C), half-width, and the amounts are laid
// out with it; the print font families that draw them show the same half-width yen there and a full-width
// one at U+00A5. Amounts print U+00A5, so that a page copies and finds as ¥, drawn in such a face with the
// half-width glyph at 0x5C so that they look and line up as the forms were designed. Whether a face is one
// of those, and a text as it is shaped in a face: U+00A5 drawn as 0x5C where the face shows the yen there.
bool ShowsYenAtBackslash(const PrintFace &face);
QString TextAsDrawn(const QString &text, const PrintFace &face);

// Shapes a line at a pixel size in the face that draws the family (bold or not); empty when no installed
// face can be used.
ShapedLine ShapeLine(const QString &text, const QString &family, bool bold, int pixelSize);
