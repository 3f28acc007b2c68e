/*
 * Sums the stored totals of one customer's slips for the invoice. OpenTotalsPanel fills
 * customerSlipList with the customer's slip names and selects them all. Each later change of
 * selection passes the selected names, with m_cache and m_folder, to SumSlipTotals. The results go
 * into the three rows of base, tax and gross fields, and the names of skipped files go into
 * skippedLabel. m_filling blocks the selection handler while the code itself changes the list, so
 * each fill or select-all is summed once.
 */
#include "app/billing/TotalsPanel.h"

#include "app/slip/AmountTyping.h"
#include "app/slip/FormFonts.h"
#include "app/common/CommandButton.h"
#include "app/common/PanelCaption.h"
#include "app/common/ScreenUnits.h"
#include "core/Prompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>

// Builds the panel and leaves it hidden. Of the 16 caption slots only CustomerSlot, 14 and 15 are
// filled; the rest stay null.
TotalsPanel::TotalsPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("totalsPanel"));
    PaintBackground(this, BgrColor(0x00F0FFF0));
    resize(Mm(WidthMm), Mm(HeightMm));
    MakePanelCaption(QStringLiteral("　合計　計算"), this, Mm(7.0));

    captions[CustomerSlot] = new QLabel(QStringLiteral("***"), this);
    captions[CustomerSlot]->setObjectName(QStringLiteral("customerCaption"));
    PlaceMm(captions[CustomerSlot], 3.0, 9.0, 80.0, 5.0);

    customerSlipList = new QListWidget(this);
    customerSlipList->setObjectName(QStringLiteral("customerSlipList"));
    customerSlipList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    PlaceMm(customerSlipList, 3.0, 15.0, 62.0, 76.0);
    // Skipped while m_filling is set, so clearing, filling or selecting the whole list in code
    // does not sum once for every change.
    connect(customerSlipList, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_filling)
            SumSelectedSlips();
    });
    skippedLabel = new QLabel(this);
    skippedLabel->setObjectName(QStringLiteral("skippedLabel"));
    skippedLabel->setWordWrap(true);
    skippedLabel->setStyleSheet(QStringLiteral("color: #C00000"));
    PlaceMm(skippedLabel, 68.0, 60.0, 78.0, 30.0);

    const QFont totalsFont = FormFont(FormMincho(), 9);
    const QString columns[3] = {QStringLiteral("本　 体"), QStringLiteral("消費税額"), QStringLiteral("税　 込")};
    // Column headings sit at 84, 105 and 126 mm, the same lefts as the fields below them.
    for (int c = 0; c < 3; ++c) {
        auto *label = new QLabel(columns[c], this);
        label->setAlignment(Qt::AlignCenter);
        PlaceMm(label, 84.0 + 21.0 * c, 15.0, 20.0, 4.5);
    }
    const QString rowCaptions[3] = {QStringLiteral("10%□□"), QStringLiteral("8%□□"), QStringLiteral("合　 計")};
    for (std::size_t r = 0; r < 3; ++r) {
        auto *caption = new QLabel(rowCaptions[r], this);
        PlaceMm(caption, 68.0, 20.0 + 6.0 * r, 15.0, 5.3);
        // Only the 10% and 8% row captions are kept, in slots 14 and 15. The total row's caption
        // (r == 2) is not stored.
        if (r < 2)
            captions[14 + r] = caption;
        // targets picks, for column c, the array the new field goes into, so the same loop fills
        // the base, tax and gross fields of row r.
        std::array<QLineEdit *, 3> *targets[3] = {&baseFields, &taxFields, &grossFields};
        const QString names[3] = {QStringLiteral("baseFields"), QStringLiteral("taxFields"),
                                  QStringLiteral("grossFields")};
        // The most characters each field takes: 14 for base, 9 for tax, 14 for gross.
        const int limits[3] = {14, 9, 14};
        for (int c = 0; c < 3; ++c) {
            auto *field = new QLineEdit(QStringLiteral("0"), this);
            field->setObjectName(QStringLiteral("%1_%2").arg(names[c]).arg(r));
            field->setFont(totalsFont);
            field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            field->setMaxLength(limits[c]);
            PlaceMm(field, 84.0 + 21.0 * c, 20.0 + 6.0 * r, 20.0, 5.3);
            (*targets[c])[r] = field;
        }
    }

    auto *owed = new QLabel(QStringLiteral("未収金（前回ご請求額）"), this);
    owed->setObjectName(QStringLiteral("owedCaption"));
    PlaceMm(owed, 68.0, 42.0, 50.0, 4.5);
    // Both edits start at "0" and are right-aligned. Only owedAmountEdit is given amount typing
    // below.
    for (QLineEdit **edit : {&carriedForwardEdit, &owedAmountEdit}) {
        *edit = new QLineEdit(QStringLiteral("0"), this);
        (*edit)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    carriedForwardEdit->setObjectName(QStringLiteral("carriedForwardEdit"));
    owedAmountEdit->setObjectName(QStringLiteral("owedAmountEdit"));
    PlaceMm(owedAmountEdit, 105.0, 47.0, 41.0, 5.5);
    PlaceMm(carriedForwardEdit, 126.0, 53.5, 20.0, 4.5);
    // The owed amount is typed as the invoice's amounts are: digit grouping goes as it is typed, so
    // "5,000" hands over 5000.
    TypeAsAmount(owedAmountEdit);

    const Command entries[] = {Command::SelectAllSlips, Command::ResetOwedAmount, Command::CloseTotals, Command::HandOverToInvoice};
    const double lefts[] = {3.0, 90.0, 110.0, 126.0};
    const double tops[] = {96.0, 46.5, 95.0, 95.0};
    for (std::size_t k = 0; k < 4; ++k) {
        // The ResetOwedAmount button (k == 1) sits beside the owed amount and is smaller, 13 by 11
        // mm. The others are 14 by 13 mm.
        addCommandButton(this, entries[k], lefts[k], tops[k], k == 1 ? 13.0 : 14.0, k == 1 ? 11.0 : 13.0);
    }
    AddPanelBorder(this);
    hide();
}

