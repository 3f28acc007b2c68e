#include "print/PrintFaceFiles.h"

#include "print/FontFiles.h"
#include "print/PrintFonts.h"
#include "storage/TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace {

// One remembered face: family, path, face index, size and modification time (ms) of the file, and the
// time the installed fonts last changed.
struct Remembered
{
    QString path;
    int index = 0;
    qint64 size = -1;
    qint64 modified = -1;
    qint64 fontsChanged = -1;
};

// When fonts are installed or removed, fontconfig's caches are written again: the latest modification
// time (ms) of the system's and the user's cache folders. A font installed since that claims a print
// family may be the one Qt now finds, so the remembered file is looked up again.
qint64 fontsChangedTime()
{
    qint64 latest = 0;
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QStringList dirs{QStringLiteral("/var/cache/fontconfig"),
                           QString(user + QStringLiteral("/fontconfig"))};
    for (const QString &dir : dirs) {
        const QFileInfo info(dir);
        if (info.exists()) latest = std::max(latest, info.lastModified().toMSecsSinceEpoch());
    }
    return latest;
}

QHash<QString, Remembered> readRemembered()
{
    QHash<QString, Remembered> out;
    QFile file(PrintFaceCacheFile());
    if (!file.open(QIODevice::ReadOnly)) return out;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() != 6) continue;
        Remembered r{QString::fromUtf8(f[1]), f[2].toInt(), f[3].toLongLong(), f[4].toLongLong(),
                     f[5].toLongLong()};
        out.insert(QString::fromUtf8(f[0]), r);
    }
    return out;
}

void remember(const QString &family, const Remembered &r)
{
    QHash<QString, Remembered> all = readRemembered();
    all.insert(family, r);
    QDir().mkpath(QFileInfo(PrintFaceCacheFile()).absolutePath());
    QByteArray bytes;
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        if (it.key().contains(QLatin1Char('\t')) || it->path.contains(QLatin1Char('\t')) ||
            it.key().contains(QLatin1Char('\n')) || it->path.contains(QLatin1Char('\n')))
            continue;
        bytes += it.key().toUtf8() + '\t' + it->path.toUtf8() + '\t' + QByteArray::number(it->index) + '\t' +
                 QByteArray::number(it->size) + '\t' + QByteArray::number(it->modified) + '\t' +
                 QByteArray::number(it->fontsChanged) + '\n';
    }
    // A write that fails leaves the faces unremembered: they are found through fontconfig next time too.
    WriteFileSafely(PrintFaceCacheFile(), bytes);
}

Remembered stamp(const QString &path, int index)
{
    const QFileInfo info(path);
    if (!info.exists()) return {};
    return {path, index, info.size(), info.lastModified().toMSecsSinceEpoch(), fontsChangedTime()};
}

std::shared_ptr<const PrintFace> openMatching(const QString &family, const QString &path, int index)
{
    auto face = PrintFace::open(path, index);
    return face && face->familyName() == family ? face : nullptr;
}

} // namespace

std::shared_ptr<const PrintFace> FindPrintFace(const QString &family)
{
    if (!IsPrintFontFamily(family)) return nullptr;
    const Remembered known = readRemembered().value(family);
    if (!known.path.isEmpty()) {
        const Remembered now = stamp(known.path, known.index);
        if (now.size == known.size && now.modified == known.modified &&
            now.fontsChanged == known.fontsChanged) {
            if (auto face = openMatching(family, known.path, known.index)) return face;
        }
    }
    // Found the way Qt finds it: the face Qt's font system gives the family, then its file.
    QFont font(family);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid() || raw.familyName() != family) return nullptr;
    const FontFile file = FontFileOf(raw);
    if (file.path.isEmpty()) return nullptr;
    auto face = openMatching(family, file.path, file.index);
    if (face) remember(family, stamp(file.path, file.index));
    return face;
}

QString PrintFaceCacheFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/pelmo/print-fonts");
}

std::shared_ptr<const PrintFace> PrintFaceOf(const QFont &font)
{
    // Only what an unhinted print font without kerning, spacing or styles asks for is laid out here.
    const int stretch = font.stretch();
    if (font.hintingPreference() != QFont::PreferNoHinting || font.kerning() || font.italic() ||
        font.letterSpacing() != 0 || font.wordSpacing() != 0 || (stretch != 0 && stretch != 100) ||
        font.capitalization() != QFont::MixedCase ||
        (font.weight() != QFont::Normal && font.weight() != QFont::Bold) ||
        font.styleStrategy() != QFont::PreferDefault || font.underline() || font.strikeOut() ||
        font.overline())
        return nullptr;
    return PrintFaceFor(font.family());
}

std::shared_ptr<const PrintFace> PrintFaceFor(const QString &family)
{
    static QHash<QString, std::shared_ptr<const PrintFace>> faces;
    auto it = faces.constFind(family);
    if (it != faces.constEnd()) return *it;
    std::shared_ptr<const PrintFace> face = FindPrintFace(family);
    faces.insert(family, face);
    return face;
}
