#include "print/fonts/PrintFaceFiles.h"

#include "print/fonts/FontFiles.h"
#include "print/fonts/PrintFonts.h"
#include "storage/TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QStandardPaths>
#include <QSet>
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

// Opens a face of fontconfig's list; a face that cannot be used is said once on standard error.
std::shared_ptr<const PrintFace> openUsable(const FontFile &file, const QString &family)
{
    static QSet<QString> said;
    auto face = PrintFace::open(file.path, file.index);
    if (!face) {
        const QString key = file.path + QLatin1Char('\x1f') + QString::number(file.index);
        if (!said.contains(key)) {
            said.insert(key);
            qWarning("pelmo: font file %s (face %d) cannot be used; %s is drawn with the next face",
                     QFile::encodeName(file.path).constData(), file.index, family.toUtf8().constData());
        }
    }
    return face;
}

QString rememberedKey(const QString &family, bool bold)
{
    return bold ? family + QStringLiteral(":bold") : family;
}

// Faces opened in this process, by file and index: a file is opened once, whatever family, weight or
// fallback it serves.
std::shared_ptr<const PrintFace> openShared(const FontFile &file, const QString &family)
{
    static QHash<QString, std::shared_ptr<const PrintFace>> opened;
    const QString key = file.path + QLatin1Char('\x1f') + QString::number(file.index);
    auto it = opened.constFind(key);
    if (it != opened.constEnd()) return *it;
    auto face = openUsable(file, family);
    opened.insert(key, face);
    return face;
}

} // namespace

std::shared_ptr<const PrintFace> FindPrintFace(const QString &family, bool bold)
{
    const bool remembering = IsPrintFontFamily(family);
    const QString key = rememberedKey(family, bold);
    if (remembering) {
        const Remembered known = readRemembered().value(key);
        if (!known.path.isEmpty()) {
            const Remembered now = stamp(known.path, known.index);
            if (now.size == known.size && now.modified == known.modified &&
                now.fontsChanged == known.fontsChanged) {
                if (auto face = openShared({known.path, known.index}, family)) return face;
            }
        }
    }
    for (const FontFile &file : FontFilesFor(family, bold)) {
        if (auto face = openShared(file, family)) {
            if (remembering) remember(key, stamp(file.path, file.index));
            return face;
        }
    }
    return nullptr;
}

QString PrintFaceCacheFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/pelmo/print-fonts");
}

std::shared_ptr<const PrintFace> PrintFaceOf(const QFont &font)
{
    return PrintFaceFor(font.family(), font.bold());
}

std::shared_ptr<const PrintFace> PrintFaceFor(const QString &family, bool bold)
{
    static QHash<QString, std::shared_ptr<const PrintFace>> faces;
    const QString key = rememberedKey(family, bold);
    auto it = faces.constFind(key);
    if (it != faces.constEnd()) return *it;
    std::shared_ptr<const PrintFace> face = FindPrintFace(family, bold);
    faces.insert(key, face);
    return face;
}

std::shared_ptr<const PrintFace> FallbackFaceFor(const QString &family, bool bold, const QString &characters)
{
    const QList<FontFile> files = FontFilesFor(family, bold);
    const auto own = PrintFaceFor(family, bold);
    for (int from = 0;;) {
        const int at = FontFileWithCharacters(family, bold, characters, from);
        if (at < 0) return nullptr;
        const FontFile &file = files.at(at);
        if (!own || file.path != own->path() || file.index != own->index()) {
            if (auto face = openShared(file, family)) return face;
        }
        from = at + 1;
    }
}
