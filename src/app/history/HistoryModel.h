#pragma once

#include <QAbstractListModel>

class SlipHistory;

// The history list's names as a list model, following the in-memory list of SlipHistory: a save or a
// delete inserts or removes one row, a refresh resets the model.
class HistoryModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit HistoryModel(SlipHistory *history, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    SlipHistory *history() const { return m_history; }

private:
    SlipHistory *m_history;
};
