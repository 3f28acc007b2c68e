#include "parties/SealSelection.h"

#include <QDir>
#include <QFileInfo>

QString IssuerSealFolder(const QString &dataRoot)
{
    return dataRoot + QStringLiteral("Corvid_Data/Pelmo_納品元/はんこ/");
}

QString SelectIssuerSeal(const QString &dataRoot, const QString &issuerName)
{
    // A name holding a path separator cannot name a file in the seal folder (issuer names are stored
    // widened), so such a name is never used to reach outside it.
    if (!issuerName.contains(QLatin1Char('/'))) {
        const QString own = IssuerSealFolder(dataRoot) + issuerName + QStringLiteral(".bmp");
        if (QFileInfo(own).isFile())
            return own;
    }
    const QString defaults = dataRoot + QStringLiteral("Pelmo_Data/");
    QDir dir(defaults);
    const QStringList found = dir.entryList({QStringLiteral("*.bmp")},
                                            QDir::Files | QDir::Hidden, QDir::Name);
    if (!found.isEmpty())
        return defaults + found.first();
    return {};
}
