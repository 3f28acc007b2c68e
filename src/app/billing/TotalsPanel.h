#pragma once

#include "app/common/PanelButtons.h"

#include "core/SlipDocument.h"
#include "totals/SlipTotals.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QListWidget;

// The totals panel (caption "　合計　計算"): the slips of one customer in customerSlipList, their stored
// totals summed by tax rate, the amount still owed, and the buttons 戻る, 次へ, 全選択 and 0に戻す.
class TotalsPanel : public QWidget, public PanelButtons
{
    Q_OBJECT

public:
    explicit TotalsPanel(QWidget *parent);

    static constexpr double WidthMm = 150.0;
    static constexpr double HeightMm = 112.0;

    // Shows the panel filled with the slips of the customer of selectedName (the text after its second
    // "_"), all selected and summed; a name without two "_" is from an older version and is reported. If the
    // panel is visible it is only hidden.
    void OpenTotalsPanel(const QString &selectedName, const QStringList &historyNames, const QString &slipFolder);
    // The sums of the selected slips' stored totals. A file read once is read again only when it changed;
    // files that cannot be read are left out and named under the list.
    void SumSelectedSlips();
    // Selects every entry of customerSlipList (nothing when it is empty).
    void SelectAllSlips();
    // Image 25: the owed amount back to "0".
    void ResetOwedAmount();

    // The selected entries of customerSlipList in list order.
    QStringList selectedSlips() const;
    // The three sums as the fields show them.
    std::array<TotalsRow, TotalsRowCount> sums() const;
    QString slipFolder() const { return m_folder; }
    const SlipTotalsCache &cache() const { return m_cache; }

    // The captions by slot: the customer's name, and the captions of the two rates' rows.
    static constexpr std::size_t CustomerSlot = 0, FirstRateSlot = 14, SecondRateSlot = 15;
    std::array<QLabel *, 16> captions{};
    QListWidget *customerSlipList = nullptr;
    std::array<QLineEdit *, 3> baseFields{};
    std::array<QLineEdit *, 3> taxFields{};
    std::array<QLineEdit *, 3> grossFields{};
    QLineEdit *carriedForwardEdit = nullptr; // the slips' carried amount, shown beside the owed amount
    QLineEdit *owedAmountEdit = nullptr;     // 未収金（前回ご請求額）: handed to the invoice as carried forward
    // The files left out of the sums, named under the list.
    QLabel *skippedLabel = nullptr;

private:
    void showSums(const std::array<TotalsRow, TotalsRowCount> &rows);

    SlipTotalsCache m_cache;
    QString m_folder;
    bool m_filling = false;
};
