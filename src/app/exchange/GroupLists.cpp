#include "app/exchange/GroupLists.h"

#include "core/SlipEditor.h"
#include "storage/GroupList.h"

#include <QListWidget>
#include <QSignalBlocker>

GroupLists::GroupLists(SlipEditor *editor, QWidget *listParent) : QObject(listParent), m_editor(editor)
{
    memberList = new QListWidget(listParent);
    memberList->setObjectName(QStringLiteral("memberList"));
    sentOrderList = new QListWidget(listParent);
    sentOrderList->setObjectName(QStringLiteral("sentOrderList"));
    for (QListWidget *list : {memberList, sentOrderList}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->hide();
        // A selection made by a click or by the program fills the customer, as a click on the list does.
        connect(list, &QListWidget::currentItemChanged, this,
                [this, list](QListWidgetItem *current, QListWidgetItem *previous) {
                    if (!current)
                        return;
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
    memberList->clear();
    memberList->addItems(GroupEntries(folder));
}

void GroupLists::setOrder(const QStringList &names)
{
    sentOrderList->clear();
    sentOrderList->addItems(names);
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