// Works as a toggle: a visible panel is only hidden. A name that SlipNameCustomer cannot split
// gives an information prompt, and the panel stays hidden. Otherwise the list is refilled and the
// sums are zeroed. SelectAllSlips then sums everything before the panel is shown.
void TotalsPanel::OpenTotalsPanel(const QString &selectedName, const QStringList &historyNames,
                                  const QString &slipFolder)
{
    if (isVisible()) {
        hide();
        return;
    }
    const std::optional<QString> customer = SlipNameCustomer(selectedName);
    if (!customer) {
        prompts().ask(QStringLiteral("計算"), OlderSlipNameMessage(), PromptIcon::Information, PromptButtons::Ok);
        return;
    }
    captions[CustomerSlot]->setText(*customer);
    m_folder = slipFolder;
    m_filling = true;
    customerSlipList->clear();
    customerSlipList->addItems(SlipsOfCustomer(historyNames, *customer));
    m_filling = false;
    showSums({TotalsRow{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")},
              TotalsRow{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")},
              TotalsRow{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}});
    skippedLabel->clear();
    // With an empty list, SelectAllSlips does nothing, so the zeros set above stay on show.
    SelectAllSlips();
    show();
    raise();
}

void TotalsPanel::SelectAllSlips()
{
    if (customerSlipList->count() == 0)
        return;
    // selectAll changes the selection under m_filling, and the sum is then taken once after it.
    m_filling = true;
    customerSlipList->selectAll();
    m_filling = false;
    SumSelectedSlips();
}

void TotalsPanel::SumSelectedSlips()
{
    // Works only from the current selection, so no selection gives whatever SumSlipTotals returns
    // for an empty list.
    const SummedTotals summed = SumSlipTotals(m_cache, m_folder, selectedSlips());
    showSums(summed.rows);
    skippedLabel->setText(SkippedSlipsMessage(summed.skipped));
}

void TotalsPanel::ResetOwedAmount()
{
    carriedForwardEdit->setText(QStringLiteral("0"));
    owedAmountEdit->setText(QStringLiteral("0"));
}

QStringList TotalsPanel::selectedSlips() const
{
    // selectedRows follows the order of selection, not the list's order. Sorting by row puts the
    // names in list order.
    QModelIndexList rows = customerSlipList->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList names;
    names.reserve(rows.size());
    for (const QModelIndex &index : rows)
        names.append(index.data().toString());
    return names;
}

std::array<TotalsRow, TotalsRowCount> TotalsPanel::sums() const
{
    // Reads the fields as text. No number is parsed here.
    std::array<TotalsRow, TotalsRowCount> rows;
    for (std::size_t r = 0; r < TotalsRowCount; ++r)
        rows[r] = TotalsRow{baseFields[r]->text(), taxFields[r]->text(), grossFields[r]->text()};
    return rows;
}

void TotalsPanel::showSums(const std::array<TotalsRow, TotalsRowCount> &rows)
{
    for (std::size_t r = 0; r < TotalsRowCount; ++r) {
        baseFields[r]->setText(rows[r].Base);
        taxFields[r]->setText(rows[r].Tax);
        grossFields[r]->setText(rows[r].Gross);
    }
}
