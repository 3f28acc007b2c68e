/*
 * Builds the lines the slip program reads, parses the hand-over it writes, and keeps
 * continuous-printing groups as folders under the data root. Each group folder holds a name file
 * and one member file per entry. ListAddressGroups finds the folders by their names.
 * CreateAddressGroup numbers a new folder past the highest one and writes its name through
 * RenameAddressGroup. WriteGroupMembers rewrites the whole member set in the line layout that
 * ReadGroupMembers reads back.
 */
#include "addressbook/CompanionFiles.h"

#include "core/Prompt.h"
#include "exchange/AddressHandOver.h"
#include "exchange/CompanionKeys.h"
#include "exchange/ExchangeFile.h"
#include "storage/FileErrors.h"
#include "storage/GroupList.h"
#include "storage/SettingsStartup.h"
#include "storage/SlipFileName.h"
#include "storage/TextFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

#include <algorithm>

QString SlipProgramTitle()
{
    return AppTitle();
}

QString AddressBookTitle()
{
    return QStringLiteral("Corvid[Qavo Worksアプリ]");
}

QString AddressHandOverKey()
{
    return CompanionKeyMessage(CompanionKey::AddressHandOver);
}

QString PostalResultKey()
{
    return CompanionKeyMessage(CompanionKey::PostalCodeResult);
}

QString SlipProgramStartToken()
{
    return CompanionStartToken();
}

QStringList AddressHandOverLines(const AddressRecord &r, int mode, const QString &groupNumber)
{
    QStringList lines{QString::number(mode),
                      groupNumber.isEmpty() ? QStringLiteral("0") : groupNumber,
                      EscapeExchange(r.postalCode),
                      EscapeExchange(r.address1),
                      EscapeExchange(r.address2),
                      QString(),
                      EscapeExchange(r.name),
                      QString(),
                      EscapeExchange(r.phone)};
    while (lines.size() < 21)
        lines << QString();
    lines << QStringLiteral("0");
    if (!r.memo.isEmpty()) lines << EscapeExchange(r.memo);
    lines << QStringLiteral("[TextEnd]");
    lines << (r.honorific.isEmpty() ? QStringLiteral("-") : r.honorific);
    return lines;
}

AddressRecord ReadSlipHandOver(const QString &path, QString *problem)
{
    AddressRecord record;
    ExchangeReader reader(path);
    if (!reader.exists()) {
        if (problem) *problem = path + QStringLiteral(" がないため、伝票の宛先を受け取れませんでした。");
        return record;
    }
    QString line;
    if (!reader.next(&line) || line != QStringLiteral("[SendData]")) {
        if (problem)
            *problem = reader.stopped() ? reader.problem()
                                        : path + QStringLiteral(" は伝票からの受け渡しファイルではありません。");
        return record;
    }
    QString *targets[] = {&record.postalCode, &record.address1, &record.address2, &record.name, &record.phone};
    static constexpr int gapBefore[5] = {0, 0, 0, 1, 1};
    for (int i = 0; i < 5; ++i) {
        if (!reader.skip(gapBefore[i]) || !reader.next(&line)) break;
        *targets[i] = UnescapeExchange(line);
    }
    // *problem is taken from the reader after the loop, whether or not every line was read.
    if (problem) *problem = reader.problem();
    return record;
}

QStringList PostalResultLines(const QString &postalCode, const QString &address)
{
    return {postalCode, address};
}

namespace {

const QString GroupNameFile = QStringLiteral("グループ名.txt");

QString groupsFolder(const QString &dataRoot)
{
    // No separator is added here, so dataRoot must end with one.
    return dataRoot + QStringLiteral("Corvid_Data");
}

QString readGroupName(const QString &folder, const QString &number)
{
    const TextFileContent content = ReadTextLines(folder + u'/' + GroupNameFile);
    const QString name = content.lines.value(0).trimmed();
    // A missing name file or a blank first line gives "グループ" followed by the number, e.g. "グループ3".
    return name.isEmpty() ? QStringLiteral("グループ") + number : name;
}

} // namespace

