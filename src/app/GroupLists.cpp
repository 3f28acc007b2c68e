/*
 * Owns two hidden single-selection lists, FileG with the entries of the chosen group folder and
 * ListNarabi with names given by the caller. Selecting an entry in either list fills the slip's
 * customer lines from that entry in the group folder. A selection by the user first asks the
 * m_confirm callback, if set, and restores the previous item when it refuses; selectEntry sets
 * m_programSelecting so that selections made by the program skip that question.
 */
#include "app/GroupLists.h"

#include "core/SlipEditor.h"
#include "storage/GroupList.h"

#include <QListWidget>
#include <QSignalBlocker>

GroupLists::GroupLists(SlipEditor *editor, QWidget *listParent) : QObject(listParent), m_editor(editor)
{
    FileG = new QListWidget(listParent);
    FileG->setObjectName(QStringLiteral("FileG"));
    ListNarabi = new QListWidget(listParent);
    ListNarabi->setObjectName(QStringLiteral("ListNarabi"));
    for (QListWidget *list : {FileG, ListNarabi}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->hide();
        // A selection made by a click or by the program fills the customer, as a click on the list does.
        connect(list, &QListWidget::currentItemChanged, this,
                [this, list](QListWidgetItem *current, QListWidgetItem *previous) {
                    if (!current)
                        return;
                    // The previous item is restored with signals blocked, so undoing the selection
                    // does not run this handler again.
                    if (!m_programSelecting && m_confirm && !m_confirm()) {
                        const QSignalBlocker blocker(list);
                        list->setCurrentItem(previous);
                        return;
                    }
                    fillCustomer(current->text());
                });
    }
}

void GroupLists::selectEntry(QListWidget *list, int row)
{
    m_programSelecting = true;
    list->setCurrentRow(row);
    m_programSelecting = false;
}

void GroupLists::setGroupFolder(const QString &folder)
{
    m_folder = folder;
    FileG->clear();
    FileG->addItems(GroupEntries(folder));
}

void GroupLists::setOrder(const QStringList &names)
{
    ListNarabi->clear();
    ListNarabi->addItems(names);
}

bool GroupLists::fillCustomer(const QString &entry)
{
    PartyBlock party = m_editor->document().Party;
    if (!FillCustomerFromGroup(party, m_folder, entry)) return false;
    for (int line = 0; line <= PartyBlock::CustomerLastLine; ++line)
        m_editor->setPartyLine(line, party[line]);
    return true;
}
