// The invoice window's contents and behaviour: the invoice in and out of the fields, the detail grid, the
// billed amount, the reduced-rate caption, the Enter order and the seal.
#include "app/Form2.h"

#include "app/AmountTyping.h"
#include "app/ScreenUnits.h"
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

// Breaks in a plain-text box are bare line feeds; each becomes a CR LF pair in the stored invoice,
// and toBox turns them back for display.
QString fromBox(QString text)
{
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString toBox(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Column widths of the grid in twips, as designed.
constexpr std::array<int, InvoiceGridColumns> ColumnTwips{1000, 700, 2400, 300, 850, 850, 900, 1000};

} // namespace

// Reads every field of the window into one CombinedInvoice; showInvoice is its reverse and fills
// the same fields in the same shape.
CombinedInvoice Form2::invoice() const
{
    CombinedInvoice inv;
    inv.Title = TextDenpyou->text();
    inv.Month = Combo1->currentText();
    for (int i = 0; i < PartyLineCount; ++i)
        inv.Party[i] = Text1[static_cast<std::size_t>(i)]->text();
    inv.Honorific = ComboKeisyou->currentText();
    for (std::size_t i = 0; i < 4; ++i)
        inv.Amounts[i] = Text2[i]->text();
    for (std::size_t r = 0; r < TotalsRowCount; ++r)
        inv.Totals[r] = TotalsRow{LabelShoukei[r]->text(), LabelZeikin[r]->text(), LabelGoukei[r]->text()};
    // Only some LabelQ entries are created, so a null entry gives an empty caption rather than a
    // crash.
    for (std::size_t i = 0; i < LabelQ.size(); ++i)
        inv.Captions[i] = LabelQ[i] ? LabelQ[i]->text() : QString();
    inv.Message = fromBox(TextMss->toPlainText());
    inv.SlipNumberList = fromBox(TextDnoL->toPlainText());
    // A column without a header item keeps the heading the invoice was constructed with.
    for (int c = 0; c < InvoiceGridColumns; ++c)
        if (const QTableWidgetItem *item = MSFlexGrid1->horizontalHeaderItem(c))
            inv.GridHeadings[static_cast<std::size_t>(c)] = item->text();
    const int rows = MSFlexGrid1->rowCount();
    inv.Details.reserve(rows);
    // Every grid row becomes a Details entry, blank rows included; a cell without an item keeps
    // the row's default text, which is how FillInvoiceDetails stores empty cells.
    for (int r = 0; r < rows; ++r) {
        InvoiceDetailRow row;
        for (int c = 0; c < InvoiceGridColumns; ++c)
            if (const QTableWidgetItem *item = MSFlexGrid1->item(r, c))
                row[static_cast<std::size_t>(c)] = item->text();
        inv.Details.append(row);
    }
    return inv;
}

void Form2::showInvoice(const CombinedInvoice &inv)
{
    TextDenpyou->setText(inv.Title);
    // A month not in the list (findText gives -1) leaves the current month as it was.
    const int month = Combo1->findText(inv.Month);
    if (month >= 0) Combo1->setCurrentIndex(month);
    for (int i = 0; i < PartyLineCount; ++i) {
        QLineEdit *line = Text1[static_cast<std::size_t>(i)];
        line->setText(inv.Party[i]);
        line->setCursorPosition(0); // a line longer than its field shows its start
    }
    // Set as edit text, so an honorific that is not among the list items still shows.
    ComboKeisyou->setEditText(inv.Honorific);
    for (std::size_t r = 0; r < TotalsRowCount; ++r) {
        LabelShoukei[r]->setText(inv.Totals[r].Base);
        LabelZeikin[r]->setText(inv.Totals[r].Tax);
        LabelGoukei[r]->setText(inv.Totals[r].Gross);
    }
    // Text2(3) last, so that the recalculation of the others does not overwrite it.
    for (std::size_t i = 0; i < 4; ++i)
        Text2[i]->setText(inv.Amounts[i]);
    TextMss->setPlainText(toBox(inv.Message));
    TextDnoL->setPlainText(toBox(inv.SlipNumberList));
    // Run after the month is set, because the caption depends on Combo1's index and a programmatic
    // change does not emit activated.
    RefreshReducedRateCaption();
    FillInvoiceDetails(inv.Details);
}

// Rebuilds the grid from scratch: headings are always reset to the defaults and the widths to the
// designed twips, so headings read by invoice() are never restored from a stored invoice.
void Form2::FillInvoiceDetails(const QList<InvoiceDetailRow> &rows)
{
    MSFlexGrid1->clearContents();
    MSFlexGrid1->setRowCount(0);
    const std::array<QString, InvoiceGridColumns> headings = CombinedInvoice::DefaultGridHeadings();
    MSFlexGrid1->setHorizontalHeaderLabels(QStringList(headings.begin(), headings.end()));
    for (int c = 0; c < InvoiceGridColumns; ++c)
        MSFlexGrid1->setColumnWidth(c, TwipsToPx(ColumnTwips[static_cast<std::size_t>(c)]));
    // Updates are off while the cells are created, so the grid repaints once instead of once per
    // cell.
    MSFlexGrid1->setUpdatesEnabled(false);
    MSFlexGrid1->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const InvoiceDetailRow &row = rows.at(r);
        for (int c = 0; c < InvoiceGridColumns; ++c) {
            const QString &text = row[static_cast<std::size_t>(c)];
            // Empty text gets no item at all, matching what invoice() reads back for a missing
            // item.
            if (text.isEmpty()) continue;
            auto *item = new QTableWidgetItem(text);
            // Column 2 is left-aligned, columns 4 to 7 right-aligned, and columns 0, 1 and 3 keep
            // the default alignment.
            if (c == 2)
                item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            else if (c >= 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            MSFlexGrid1->setItem(r, c, item);
        }
    }
    MSFlexGrid1->setUpdatesEnabled(true);
}

void Form2::RecalcBilledAmount()
{
    // Only Text2(0) and Text2(1) feed BilledAmount; a change to Text2(2) also calls this but its
    // value is not used.
    Text2[3]->setText(BilledAmount(Text2[0]->text(), Text2[1]->text()));
}

void Form2::RefreshReducedRateCaption()
{
    // The month is the list index plus one, so index 0 gives month 1, always in the current year
    // by Today().
    LabelQ[10]->setText(ReducedRateCaption(m_rates, Today().year(), Combo1->currentIndex() + 1));
}

// A null image hides the picture but is still stored in m_seal.
void Form2::setSeal(const QImage &seal)
{
    m_seal = seal;
    if (seal.isNull()) {
        PictureSTMP->hide();
        return;
    }
    // SetInvoiceSeal fills these print options only to learn where the seal sits on the printed
    // form; the same position is reused on screen.
    InvoicePrintOptions place;
    SetInvoiceSeal(place, seal);
    // Shown at the size it prints at (a scan at its recorded resolution).
    const QSizeF size = SealSizeMm(seal);
    PictureSTMP->setScaledContents(true);
    PictureSTMP->setPixmap(QPixmap::fromImage(seal));
    // The printed position and size in millimetres are converted to pixels, with the top raised by
    // FormLift.
    PictureSTMP->setGeometry(Mm(place.sealLeft), Mm(place.sealTop - FormLift), Mm(size.width()), Mm(size.height()));
    // Over the issuer lines, as it is printed; clicks go through to the lines below.
    PictureSTMP->show();
    // Raised so it stays above the issuer lines, which are siblings created earlier.
    PictureSTMP->raise();
}

void Form2::setBandColour(const QColor &colour)
{
    // The band and the grid's header sections share the colour; header text is white on it.
    PaintBackground(Label5, colour);
    MSFlexGrid1->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; color: white; }").arg(colour.name()));
}

