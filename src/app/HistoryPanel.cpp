/*
 * Shows the slip history in a list view over HistoryModel, with a search box below, and keeps the
 * view's current row and the history's selection in step both ways. A row change in the view
 * selects that slip in the history; a selection change or a reset, insertion or removal in the
 * history moves the view's current row, with m_syncing set so that move is not sent back. A
 * double-click selects the slip and asks for it to be opened, and the search box or button asks
 * the history for the next matching slip.
 */
#include "app/HistoryPanel.h"

#include "app/HistoryModel.h"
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

    FileRireki = new QListView(this);
    FileRireki->setObjectName(QStringLiteral("FileRireki"));
    FileRireki->setModel(m_model);
    FileRireki->setSelectionMode(QAbstractItemView::SingleSelection);
    FileRireki->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FileRireki->setUniformItemSizes(true); // a folder of many thousand slips scrolls without measuring each
    FileRireki->setMouseTracking(true);    // moving over the list hides the toolbar's hover mask

    TextKensaku = new QLineEdit(this);
    TextKensaku->setObjectName(QStringLiteral("TextKensaku"));
    CommandKensaku = new QPushButton(QStringLiteral("検索"), this);
    CommandKensaku->setObjectName(QStringLiteral("CommandKensaku"));
    CommandKensaku->setAutoDefault(false);
    Label1 = new QLabel(QStringLiteral("※上記一覧からの検索です。伝票内の語句の検索はできません"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(TextKensaku, 1);
    searchRow->addWidget(CommandKensaku);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FileRireki, 1);
    layout->addLayout(searchRow);
    layout->addWidget(Label1);

    connect(CommandKensaku, &QPushButton::clicked, this, &HistoryPanel::findNext);
    // Enter in the search box searches, as the button does.
    connect(TextKensaku, &QLineEdit::returnPressed, this, &HistoryPanel::findNext);
    connect(FileRireki, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        // openRequested is emitted even for an invalid index, leaving the history's current
        // selection to be opened.
        if (index.isValid()) m_history->select(index.row());
        emit openRequested();
    });
    connect(FileRireki->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                // Skipped while showSelection moves the row, so the history is not told about the
                // change it caused.
                if (!m_syncing) m_history->select(current.isValid() ? current.row() : -1);
            });
    connect(m_history, &SlipHistory::selectionChanged, this, &HistoryPanel::showSelection);
    connect(m_history, &SlipHistory::listReset, this, [this] { showSelection(m_history->selectedIndex()); });
    connect(m_history, &SlipHistory::entryInserted, this,
            [this] { showSelection(m_history->selectedIndex()); });
    connect(m_history, &SlipHistory::entryRemoved, this,
            [this] { showSelection(m_history->selectedIndex()); });
    showSelection(m_history->selectedIndex());
}

int HistoryPanel::topIndex() const
{
    const QModelIndex top = FileRireki->indexAt(QPoint(1, 1));
    // The row under the top-left corner; if that point holds no row, 0 when there are entries and
    // -1 when the history is empty.
    return top.isValid() ? top.row() : (m_history->isEmpty() ? -1 : 0);
}

void HistoryPanel::showSelection(int index)
{
    m_syncing = true;
    QItemSelectionModel *selection = FileRireki->selectionModel();
    // A negative index clears both the selection and the current row.
    if (index < 0) {
        selection->clearSelection();
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        const QModelIndex item = m_model->index(index);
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
    FileRireki->scrollTo(FileRireki->currentIndex());
}

void HistoryPanel::showEvent(QShowEvent *event)
{
    // The base handling runs first, then a scroll left pending while hidden.
    QWidget::showEvent(event);
    if (m_scrollWhenShown) {
        m_scrollWhenShown = false;
        FileRireki->scrollTo(FileRireki->currentIndex());
    }
}

void HistoryPanel::findNext()
{
    m_history->findNextSlip(TextKensaku->text());
}
