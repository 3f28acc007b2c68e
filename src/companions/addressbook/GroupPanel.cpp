/*
 * Keeps the groups of addresses for continuous printing in step with their files. refresh() loads
 * the groups under the data root into m_groupList and the chooser. showGroup() reads the chosen
 * group's members into m_records and the member list. Each member change (add, move, remove) edits
 * a copy of m_records and passes it to writeMembers(), which writes the files and reads them back.
 * The chooser's rows index m_groupList directly, so the two are always rebuilt together.
 * printGroup() writes the members once more, then the print order and a hand-over file into the
 * exchange folder, and starts the slip program.
 */
#include "companions/addressbook/GroupPanel.h"

#include "companions/CompanionSupport.h"
#include "companions/addressbook/AddressBookWindow.h"
#include "core/Prompt.h"
#include "exchange/ExchangeFile.h"
#include "storage/GroupList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Shows a notice under the address book's title. Without extra arguments it is an information box
// with only OK; callers that ask a question compare the returned answer.
PromptAnswer say(const QString &text, PromptIcon icon = PromptIcon::Information,
                 PromptButtons buttons = PromptButtons::Ok)
{
    return prompts().ask(AddressBookNoticeTitle(), text, icon, buttons);
}

QString memberText(const AddressRecord &r)
{
    // The member list line is the name, a full-width space and the first address line.
    return r.name + QStringLiteral("　") + r.address1;
}

} // namespace

// Builds the chooser, the member list and a three-column button grid, with each button wired to
// its action. A change of the chooser's index redisplays the members through showGroup().
GroupPanel::GroupPanel(const QString &dataRoot, AddressBookWindow *window, QWidget *parent)
    : QWidget(parent), m_dataRoot(dataRoot), m_window(window)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("グループ（連続印刷）"), this));
    m_chooser = new QComboBox(this);
    m_chooser->setObjectName(QStringLiteral("groupChooser"));
    layout->addWidget(m_chooser);
    m_members = new QListWidget(this);
    m_members->setObjectName(QStringLiteral("memberList"));
    layout->addWidget(m_members, 1);
    auto *grid = new QGridLayout;
    // Creates a named button in cell (row, column) and connects its click to slot. The slot is
    // either a member function or a lambda that supplies an argument, such as the move step.
    auto button = [&](const QString &text, const QString &name, int row, int column, auto slot) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, slot);
        grid->addWidget(b, row, column);
    };
    // The lambdas pass the empty default name, so the create and rename actions ask for the name
    // in a dialog.
    button(QStringLiteral("新規グループ"), QStringLiteral("newGroupButton"), 0, 0, [this] { createGroup(); });
    button(QStringLiteral("名前変更"), QStringLiteral("renameGroupButton"), 0, 1, [this] { renameGroup(); });
    button(QStringLiteral("グループ削除"), QStringLiteral("deleteGroupButton"), 0, 2, &GroupPanel::deleteGroup);
    button(QStringLiteral("← 選んだ住所を追加"), QStringLiteral("addMemberButton"), 1, 0,
           &GroupPanel::addSelectedAddresses);
    button(QStringLiteral("上へ"), QStringLiteral("upButton"), 1, 1, [this] { moveMember(-1); });
    button(QStringLiteral("下へ"), QStringLiteral("downButton"), 1, 2, [this] { moveMember(1); });
    button(QStringLiteral("外す"), QStringLiteral("removeMemberButton"), 2, 0, &GroupPanel::removeMember);
    button(QStringLiteral("印刷"), QStringLiteral("printGroupButton"), 2, 1, &GroupPanel::printGroup);
    layout->addLayout(grid);
    connect(m_chooser, &QComboBox::currentIndexChanged, this, &GroupPanel::showGroup);
}

const AddressGroup *GroupPanel::currentGroup() const
{
    const int i = m_chooser->currentIndex();
    // Chooser rows follow m_groupList one to one, so the chooser's index picks the group. An index
    // of -1 (no row) or one out of range gives null. The pointer is valid only until m_groupList
    // is next replaced.
    return i >= 0 && i < m_groupList.size() ? &m_groupList.at(i) : nullptr;
}

