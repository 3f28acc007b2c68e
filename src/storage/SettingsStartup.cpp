/*
 * Start-up helpers: an exact, case-sensitive match of a one-argument command line against two
 * tokens, the toolbar's version caption, and a check for the typeface marker file.
 */
#include "storage/SettingsStartup.h"

#include <QFileInfo>

QString CompanionStartToken()
{
    return QStringLiteral("qapp5");
}

StartToken CommandLineToken(const QStringList &arguments)
{
    // No arguments or more than one give None, so a token followed by anything is ignored.
    if (arguments.size() != 1)
        return StartToken::None;
    if (arguments.constFirst() == CompanionStartToken())
        return StartToken::AddressHandOver;
    if (arguments.constFirst() == QStringLiteral("Parvex"))
        return StartToken::ParcelImport;
    return StartToken::None;
}

QString VersionCaption(const QString &version)
{
    return QStringLiteral("Ver. ") + version + QStringLiteral("     ");
}

QString TypefaceMarkerFileName()
{
    return QStringLiteral("pelmfont.txt");
}

bool TypefaceMarkerPresent(const QString &programDriveRoot)
{
    // Plain concatenation, so the root must end with a separator.
    return QFileInfo::exists(programDriveRoot + TypefaceMarkerFileName());
}
