/*
 * Reads table directories of TrueType files and finds, through fontconfig, the installed file that
 * holds a QRawFont's face. FontFileOf lists the files matching the face's family and style. For
 * each one, sameFace maps the file, locates its "head" table with FindFontTable and compares it
 * byte for byte with the face's own. The search stops at the first match.
 */
#include "print/FontFiles.h"

#include <QFile>
#include <QtEndian>

#include <cstring>
#include <fontconfig/fontconfig.h>

namespace {

// These helpers read big-endian values from any address, aligned or not.
quint32 be32(const uchar *at)
{
    return qFromBigEndian<quint32>(at);
}
quint16 be16(const uchar *at)
{
    return qFromBigEndian<quint16>(at);
}

// Whether the file's face has the header table the loaded face has (its dates, checksum and bounds).
bool sameFace(const QString &path, int index, const QByteArray &head)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const qint64 size = file.size();
    const uchar *data = file.map(0, size);
    if (!data) return false;
    // A missing table gives length 0. The loaded head is never empty here, so such a file never
    // matches.
    const FontTableSpan span = FindFontTable(data, size, index, "head");
    return span.length == head.size() &&
           std::memcmp(data + span.offset, head.constData(), size_t(head.size())) == 0;
}

} // namespace

// A collection starts with "ttcf", has its face count at byte 8 and 4-byte directory offsets from
// byte 12; index 2 reads its offset at bytes 20–23. A plain file ignores index. In the directory,
// the table count is at +4 and 16-byte records start at +12, each record holding tag, checksum,
// offset (+8) and length (+12). The first record with the tag wins, and any truncated part gives
// {}.
FontTableSpan FindFontTable(const uchar *file, qint64 size, int index, const char tag[4])
{
    qint64 directory = 0;
    if (size >= 12 && std::memcmp(file, "ttcf", 4) == 0) {
        const quint32 faces = be32(file + 8);
        if (index < 0 || quint32(index) >= faces || 12 + 4 * qint64(index) + 4 > size) return {};
        directory = be32(file + 12 + 4 * index);
    }
    if (directory + 12 > size) return {};
    const int tables = be16(file + directory + 4);
    for (int i = 0; i < tables; ++i) {
        const qint64 entry = directory + 12 + 16 * qint64(i);
        if (entry + 16 > size) return {};
        if (std::memcmp(file + entry, tag, 4) != 0) continue;
        const qint64 offset = be32(file + entry + 8);
        const qint64 length = be32(file + entry + 12);
        // Both values come from 32 bits, so their sum cannot overflow qint64.
        if (offset + length > size) return {};
        return {offset, length};
    }
    return {};
}

FontFile FontFileOf(const QRawFont &font)
{
    const QByteArray head = font.fontTable("head");
    // With no header table there is nothing to compare, so the result is empty.
    if (head.isEmpty()) return {};
    FcPattern *pattern = FcPatternCreate();
    const QByteArray family = font.familyName().toUtf8();
    const QByteArray style = font.styleName().toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.constData()));
    if (!style.isEmpty())
        FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8 *>(style.constData()));
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_INDEX, static_cast<char *>(nullptr));
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    FontFile found;
    for (int i = 0; fonts && i < fonts->nfont && found.path.isEmpty(); ++i) {
        FcChar8 *file = nullptr;
        int index = 0;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
        FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
        const QString path = QFile::decodeName(reinterpret_cast<const char *>(file));
        // Only the low 16 bits of fontconfig's index are used as the face number.
        if (sameFace(path, index & 0xffff, head)) found = {path, index & 0xffff};
    }
    // FcFontList may give no set; everything created above is released on every path.
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}