void GroupPanel::refresh()
{
    // The current group's number is saved before the list is reloaded. The same group then stays
    // chosen even when groups before it were added or removed.
    const QString keep = currentGroup() ? currentGroup()->number : QString();
    m_groupList = ListAddressGroups(m_dataRoot);
    // Signals stay blocked while the chooser is rebuilt, so clear() and addItem() do not run
    // showGroup() on a half-built list. It runs once at the end instead.
    const QSignalBlocker block(m_chooser);
    m_chooser->clear();
    // Falls back to the first group when the kept number is gone, and to no row (-1) when there
    // are no groups.
    int index = m_groupList.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_groupList.size(); ++i) {
        m_chooser->addItem(m_groupList.at(i).number + QStringLiteral(": ") + m_groupList.at(i).name);
        if (m_groupList.at(i).number == keep) index = i;
    }
    m_chooser->setCurrentIndex(index);
    showGroup();
}

void GroupPanel::showGroup()
{
    m_records.clear();
    m_members->clear();
    const AddressGroup *group = currentGroup();
    if (!group) return;
    // Rebuilds m_records and the list rows in the member file's order, so list row i always shows
    // m_records[i].
    for (const GroupMember &m : ReadGroupMembers(*group)) {
        // The member shows the entry as it is in the book now.
        const AddressRecord *current = m.record.id.isEmpty() ? nullptr : m_window->book().find(m.record.id);
        // A member without an id, or whose id is no longer in the book, keeps the record stored in
        // the group file.
        m_records << (current ? *current : m.record);
        m_members->addItem(memberText(m_records.constLast()));
    }
}

bool GroupPanel::writeMembers(const QList<AddressRecord> &records)
{
    const AddressGroup *group = currentGroup();
    if (!group) return false;
    QString error;
    // The files are written before the display is rebuilt. On failure the error is shown, and the
    // list is still re-read from the files, so it shows what was actually stored.
    const bool ok = WriteGroupMembers(*group, records, &error);
    if (!ok) say(error, PromptIcon::Exclamation);
    // The selected row is kept across the reload, clamped to the new last row. Removing row 3 of
    // four leaves three rows and selects min(3, 2) = 2; an empty list gives -1, which means no
    // selection.
    const int row = m_members->currentRow();
    showGroup();
    m_members->setCurrentRow(std::min(row, static_cast<int>(m_members->count()) - 1));
    return ok;
}

// A name passed in by the caller skips the dialog. A cancelled dialog, or a name made only of
// blanks, creates nothing; the name is trimmed before use.
void GroupPanel::createGroup(const QString &given)
{
    bool ok = true;
    const QString name = given.isEmpty()
                             ? QInputDialog::getText(this, QStringLiteral("新規グループ"), QStringLiteral("グループの名前"),
                                                     QLineEdit::Normal, QString(), &ok)
                             : given;
    if (!ok || name.trimmed().isEmpty()) return;
    AddressGroup group;
    QString error;
    if (!CreateAddressGroup(m_dataRoot, name.trimmed(), &group, &error)) {
        say(error, PromptIcon::Exclamation);
        return;
    }
    m_groupList = ListAddressGroups(m_dataRoot);
    // refresh() keeps the previously chosen group. The loop then switches to the new group by its
    // number, and that index change shows its members through the chooser's signal.
    refresh();
    for (int i = 0; i < m_groupList.size(); ++i) {
        if (m_groupList.at(i).number == group.number) m_chooser->setCurrentIndex(i);
    }
}

void GroupPanel::renameGroup(const QString &given)
{
    const AddressGroup *group = currentGroup();
    if (!group) return;
    bool ok = true;
    const QString name = given.isEmpty()
                             ? QInputDialog::getText(this, QStringLiteral("名前変更"), QStringLiteral("グループの名前"),
                                                     QLineEdit::Normal, group->name, &ok)
                             : given;
    if (!ok || name.trimmed().isEmpty()) return;
    QString error;
    // The list is refreshed even after a failed rename, so the chooser shows the names as they are
    // stored.
    if (!RenameAddressGroup(*group, name.trimmed(), &error)) say(error, PromptIcon::Exclamation);
    refresh();
}

