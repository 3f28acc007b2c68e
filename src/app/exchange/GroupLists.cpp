#include "app/exchange/GroupLists.h"

#include "core/SlipEditor.h"
#include "storage/GroupList.h"

GroupLists::GroupLists(SlipEditor *editor, QObject *parent) : QObject(parent), m_editor(editor)
{
}

void GroupLists::setGroupFolder(const QString &folder)
{
    m_folder = folder;
    m_members = GroupEntries(folder);
}

bool GroupLists::fillCustomer(const QString &entry)
{
    PartyBlock party = m_editor->document().Party;
    // Each member keeps the honorific of its record (様 stays 様, a company's 御中 is its own).
    QString honorific;
    if (!FillCustomerFromGroup(party, m_folder, entry, &honorific)) return false;
    for (int line = 0; line <= PartyBlock::CustomerLastLine; ++line)
        m_editor->setPartyLine(line, party[line]);
    m_editor->setHonorific(honorific);
    return true;
}
