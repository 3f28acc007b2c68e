/*
 * Derives the version texts from the PELMO_VERSION string; the numeric parts come from splitting
 * it at dots.
 */
#include "app/AppInfo.h"

#include "storage/SettingsStartup.h"

#include <QStringList>

QString AppVersionText()
{
    return QStringLiteral("Ver.") + QStringLiteral(PELMO_VERSION);
}

QString AppVersionCaption()
{
    const QStringList parts = QStringLiteral(PELMO_VERSION).split(QLatin1Char('.'));
    // A missing or non-numeric part becomes 0 through value() and toInt(), so "1" gives major 1
    // and minor 0.
    const int major = parts.value(0).toInt();
    const int minor = parts.value(1).toInt();
    return VersionCaption(major, minor);
}

int AppMajorVersion()
{
    return QStringLiteral(PELMO_VERSION).split(QLatin1Char('.')).value(0).toInt();
}
