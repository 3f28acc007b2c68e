#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>

class PdfFileWriter;

// The pictures of one PDF document, each embedded once however often it is drawn: an image object of
// its colours (grey or RGB, Flate-compressed) with a soft mask of its transparency where it has any.
// A picture drawn again is known by its QImage, or else by its pixels (a seal loaded anew for every slip).
class PdfImageSet
{
public:
    // The image object of a picture, written to the file the first time it is asked for.
    int object(const QImage &picture, PdfFileWriter &file);

private:
    QHash<qint64, int> m_byKey;      // QImage cache key -> image object
    QHash<QByteArray, int> m_byData; // digest of size and pixels -> image object
};
