#pragma once

#include <QRawFont>
#include <QString>

// The file (and face index in a collection) a font face was loaded from, found through fontconfig by its
// family and style and checked against the face's own header table; empty when no installed file is
// that face. Lets the PDF writer read the few glyphs it embeds instead of copying a whole outline table.
struct FontFile
{
    QString path;
    int index = 0;
};
FontFile FontFileOf(const QRawFont &font);

// The position and length of one table of a TrueType face inside its file (0, 0 when missing). A
// collection (ttcf) is looked into at the face's index.
struct FontTableSpan
{
    qint64 offset = 0;
    qint64 length = 0;
};
FontTableSpan FindFontTable(const uchar *file, qint64 size, int index, const char tag[4]);
