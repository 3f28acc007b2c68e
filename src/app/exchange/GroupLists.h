#pragma once

#include <QObject>

#include <functional>
#include <QString>
#include <QStringList>

class QListWidget;
class QWidget;
class SlipEditor;

// The two hidden recipient lists of continuous printing: memberList lists the group record files ("■*") of a
// group folder of the address companion, sentOrderList names of the same folder in the companion's order.
// Selecting an entry of either (by a click or by the program) fills the customer lines of the slip from
// that record.
class GroupLists : public QObject
{
    Q_OBJECT

public:
    GroupLists(SlipEditor *editor, QWidget *listParent);

    QListWidget *memberList = nullptr;
    QListWidget *sentOrderList = nullptr;

    // Points memberList at a group folder and lists its "■" files in name order.
    void setGroupFolder(const QString &folder);
    QString groupFolder() const { return m_folder; }
    // Fills sentOrderList with names of the group folder, in the given order.
    void setOrder(const QStringList &names);

    // Fills the customer lines from the group record of that name in the group folder. A name that is not
    // a plain file name in the folder is refused, and nothing changes. Returns whether the record was read.
    bool fillCustomer(const QString &entry);

    // Asked before a click on an entry replaces the customer of a slip with unsaved changes; false keeps
    // the slip and the previous selection.
    void setConfirmReplace(std::function<bool()> confirm) { m_confirm = std::move(confirm); }
    // A selection made by the program (continuous printing): fills the customer without asking.
    void selectEntry(QListWidget *list, int row);

private:
    std::function<bool()> m_confirm;
    bool m_programSelecting = false;
    SlipEditor *m_editor;
    QString m_folder;
};