void Form2::wireBehaviour()
{
    // Text2(3) is not connected, since RecalcBilledAmount writes it and connecting it would make
    // the write call itself again.
    for (std::size_t i = 0; i < 3; ++i)
        connect(Text2[i], &QLineEdit::textChanged, this, &Form2::RecalcBilledAmount);
    // Amounts are typed as slip numbers are: "5,000" stands as 5000.
    for (QLineEdit *edit : Text2)
        TypeAsAmount(edit);
    // activated fires only on a user's choice, which is why showInvoice refreshes the caption
    // itself.
    connect(Combo1, &QComboBox::activated, this, &Form2::RefreshReducedRateCaption);
    // These fields get the Enter order and select-all-on-focus from eventFilter.
    for (QWidget *w : {static_cast<QWidget *>(TextDenpyou), static_cast<QWidget *>(Combo1),
                       static_cast<QWidget *>(ComboKeisyou)})
        w->installEventFilter(this);
    for (QLineEdit *edit : Text1)
        edit->installEventFilter(this);
    for (QLineEdit *edit : Text2)
        edit->installEventFilter(this);
}

QWidget *Form2::nextInEnterOrder(QWidget *from) const
{
    if (from == TextDenpyou) return Combo1;
    if (from == Combo1) return Text1[0];
    if (from == ComboKeisyou) return Text1[4];
    for (std::size_t i = 0; i < Text1.size(); ++i) {
        if (from != Text1[i]) continue;
        if (i == 3) return ComboKeisyou;
        if (i == 4 || i == 9) return Text2[0];
        return Text1[i + 1];
    }
    for (std::size_t i = 0; i < Text2.size(); ++i)
        if (from == Text2[i]) return i == 3 ? static_cast<QWidget *>(TextDenpyou) : Text2[i + 1];
    return nullptr;
}

// Enter is consumed only when a next field exists; otherwise the key goes on to the dialog as
// usual.
bool Form2::eventFilter(QObject *watched, QEvent *event)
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
    // selectAll is queued with a zero timer so it runs after the line edit has handled the focus
    // event itself, which would otherwise reset the selection.
    if (event->type() == QEvent::FocusIn) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}
