// The invoice window's contents and behaviour: the invoice in and out of the fields, the detail grid, the
// billed amount, the reduced-rate caption, the Enter order and the seal.
#include "app/billing/InvoiceWindow.h"

#include "core/LineBreaks.h"

#include "app/slip/AmountTyping.h"
#include "app/common/ScreenUnits.h"
#include "core/Clock.h"
#include "print/forms/InvoiceForm.h"
#include "print/forms/SealGeometry.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>

namespace {

// Column widths of the grid in twips, as designed.
constexpr std::array<int, InvoiceGridColumns> ColumnTwips{1000, 700, 2400, 300, 850, 850, 900, 1000};

} // namespace

CombinedInvoice InvoiceWindow::invoice() const
{
    CombinedInvoice inv;
    inv.Title = titleEdit->text();
    inv.Month = closingMonthCombo->currentText();
    for (int i = 0; i < PartyLineCount; ++i)
        inv.Party[i] = partyLineEdits[static_cast<std::size_t>(i)]->text();
    inv.Honorific = honorificCombo->currentText();
    for (std::size_t i = 0; i < 4; ++i)
        inv.Amounts[i] = amountEdits[i]->text();
    for (std::size_t r = 0; r < TotalsRowCount; ++r)
        inv.Totals[r] = TotalsRow{baseFields[r]->text(), taxFields[r]->text(), grossFields[r]->text()};
    for (std::size_t i = 0; i < captions.size(); ++i)
        inv.Captions[i] = captions[i] ? captions[i]->text() : QString();
    inv.Message = FileLines(messageEdit->toPlainText());
    inv.SlipNumberList = FileLines(slipNumberListEdit->toPlainText());
    for (int c = 0; c < InvoiceGridColumns; ++c)
        if (const QTableWidgetItem *item = detailTable->horizontalHeaderItem(c))
            inv.GridHeadings[static_cast<std::size_t>(c)] = item->text();
    const int rows = detailTable->rowCount();
    inv.Details.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        InvoiceDetailRow row;
        for (int c = 0; c < InvoiceGridColumns; ++c)
            if (const QTableWidgetItem *item = detailTable->item(r, c))
                row[static_cast<std::size_t>(c)] = item->text();
        inv.Details.append(row);
    }
    return inv;
}

// Fills the widgets from inv and then rebuilds the grid, the reverse of invoice(). The month is
// chosen only when inv.Month matches an entry of the combo; otherwise the combo keeps its current
// month. The honorific goes in as edit text, so it need not be one of the combo's entries.
void InvoiceWindow::showInvoice(const CombinedInvoice &inv)
{
    titleEdit->setText(inv.Title);
    // findText gives -1 for a month not in the list, and that case leaves the selection alone.
    const int month = closingMonthCombo->findText(inv.Month);
    if (month >= 0) closingMonthCombo->setCurrentIndex(month);
    for (int i = 0; i < PartyLineCount; ++i) {
        QLineEdit *line = partyLineEdits[static_cast<std::size_t>(i)];
        line->setText(inv.Party[i]);
        // setCursorPosition(0) keeps the start of a long line in view.
        line->setCursorPosition(0); // a line longer than its field shows its start
    }
    honorificCombo->setEditText(inv.Honorific);
    for (std::size_t r = 0; r < TotalsRowCount; ++r) {
        baseFields[r]->setText(inv.Totals[r].Base);
        taxFields[r]->setText(inv.Totals[r].Tax);
        grossFields[r]->setText(inv.Totals[r].Gross);
    }
    // The amount billed last, so that the recalculation of the others does not overwrite it.
    for (std::size_t i = 0; i < 4; ++i)
        amountEdits[i]->setText(inv.Amounts[i]);
    // Message and SlipNumberList go through EditorLines here, and invoice() turns them back with
    // FileLines.
    messageEdit->setPlainText(EditorLines(inv.Message));
    slipNumberListEdit->setPlainText(EditorLines(inv.SlipNumberList));
    // This must come after the month is chosen, because the caption reads the combo's current
    // index. The combo's activated signal fires only on a user's choice, so setting the index
    // above does not refresh the caption by itself.
    RefreshReducedRateCaption();
    FillInvoiceDetails(inv.Details);
}

// Empties the grid and fills it again from rows. The headings always go back to
// CombinedInvoice::DefaultGridHeadings and the column widths to ColumnTwips, whatever rows holds.
void InvoiceWindow::FillInvoiceDetails(const QList<InvoiceDetailRow> &rows)
{
    // clearContents deletes the old items and setRowCount(0) drops the rows, so no cell of an
    // earlier invoice is left behind.
    detailTable->clearContents();
    detailTable->setRowCount(0);
    const std::array<QString, InvoiceGridColumns> headings = CombinedInvoice::DefaultGridHeadings();
    detailTable->setHorizontalHeaderLabels(QStringList(headings.begin(), headings.end()));
    for (int c = 0; c < InvoiceGridColumns; ++c)
        detailTable->setColumnWidth(c, TwipsToPx(ColumnTwips[static_cast<std::size_t>(c)]));
    // Painting is held back while the cells are filled and turned on again at the end.
    detailTable->setUpdatesEnabled(false);
    detailTable->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const InvoiceDetailRow &row = rows.at(r);
        for (int c = 0; c < InvoiceGridColumns; ++c) {
            const QString &text = row[static_cast<std::size_t>(c)];
            // An empty cell gets no item, and invoice() reads a cell with no item back as an empty
            // column. The two sides therefore agree.
            if (text.isEmpty()) continue;
            auto *item = new QTableWidgetItem(text);
            // Column 2 is left-aligned and columns 4 and up are right-aligned. Columns 0, 1 and 3
            // keep the default alignment.
            if (c == 2)
                item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            else if (c >= 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            detailTable->setItem(r, c, item);
        }
    }
    detailTable->setUpdatesEnabled(true);
}

