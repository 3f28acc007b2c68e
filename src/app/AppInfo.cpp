#include "app/AppInfo.h"

QString AppVersionText()
{
    return QStringLiteral("Ver.") + QStringLiteral(PELMO_VERSION);
}
