/*
 * Reads the recipient records of a group folder. GroupEntries lists the "■" files, and
 * IsGroupEntryName checks that a chosen name stays directly in that folder. FillCustomerFromGroup
 * then copies selected lines of one record into a PartyBlock and can also return its honorific.
 */
#include "storage/GroupList.h"

#include "core/SlipDocument.h"
#include "storage/SlipFileFormat.h"
#include "storage/TextFile.h"

#include <QDirIterator>

#include <algorithm>

QStringList GroupEntries(const QString &groupFolder)
{
    QStringList names;
    if (groupFolder.isEmpty()) return names;
    QDirIterator it(groupFolder, {QStringLiteral("■*")}, QDir::Files);
    while (it.hasNext()) {
        it.next();
        names.append(it.fileName());
    }
    // The iterator's order depends on the file system, so sorting by UTF-16 code units keeps the
    // list the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

bool IsGroupEntryName(const QString &entry)
{
    return !entry.isEmpty() && entry != QStringLiteral(".") && entry != QStringLiteral("..") &&
           !entry.contains(u'/') && !entry.contains(u'\\') && !entry.contains(QChar(0));
}

bool FillCustomerFromGroup(PartyBlock &party, const QString &groupFolder, const QString &entry, QString *honorific)
{
    // The name is checked before any path is built, so an entry like "../x" is refused and the
    // party is left untouched.
    if (groupFolder.isEmpty() || !IsGroupEntryName(entry)) return false;
    const TextFileContent content = ReadTextLines(groupFolder + u'/' + entry);
    if (!content.opened) return false;
    // File line (from 1) for each customer line 0..4.
    constexpr int sourceLine[] = {1, 2, 3, 5, 7};
    for (int k = 0; k < 5; ++k) {
        // Example: customer line k=3 takes sourceLine 5, which is index 4 of the read lines.
        const int index = sourceLine[k] - 1;
        // A short file stops here, and the customer lines after it keep their earlier values.
        if (index >= content.lines.size()) break;
        QString value = content.lines.at(index);
        // The stored separator becomes a comma, and line-end characters are dropped so that each
        // value stays a single customer line.
        value.replace(FieldSeparator(), QStringLiteral(","));
        value.remove(u'\r');
        value.remove(u'\n');
        party[k] = value;
    }
    constexpr int honorificLine = 9;
    if (honorific) {
        // As the address book reads its group records: an older record without the line is 様.
        QString value = content.lines.size() >= honorificLine ? content.lines.at(honorificLine - 1) : QStringLiteral("様");
        value.remove(u'\r');
        *honorific = value.trimmed();
    }
    return true;
}
