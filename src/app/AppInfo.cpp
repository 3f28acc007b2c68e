#include "app/AppInfo.h"

#include <QStringList>

QString AppVersionText()
{
    return QStringLiteral("Ver.") + QStringLiteral(PELMO_VERSION);
}

QString AppVersionCaption()
{
    const QStringList parts = QStringLiteral(PELMO_VERSION).split(QLatin1Char('.'));
    const int major = parts.value(0).toInt();
    const int minor = parts.value(1).toInt();
    return QStringLiteral("Ver. %1.%2     ").arg(major).arg(minor, 2, 10, QLatin1Char('0'));
}
