#include "parties/SealSelection.h"

#include "parties/IssuerRecords.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString IssuerSealFolder(const QString &dataRoot)
{
    return dataRoot + QStringLiteral("Corvid_Data/Pelmo_納品元/はんこ/");
}

QString SelectIssuerSeal(const QString &dataRoot, const QString &issuerName)
{
    // The seal is kept under the name its issuer record is stored under: a name holding a character that
    // never stands in a file name (青空/商事) is stored widened (青空／商事), so no name reaches outside the
    // seal folder. A seal put there by hand under the name as it stands is still found first.
    QStringList names;
    if (!issuerName.contains(QLatin1Char('/')))
        names << issuerName;
    names << SafeIssuerRecordName(issuerName);
    for (const QString &name : names) {
        const QString own = IssuerSealFolder(dataRoot) + name + QStringLiteral(".bmp");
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