// Writes amount 3 from amounts 0 and 1 through BilledAmount. wireBehaviour connects amounts 0 to
// 2, so any change to them rewrites amount 3. That is why showInvoice sets amount 3 last.
void InvoiceWindow::RecalcBilledAmount()
{
    amountEdits[3]->setText(BilledAmount(amountEdits[0]->text(), amountEdits[1]->text()));
}

// The month passed is the combo's index plus one, so the first entry counts as month 1. The year
// is today's year, not one read from the invoice.
void InvoiceWindow::RefreshReducedRateCaption()
{
    captions[InvoiceSlot::ReducedRateNote]->setText(ReducedRateCaption(m_rates, Today().year(), closingMonthCombo->currentIndex() + 1));
}

// Keeps seal and, for a null image, only hides the label. Otherwise the label's left and top come
// from the print placement that SetInvoiceSeal fills in, with the top moved up by FormLift. Its
// size comes from SealSizeMm, and scaled contents stretch the pixmap to that size.
void InvoiceWindow::setSeal(const QImage &seal)
{
    m_seal = seal;
    if (seal.isNull()) {
        sealLabel->hide();
        return;
    }
    InvoicePrintOptions place;
    SetInvoiceSeal(place, seal);
    // Shown at the size it prints at (a scan at its recorded resolution).
    const QSizeF size = SealSizeMm(seal);
    sealLabel->setScaledContents(true);
    sealLabel->setPixmap(QPixmap::fromImage(seal));
    sealLabel->setGeometry(Mm(place.sealLeft), Mm(place.sealTop - FormLift), Mm(size.width()), Mm(size.height()));
    // Over the issuer lines, as it is printed; clicks go through to the lines below.
    sealLabel->show();
    // raise() puts the label above the sibling widgets that share its area.
    sealLabel->raise();
}

// Paints the header band, and gives the grid's header sections the same colour with white text.
// colour.name() gives the "#rrggbb" form that the style sheet takes.
void InvoiceWindow::setBandColour(const QColor &colour)
{
    PaintBackground(headerBand, colour);
    detailTable->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; color: white; }").arg(colour.name()));
}

// Connects amount recalculation, amount typing, the caption refresh on a month choice, and the
// Enter handling. The event filter is installed on the title, the month, the honorific, every
// party line and every amount, and these are the only widgets whose Enter and focus events
// eventFilter sees.
void InvoiceWindow::wireBehaviour()
{
    for (std::size_t i = 0; i < 3; ++i)
        connect(amountEdits[i], &QLineEdit::textChanged, this, &InvoiceWindow::RecalcBilledAmount);
    // Amounts are typed as slip numbers are: "5,000" stands as 5000.
    for (QLineEdit *edit : amountEdits)
        TypeAsAmount(edit);
    connect(closingMonthCombo, &QComboBox::activated, this, &InvoiceWindow::RefreshReducedRateCaption);
    for (QWidget *w : {static_cast<QWidget *>(titleEdit), static_cast<QWidget *>(closingMonthCombo),
                       static_cast<QWidget *>(honorificCombo)})
        w->installEventFilter(this);
    for (QLineEdit *edit : partyLineEdits)
        edit->installEventFilter(this);
    for (QLineEdit *edit : amountEdits)
        edit->installEventFilter(this);
}

// The Enter order: title, month, party 0 to 3, honorific, party 4, then amount 0 to 3, and from
// amount 3 back to the title. Party 4 and party 9 jump to amount 0. Parties 5 to 8 each go to the
// next line, so the later party lines follow one another only once the focus is already among
// them. Any other widget gives nullptr.
QWidget *InvoiceWindow::nextInEnterOrder(QWidget *from) const
{
    if (from == titleEdit) return closingMonthCombo;
    if (from == closingMonthCombo) return partyLineEdits[0];
    if (from == honorificCombo) return partyLineEdits[4];
    for (std::size_t i = 0; i < partyLineEdits.size(); ++i) {
        if (from != partyLineEdits[i]) continue;
        if (i == 3) return honorificCombo;
        if (i == 4 || i == 9) return amountEdits[0];
        return partyLineEdits[i + 1];
    }
    for (std::size_t i = 0; i < amountEdits.size(); ++i)
        if (from == amountEdits[i]) return i == 3 ? static_cast<QWidget *>(titleEdit) : amountEdits[i + 1];
    return nullptr;
}

// Enter or Return moves the focus to the next widget and is swallowed only when a next widget
// exists. Otherwise the key goes on as usual. An object that is not a widget is looked up as
// nullptr and finds no next widget.
bool InvoiceWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (QWidget *next =
                    nextInEnterOrder(static_cast<QWidget *>(watched->isWidgetType() ? watched : nullptr))) {
                next->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    if (event->type() == QEvent::FocusIn) {
        // The zero-delay timer runs selectAll after the focus event is done, so a click that
        // placed the caret does not undo the selection.
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}
