#pragma once

#include "print/PrintFace.h"

#include <QString>

#include <memory>
#include <vector>

// A text shaped as one line, left to right, in a family's face, characters the face lacks in the faces
// that have them: runs of glyphs by face, in the order of the text.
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

// Shapes a line at a pixel size in the face that draws the family (bold or not); empty when no installed
// face can be used.
ShapedLine ShapeLine(const QString &text, const QString &family, bool bold, int pixelSize);
