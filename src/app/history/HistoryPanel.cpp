/*
 * Builds the history list, the search box and its note, and keeps the list's current row and
 * SlipHistory's selection in step both ways. A new current row in the list selects that row in the
 * history. Any selection change, reset, insert or remove in the history is shown back in the list.
 * m_syncing blocks the echo while the panel moves the current row itself, and scrolling waits
 * while the panel is hidden.
 */
#include "app/history/HistoryPanel.h"

#include "app/history/HistoryModel.h"
#include "storage/SlipHistory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

HistoryPanel::HistoryPanel(SlipHistory *history, QWidget *parent)
    : QWidget(parent), m_history(history), m_model(new HistoryModel(history, this))
{
    setObjectName(QStringLiteral("historyPanel"));

    historyList = new QListView(this);
    historyList->setObjectName(QStringLiteral("historyList"));
    historyList->setModel(m_model);
    historyList->setSelectionMode(QAbstractItemView::SingleSelection);
    historyList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    historyList->setUniformItemSizes(true); // a folder of many thousand slips scrolls without measuring each
    historyList->setMouseTracking(true);    // moving over the list hides the toolbar's hover mask

    searchEdit = new QLineEdit(this);
    searchEdit->setObjectName(QStringLiteral("searchEdit"));
    searchButton = new QPushButton(QStringLiteral("検索"), this);
    searchButton->setObjectName(QStringLiteral("searchButton"));
    searchButton->setAutoDefault(false);
    searchCaption = new QLabel(QStringLiteral("※上記一覧からの検索です。伝票内の語句の検索はできません"), this);
    searchCaption->setObjectName(QStringLiteral("searchCaption"));
    searchCaption->setWordWrap(true);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(searchEdit, 1);
    searchRow->addWidget(searchButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(historyList, 1);
    layout->addLayout(searchRow);
    layout->addWidget(searchCaption);

    connect(searchButton, &QPushButton::clicked, this, &HistoryPanel::findNext);
    // Enter in the search box searches, as the button does.
    connect(searchEdit, &QLineEdit::returnPressed, this, &HistoryPanel::findNext);
    connect(historyList, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        // An invalid index leaves the history's selection unchanged; openRequested is emitted
        // either way.
        if (index.isValid()) m_history->select(index.row());
        emit openRequested();
    });
    connect(historyList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                // This is skipped while showSelection moves the current row, so the history's own
                // change is not sent back to it. A cleared current row selects -1.
                if (!m_syncing) m_history->select(current.isValid() ? current.row() : -1);
            });
    connect(m_history, &SlipHistory::selectionChanged, this, &HistoryPanel::showSelection);
    // A reset, insert or remove shifts the model's rows, so the history's selected index is shown
    // again after each.
    connect(m_history, &SlipHistory::listReset, this, [this] { showSelection(m_history->selectedIndex()); });
    connect(m_history, &SlipHistory::entryInserted, this,
            [this] { showSelection(m_history->selectedIndex()); });
    connect(m_history, &SlipHistory::entryRemoved, this,
            [this] { showSelection(m_history->selectedIndex()); });
    showSelection(m_history->selectedIndex());
}

int HistoryPanel::topIndex() const
{
    // Takes the row under a point just inside the viewport's top-left corner. When no row lies
    // there, the result is 0 for a non-empty history and -1 for an empty one.
    const QModelIndex top = historyList->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : (m_history->isEmpty() ? -1 : 0);
}

void HistoryPanel::showSelection(int index)
{
    m_syncing = true;
    QItemSelectionModel *selection = historyList->selectionModel();
    if (index < 0) {
        selection->clearSelection();
        // NoUpdate clears the current index without selecting anything.
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        const QModelIndex item = m_model->index(index);
        // ClearAndSelect makes the row current and the only selected one, which matches
        // SingleSelection.
        selection->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
        scrollToCurrent();
    }
    m_syncing = false;
}

void HistoryPanel::scrollToCurrent()
{
    // Scrolling lays out every entry, which takes a while for a folder of many thousand slips: a hidden
    // list (the panel is closed at start-up) is scrolled when it is shown.
    if (!isVisible()) {
        m_scrollWhenShown = true;
        return;
    }
    m_scrollWhenShown = false;
    historyList->scrollTo(historyList->currentIndex());
}

void HistoryPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_scrollWhenShown) {
        // The pending scroll runs once, after the base handler has shown the widget.
        m_scrollWhenShown = false;
        historyList->scrollTo(historyList->currentIndex());
    }
}

void HistoryPanel::findNext()
{
    // The panel only hands over the box's text; SlipHistory does the matching and chooses which
    // entry comes next.
    m_history->findNextSlip(searchEdit->text());
}