QList<AddressGroup> ListAddressGroups(const QString &dataRoot)
{
    QList<AddressGroup> groups;
    QDirIterator it(groupsFolder(dataRoot), {QStringLiteral("Gro*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString number = it.fileName().mid(3);
        // Only one to nine ASCII digits after "Gro" count. "Gro12" is group 12, while "Grox" or a
        // bare "Gro" is skipped, and the number always fits toInt.
        bool digits = !number.isEmpty() && number.size() <= 9;
        for (const QChar c : number) digits = digits && c >= u'0' && c <= u'9';
        if (!digits) continue;
        groups << AddressGroup{number, readGroupName(it.filePath(), number), it.filePath()};
    }
    // Numeric order puts group 10 after group 9 rather than after group 1.
    std::sort(groups.begin(), groups.end(),
              [](const AddressGroup &a, const AddressGroup &b) { return a.number.toInt() < b.number.toInt(); });
    return groups;
}

bool CreateAddressGroup(const QString &dataRoot, const QString &name, AddressGroup *group, QString *error)
{
    int next = 1;
    // The new number is one past the highest: with groups 1 and 3 the new group is 4, so freed
    // numbers are not reused.
    for (const AddressGroup &g : ListAddressGroups(dataRoot))
        next = std::max(next, g.number.toInt() + 1);
    const QString number = QString::number(next);
    const QString folder = AddressGroupFolder(dataRoot, number);
    if (!QDir().mkpath(folder)) {
        if (error) *error = folder + QStringLiteral(" を作れません。");
        return false;
    }
    *group = AddressGroup{number, name, folder};
    // *group is filled before the name is written, so when that write fails the folder exists and
    // *group describes it.
    return RenameAddressGroup(*group, name, error);
}

bool RenameAddressGroup(const AddressGroup &group, const QString &name, QString *error)
{
    QString why;
    if (!WriteTextLines(group.folder + u'/' + GroupNameFile, {name}, &why)) {
        if (error) *error = group.folder + u'/' + GroupNameFile + QStringLiteral(" を書き込めません。") +
                            FileErrorReason(why);
        return false;
    }
    return true;
}

bool DeleteAddressGroup(const AddressGroup &group, QString *error)
{
    if (QDir(group.folder).removeRecursively()) return true;
    if (error) *error = group.folder + QStringLiteral(" を削除できません。");
    return false;
}

QList<GroupMember> ReadGroupMembers(const AddressGroup &group)
{
    QList<GroupMember> members;
    for (const QString &name : GroupEntries(group.folder)) {
        const TextFileContent content = ReadTextLines(group.folder + u'/' + name);
        if (!content.opened) continue;
        // Lines missing from a short file read as empty; indexes 3 and 5 are the slip's empty
        // lines and are not read.
        auto line = [&](int i) { return UnescapeExchange(content.lines.value(i)); };
        GroupMember m;
        m.fileName = name;
        m.record.postalCode = line(0);
        m.record.address1 = line(1);
        m.record.address2 = line(2);
        m.record.name = line(4);
        m.record.phone = line(6);
        m.record.id = content.lines.value(7);
        // The honorific is read as written, without unescaping; a file without a ninth line gets
        // "様".
        m.record.honorific = content.lines.size() > 8 ? content.lines.at(8) : QStringLiteral("様");
        members << m;
    }
    return members;
}

QString GroupMemberFileName(int position, const AddressRecord &record)
{
    QString name = WidenUnsafeText(record.name.trimmed()).left(40);
    name.remove(QChar(0));
    // Position 0 becomes "■0001_", so file names follow position order up to 9999; the name part
    // is cut to 40 characters and NULs are removed.
    return QStringLiteral("■%1_").arg(position + 1, 4, 10, QLatin1Char('0')) + name;
}

bool WriteGroupMembers(const AddressGroup &group, const QList<AddressRecord> &members, QString *error)
{
    QSet<QString> wanted;
    for (int i = 0; i < members.size(); ++i) {
        const AddressRecord &r = members.at(i);
        // Each name includes the position, so two members with the same name still get separate
        // files.
        const QString fileName = GroupMemberFileName(i, r);
        wanted.insert(fileName);
        const QStringList lines{EscapeExchange(r.postalCode), EscapeExchange(r.address1),
                                EscapeExchange(r.address2),   QString(),
                                EscapeExchange(r.name),       QString(),
                                EscapeExchange(r.phone),      r.id,
                                r.honorific};
        QString why;
        if (!WriteTextLines(group.folder + u'/' + fileName, lines, &why)) {
            if (error) *error = group.folder + u'/' + fileName + QStringLiteral(" を書き込めません。") +
                                FileErrorReason(why);
            return false;
        }
    }
    // Stale files are removed only after every write has succeeded; a failed write returns first
    // and leaves the old files in place.
    for (const QString &old : GroupEntries(group.folder)) {
        if (!wanted.contains(old)) QFile::remove(group.folder + u'/' + old);
    }
    return true;
}
