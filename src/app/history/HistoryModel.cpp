/*
 * Mirrors SlipHistory's name list as a flat list model. Each of the history's before and after
 * signals is paired with the matching begin and end call, so views see single-row inserts and
 * removals and whole resets. Row counts and texts are read straight from the history at each
 * query.
 */
#include "app/history/HistoryModel.h"

#include "storage/SlipHistory.h"

HistoryModel::HistoryModel(SlipHistory *history, QObject *parent)
    : QAbstractListModel(parent), m_history(history)
{
    connect(history, &SlipHistory::aboutToReset, this, [this] { beginResetModel(); });
    connect(history, &SlipHistory::listReset, this, [this] { endResetModel(); });
    connect(history, &SlipHistory::aboutToInsert, this,
            [this](int row) { beginInsertRows(QModelIndex(), row, row); });
    connect(history, &SlipHistory::entryInserted, this, [this] { endInsertRows(); });
    connect(history, &SlipHistory::aboutToRemove, this,
            [this](int row) { beginRemoveRows(QModelIndex(), row, row); });
    connect(history, &SlipHistory::entryRemoved, this, [this] { endRemoveRows(); });
}

int HistoryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_history->count();
}

QVariant HistoryModel::data(const QModelIndex &index, int role) const
{
    // A row past the history's current count gets an empty variant.
    if (!index.isValid() || index.row() >= m_history->count()) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return m_history->names().at(index.row());
    return {};
}
