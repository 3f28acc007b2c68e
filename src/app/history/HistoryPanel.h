#pragma once

#include <QWidget>

class HistoryModel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class SlipHistory;

// The history part of the open panel: the list historyList of the slip files in name order, the search box
// searchEdit with its button searchButton ("検索") and the note searchCaption. The list shows the selection of
// the SlipHistory and sets it; a click on the button selects the next entry whose name holds the text.
class HistoryPanel : public QWidget
{
    Q_OBJECT

public:
    explicit HistoryPanel(SlipHistory *history, QWidget *parent = nullptr);

    QListView *historyList = nullptr;
    QLineEdit *searchEdit = nullptr;
    QPushButton *searchButton = nullptr;
    QLabel *searchCaption = nullptr;

    SlipHistory *history() const { return m_history; }
    // The entry at the top of the visible part of the list, or -1 when the list is empty.
    int topIndex() const;

signals:
    // A double-click on an entry (which is then the selected one): the same as the panel's "開く" button.
    void openRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showSelection(int index);
    void scrollToCurrent();
    void findNext();

    SlipHistory *m_history;
    HistoryModel *m_model;
    bool m_syncing = false;
    bool m_scrollWhenShown = false;
};
