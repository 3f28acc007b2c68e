#pragma once

#include "addressbook/AddressBook.h"

#include <QMainWindow>

class GroupPanel;
class KeyMessageServer;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The address book's main window: the list of addresses with a search as you type, registering, changing
// and deleting addresses, handing one to the slip program, taking the slip's customer from it, importing
// and exporting, and the groups for continuous printing.
class AddressBookWindow : public QMainWindow
{
    Q_OBJECT

public:
    AddressBookWindow(const QString &dataRoot, QWidget *parent = nullptr);
    ~AddressBookWindow() override;

    // Listens for the slip program's key messages under the window's title.
    bool listen();

    void addAddress();
    void editSelected();
    void deleteSelected();
    void handSelectedToSlip();
    void importFromSlips();
    void importCsv(const QString &path = QString());
    void exportCsv(const QString &path = QString(), bool utf8 = false);
    // "123_1" from the slip program: register the customer of its "add5r.sys".
    void takeSlipCustomer();

    AddressBook &book() { return m_book; }
    QTreeWidget *list() const { return m_list; }
    QLineEdit *searchEdit() const { return m_search; }
    GroupPanel *groups() const { return m_groups; }
    // The entry selected in the list, or nullptr.
    const AddressRecord *selected() const;
    void selectById(const QString &id);
    void reload();
    // The choices behind 取込 (from filed slips, from a CSV file).
    int importButtonMenuCount() const;

private:
    void buildButtons(QWidget *bar);
    void refreshList();
    // Writes an edit; asks when another window or PC changed the book meanwhile. True when written.
    bool commit(const AddressEdit &edit);
    void keyMessage(const QString &text);
    void openEditor(const AddressRecord &record, const QString &title);

    QString m_dataRoot;
    AddressBook m_book;
    QLineEdit *m_search;
    QLabel *m_count;
    QTreeWidget *m_list;
    GroupPanel *m_groups;
    KeyMessageServer *m_server;
    bool m_saveCancelled = false; // the last commit was answered with キャンセル
};

// "住所録": the title of the address book's notices.
QString AddressBookNoticeTitle();
