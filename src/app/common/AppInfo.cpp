/*
 * Derives the version texts and the major number from the PELMO_VERSION build macro.
 */
#include "app/common/AppInfo.h"

#include "storage/SettingsStartup.h"

#include <QStringList>

QString AppVersionText()
{
    return QStringLiteral("Ver.") + QStringLiteral(PELMO_VERSION);
}

QString AppVersionCaption()
{
    return VersionCaption(QStringLiteral(PELMO_VERSION));
}

int AppMajorVersion()
{
    // The first dot-separated part is read as an integer: "0.1.0" gives 0.
    return QStringLiteral(PELMO_VERSION).split(QLatin1Char('.')).value(0).toInt();
}
