#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class SlipEditor;

// The order in which a continuous-print run takes the members of an address group.
enum class GroupPrintOrder {
    FolderOrder, // the group record files in the name order of the group's folder (hand-over mode 1)
    SentOrder,   // the names the address book sent in "qvAddNList.sys" (mode 2, and any other group mode)
};

// The recipients of continuous printing: the group record files ("■*") of a group folder of the address
// companion in name order, and names of the same folder in the order the companion sent. A run fills the
// customer lines of the slip from each member's record in turn.
class GroupLists : public QObject
{
    Q_OBJECT

public:
    GroupLists(SlipEditor *editor, QObject *parent);

    // Points the lists at a group folder: its "■" files in name order become the members.
    void setGroupFolder(const QString &folder);
    QString groupFolder() const { return m_folder; }
    const QStringList &members() const { return m_members; }
    // The names of the group folder in the order the companion sent.
    void setOrder(const QStringList &names) { m_sentOrder = names; }
    const QStringList &sentOrder() const { return m_sentOrder; }
    // The entries a run goes through in that order.
    const QStringList &entries(GroupPrintOrder order) const
    {
        return order == GroupPrintOrder::FolderOrder ? m_members : m_sentOrder;
    }

    // Fills the customer lines from the group record of that name in the group folder. A name that is not
    // a plain file name in the folder is refused, and nothing changes. Returns whether the record was read.
    bool fillCustomer(const QString &entry);

private:
    SlipEditor *m_editor;
    QString m_folder;
    QStringList m_members;
    QStringList m_sentOrder;
};
