#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>

#include <unistd.h>

// The readers under test take file paths: each input is written to a file in a folder of this process's own
// (in memory when /dev/shm is there) and read back by the reader.
namespace fuzz {

inline QString folder()
{
    static const QString path = [] {
        const QString base =
            QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString dir = base + QStringLiteral("/pelmo-fuzz-") + QString::number(::getpid());
        QDir().mkpath(dir);
        return dir;
    }();
    return path;
}

inline QString writeInput(const uint8_t *data, size_t size, const QString &name = QStringLiteral("input"))
{
    const QString path = folder() + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Some readers use Qt's text codecs and file engines, which want an application object.
inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "pelmo-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

} // namespace fuzz
