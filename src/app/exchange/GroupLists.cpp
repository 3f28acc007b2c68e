/*
 * Keeps a group folder and its member list in step, and fills the editor's customer lines from one
 * member's record.
 */
#include "app/exchange/GroupLists.h"

#include "core/SlipEditor.h"
#include "storage/GroupList.h"

GroupLists::GroupLists(SlipEditor *editor, QObject *parent) : QObject(parent), m_editor(editor)
{
}

void GroupLists::setGroupFolder(const QString &folder)
{
    m_folder = folder;
    // The members are re-read whenever the folder is set, so they always come from the current
    // folder.
    m_members = GroupEntries(folder);
}

bool GroupLists::fillCustomer(const QString &entry)
{
    // Works on a copy, so a failed read leaves the slip on screen untouched.
    PartyBlock party = m_editor->document().Party;
    if (!FillCustomerFromGroup(party, m_folder, entry)) return false;
    for (int line = 0; line <= PartyBlock::CustomerLastLine; ++line)
        m_editor->setPartyLine(line, party[line]);
    return true;
}
