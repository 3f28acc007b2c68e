#pragma once

#include "addressbook/CompanionFiles.h"

#include <QWidget>

class AddressBookWindow;
class QComboBox;
class QListWidget;

// The groups for continuous printing, beside the address list: choose or create a group, add the
// addresses selected in the list, set the members' order, and hand the group to the slip program with
// "印刷", which then prints one slip per member.
class GroupPanel : public QWidget
{
    Q_OBJECT

public:
    GroupPanel(const QString &dataRoot, AddressBookWindow *window, QWidget *parent = nullptr);

    void refresh();
    void createGroup(const QString &name = QString());
    void renameGroup(const QString &name = QString());
    void deleteGroup();
    void addSelectedAddresses();
    void moveMember(int step);
    void removeMember();
    void printGroup();

    QComboBox *groupChooser() const { return m_chooser; }
    QListWidget *memberList() const { return m_members; }
    const AddressGroup *currentGroup() const;
    QList<AddressRecord> members() const { return m_records; }

private:
    void showGroup();
    bool writeMembers(const QList<AddressRecord> &records);

    QString m_dataRoot;
    AddressBookWindow *m_window;
    QList<AddressGroup> m_groupList;
    QList<AddressRecord> m_records;
    QComboBox *m_chooser;
    QListWidget *m_members;
};
