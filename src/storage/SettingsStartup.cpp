#include "storage/SettingsStartup.h"

#include <QFileInfo>

StartToken CommandLineToken(const QStringList &arguments)
{
    if (arguments.size() != 1)
        return StartToken::None;
    if (arguments.constFirst() == QStringLiteral("qapp5"))
        return StartToken::Qapp5;
    if (arguments.constFirst() == QStringLiteral("Parvex"))
        return StartToken::Parvex;
    return StartToken::None;
}

QString VersionCaption(int major, int minor)
{
    return QStringLiteral("Ver. ") + QString::number(major) + QLatin1Char('.')
           + QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0')) + QStringLiteral("     ");
}

QString TypefaceMarkerFileName()
{
    return QStringLiteral("pelmfont.txt");
}

bool TypefaceMarkerPresent(const QString &programDriveRoot)
{
    return QFileInfo::exists(programDriveRoot + TypefaceMarkerFileName());
}