void GroupPanel::deleteGroup()
{
    const AddressGroup *group = currentGroup();
    if (!group) return;
    // Only an explicit Yes deletes. No is the default button, so pressing Enter keeps the group.
    if (say(u'「' + group->name + QStringLiteral("」グループを削除しますか？（住所録の住所は消えません）"),
            PromptIcon::Question, PromptButtons::YesNoDefaultNo) != PromptAnswer::Yes)
        return;
    QString error;
    if (!DeleteAddressGroup(*group, &error)) say(error, PromptIcon::Exclamation);
    refresh();
}

void GroupPanel::addSelectedAddresses()
{
    if (!currentGroup()) {
        say(QStringLiteral("先にグループを作ってください。"));
        return;
    }
    // Works on a copy of the members, so nothing is written when no new address was picked.
    QList<AddressRecord> records = m_records;
    int added = 0;
    for (QTreeWidgetItem *item : m_window->list()->selectedItems()) {
        // Each row of the address list carries the record id in column 0's user data. Ids that are
        // no longer in the book are skipped.
        const AddressRecord *r = m_window->book().find(item->data(0, Qt::UserRole).toString());
        if (!r) continue;
        bool already = false;
        // Checks both the existing members and those added earlier in this loop, so an address
        // already present, or selected twice, goes in once.
        for (const AddressRecord &m : records) already = already || m.id == r->id;
        if (already) continue;
        records << *r;
        ++added;
    }
    if (added == 0) {
        say(QStringLiteral("グループに加える住所を一覧で選んでください（すでに入っている住所は加えません）。"));
        return;
    }
    writeMembers(records);
    // New members go at the end, so the last row is selected to show them.
    m_members->setCurrentRow(m_members->count() - 1);
}

void GroupPanel::moveMember(int step)
{
    const int row = m_members->currentRow();
    const int target = row + step;
    // step is -1 for up and 1 for down. With no selection, or at either end (row 0 moving up, the
    // last row moving down), nothing is written.
    if (row < 0 || target < 0 || target >= m_records.size()) return;
    QList<AddressRecord> records = m_records;
    records.swapItemsAt(row, target);
    writeMembers(records);
    // The selection follows the moved member to its new row.
    m_members->setCurrentRow(target);
}

void GroupPanel::removeMember()
{
    const int row = m_members->currentRow();
    if (row < 0) return;
    QList<AddressRecord> records = m_records;
    // writeMembers() then selects the same row index: the next member, or the new last row after
    // the last member was removed.
    records.removeAt(row);
    writeMembers(records);
}

void GroupPanel::printGroup()
{
    const AddressGroup *group = currentGroup();
    if (!group || m_records.isEmpty()) {
        say(QStringLiteral("このグループには登録がありません"));
        return;
    }
    // The member files get the entries as they are now, in the order shown.
    if (!writeMembers(m_records)) return;
    // The print order is read from the group's folder after the write, so it matches the files
    // just written.
    const QStringList order = GroupEntries(group->folder);
    // Only the first member's honorific is handed over, on an otherwise empty record.
    AddressRecord first;
    first.honorific = m_records.first().honorific;
    const QString folder = CompanionExchangeFolder();
    QString error;
    // The steps run in order and stop at the first failure, whose error is the one shown. The slip
    // program starts only after the version marker and both exchange files were written.
    if (!WriteAddressVersionMarker(&error) ||
        !WriteExchangeFile(ExchangeFilePath(folder, ExchangeFiles::AddressPrintOrder()), order, &error) ||
        !WriteExchangeFile(ExchangeFilePath(folder, ExchangeFiles::TransferHandOver()),
                           AddressHandOverLines(first, 2, group->number), &error) ||
        !HandOverToSlipProgram(&error))
        say(error, PromptIcon::Exclamation);
}
