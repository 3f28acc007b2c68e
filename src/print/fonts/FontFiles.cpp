/*
 * Asks fontconfig once per family and weight for its sorted list of faces, and keeps that list,
 * with a copy of each face's character set, for the rest of the process. Both public functions
 * take the one mutex before they reach the cache, so the static hash and the fontconfig calls run
 * in one thread at a time. FontFileWithCharacters walks the kept character sets in list order, so
 * the index it returns points into the list FontFilesFor gives.
 */
#include "print/fonts/FontFiles.h"

#include <QFile>
#include <QHash>

#include <fontconfig/fontconfig.h>

#include <memory>
#include <mutex>

namespace {

// fontconfig's sorted list for one family and weight, kept for the process: the files and the character
// set of each.
struct SortedFaces
{
    QList<FontFile> files;
    std::vector<FcCharSet *> charsets;
    ~SortedFaces()
    {
        for (FcCharSet *set : charsets)
            if (set) FcCharSetDestroy(set);
    }
};

std::mutex lock;

const SortedFaces &sortedFaces(const QString &family, bool bold)
{
    // Entries are never removed, so the reference returned stays valid for the process; an entry
    // goes in before it is filled, so a family fontconfig cannot sort is kept with an empty list.
    static QHash<QString, std::shared_ptr<SortedFaces>> known;
    const QString key = family + (bold ? QStringLiteral("\x1f1") : QStringLiteral("\x1f0"));
    auto it = known.constFind(key);
    if (it != known.constEnd()) return **it;
    auto faces = std::make_shared<SortedFaces>();
    known.insert(key, faces);

    FcPattern *pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Printouts are Japanese: fallbacks for Japanese text first, as the desktop's own fallback does.
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8 *>("ja"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Trimming leaves out faces that add no characters to the faces before them.
    FcFontSet *sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        FcChar8 *file = nullptr;
        int index = 0;
        // A face without a file is skipped for both lists, so files and charsets keep the same
        // length and order.
        if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
        FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
        FcCharSet *charset = nullptr;
        FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &charset);
        // fontconfig keeps a named-instance number above the low 16 bits of the index; only the
        // face's place in its file is kept.
        faces->files.append({QFile::decodeName(reinterpret_cast<const char *>(file)), index & 0xffff});
        // The pattern's character set belongs to the sorted set destroyed below; the copy is a
        // reference of its own, released by ~SortedFaces.
        faces->charsets.push_back(charset ? FcCharSetCopy(charset) : nullptr);
    }
    if (sorted) FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    return *faces;
}

} // namespace

QList<FontFile> FontFilesFor(const QString &family, bool bold)
{
    std::lock_guard<std::mutex> guard(lock);
    return sortedFaces(family, bold).files;
}

int FontFileWithCharacters(const QString &family, bool bold, const QString &text, int after)
{
    std::lock_guard<std::mutex> guard(lock);
    const SortedFaces &faces = sortedFaces(family, bold);
    const QList<uint> characters = text.toUcs4();
    if (characters.isEmpty()) return -1;
    int firstOnly = -1;
    // For "A漢", with face 0 holding only A and face 2 holding both, the loop returns 2; when no
    // face holds both, it returns 0. An `after` below 0 starts at 0.
    for (int i = std::max(0, after); i < int(faces.charsets.size()); ++i) {
        const FcCharSet *set = faces.charsets[size_t(i)];
        if (!set) continue;
        bool all = true;
        for (uint c : characters)
            all = all && FcCharSetHasChar(set, c);
        if (all) return i;
        if (firstOnly < 0 && FcCharSetHasChar(set, characters.first())) firstOnly = i;
    }
    return firstOnly;
}
