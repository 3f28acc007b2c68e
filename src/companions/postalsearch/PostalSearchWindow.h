#pragma once

#include "addressbook/PostalCodes.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The postal-code search: the towns of a code, or the codes of an address typed in part, found as the user
// types. Choosing one (double click, Enter or "決定") writes "ynoC.sys" (the code and the address) and sends
// "120_1" to the window whose caption the program was started with, then closes. Started without a
// caption, "決定" copies the code and address to the clipboard instead.
class PostalSearchWindow : public QWidget
{
    Q_OBJECT

public:
    // The argument the slip program starts it with: its caption, optionally ">>>" and a postal code.
    explicit PostalSearchWindow(const QString &argument, QWidget *parent = nullptr);

    void search();
    // Hands the chosen entry over (the key message goes out from a thread of its own; handedOver() follows
    // once the slip program answered). False when nothing was chosen or the file could not be written.
    bool choose();

    QLineEdit *searchEdit() const { return m_search; }
    QTreeWidget *results() const { return m_results; }
    QString answerTitle() const { return m_answerTitle; }

signals:
    void handedOver();

private:
    QString m_answerTitle;
    QLineEdit *m_search;
    QLabel *m_status;
    QTreeWidget *m_results;
    QPushButton *m_choose;
};

// The caption and the postal code of the start argument "<caption>>>><code>".
void SplitPostalSearchArgument(const QString &argument, QString *title, QString *code);
// "郵便番号検索": the window's title.
QString PostalSearchTitle();
