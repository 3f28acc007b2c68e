/*
 * Turns a QImage into a PDF image object that is written once per document. It first looks the
 * picture up by its cache key. It then looks it up by a SHA-1 digest of its size, colour kind and
 * pixels. Only when both miss does it write 8-bit grey or RGB samples, adding a grey soft mask
 * when any pixel is not fully opaque. Both maps then get the new object number, so the same QImage
 * or the same pixels drawn later return it without conversion.
 */
#include "print/pdf/PdfImageSet.h"

#include "print/pdf/PdfFileWriter.h"

#include <QCryptographicHash>

int PdfImageSet::object(const QImage &picture, PdfFileWriter &file)
{
    // A QImage drawn again, or a copy sharing its cache key, returns here before any pixel work.
    auto known = m_byKey.constFind(picture.cacheKey());
    if (known != m_byKey.constEnd()) return *known;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    // For a grey picture only the red channel is kept, one byte per pixel, since red, green and
    // blue are equal.
    const bool gray = picture.allGray();
    const int w = argb.width();
    const int h = argb.height();
    // For example, a 10×4 grey picture needs 40 colour bytes and 40 alpha bytes; in RGB it needs
    // 120 colour bytes.
    QByteArray colour(qsizetype(w) * h * (gray ? 1 : 3), Qt::Uninitialized);
    QByteArray alpha(qsizetype(w) * h, Qt::Uninitialized);
    bool translucent = false;
    char *c = colour.data();
    char *a = alpha.data();
    for (int row = 0; row < h; ++row) {
        const QRgb *px = reinterpret_cast<const QRgb *>(argb.constScanLine(row));
        for (int col = 0; col < w; ++col) {
            const QRgb p = px[col];
            if (gray) {
                *c++ = char(qRed(p));
            } else {
                *c++ = char(qRed(p));
                *c++ = char(qGreen(p));
                *c++ = char(qBlue(p));
            }
            *a++ = char(qAlpha(p));
            translucent = translucent || qAlpha(p) != 255;
        }
    }
    QCryptographicHash digest(QCryptographicHash::Sha1);
    // The shape, for example "10x4g", keeps pictures with equal bytes but other dimensions or
    // colour kinds apart. Alpha joins the digest only when translucent, so opaque pictures match
    // on colour alone.
    const QByteArray shape = QByteArray::number(w) + 'x' + QByteArray::number(h) + (gray ? 'g' : 'c');
    digest.addData(shape);
    digest.addData(colour);
    if (translucent) digest.addData(alpha);
    const QByteArray key = digest.result();
    auto same = m_byData.constFind(key);
    if (same != m_byData.constEnd()) {
        // Recording the new cache key lets the next call with this QImage stop at the first
        // lookup.
        m_byKey.insert(picture.cacheKey(), *same);
        return *same;
    }

    QByteArray size("/Type /XObject/Subtype /Image/Width ");
    PdfFileWriter::appendInt(size, w);
    size.append("/Height ");
    PdfFileWriter::appendInt(size, h);
    size.append("/BitsPerComponent 8");
    QByteArray entries = size + (gray ? "/ColorSpace /DeviceGray" : "/ColorSpace /DeviceRGB");
    if (translucent) {
        // The mask is reserved and written first, so the image dictionary can refer to its object
        // number.
        const int mask = file.reserve();
        file.writeStream(mask, size + "/ColorSpace /DeviceGray", alpha);
        entries.append("/SMask ");
        PdfFileWriter::appendInt(entries, mask);
        entries.append("0 R");
    }
    const int object = file.reserve();
    file.writeStream(object, entries, colour);
    m_byData.insert(key, object);
    m_byKey.insert(picture.cacheKey(), object);
    return object;
}
