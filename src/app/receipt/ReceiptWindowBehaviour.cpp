/*
 * Gives the receipt window its behaviour. Enter moves the focus along a fixed order of fields, and
 * a field that gets the focus has its text selected. Pasted line breaks are stripped, and the
 * close box only hides the window. The prefix, suffix and reduced-print switch are read from and
 * written to the receipt settings file. applyHandOver fills the fields and document reads them
 * back, so what prints is what the fields hold at print time. setSeal narrows the issuer lines to
 * leave room for the seal and places the seal label.
 */
#include "app/receipt/ReceiptWindow.h"

#include "app/common/ScreenUnits.h"
#include "core/SlipText.h"
#include "parties/SealPlacement.h"
#include "print/forms/SealGeometry.h"
#include "print/forms/ReceiptFormGeometry.h"
#include "receipt/ReceiptSettings.h"
#include "storage/DataPaths.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>

namespace R = ReceiptForm;

void ReceiptWindow::wireFields()
{
    // The party lines, the amount, the proviso and the date all get the Enter filter and the
    // line-break cleaning.
    QList<QLineEdit *> fields(partyLineEdits.begin(), partyLineEdits.end());
    fields << amountEdit << provisoEdit << dateEdit;
    for (QLineEdit *field : fields) {
        field->installEventFilter(this);
        // A line break pasted into a field is removed at once.
        connect(field, &QLineEdit::textChanged, this, [field](const QString &text) {
            if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
                field->setText(WithoutLineBreaks(text));
        });
    }
    // The three combos get the Enter filter but no line-break cleaning.
    for (QComboBox *combo : {honorificCombo, amountPrefixCombo, amountSuffixCombo})
        combo->installEventFilter(this);
    // Prefix and suffix changes write the settings file. clicked fires only on user clicks, not on
    // setChecked, so ReadReceiptSettings' setChecked triggers no write.
    for (QComboBox *combo : {amountPrefixCombo, amountSuffixCombo})
        connect(combo, &QComboBox::currentTextChanged, this, &ReceiptWindow::WriteReceiptSettings);
    connect(reducedPrintBox, &QCheckBox::clicked, this, &ReceiptWindow::WriteReceiptSettings);
}

QWidget *ReceiptWindow::nextInEnterOrder(QObject *field) const
{
    const auto line = [this](int i) { return partyLineEdits[static_cast<std::size_t>(i)]; };
    // Down the lines of each block; the customer's name goes on to the honorific, its last line to the date.
    for (int i = 0; i < PartyLineCount - 1; ++i) {
        if (i != PartyBlock::CustomerName && i != PartyBlock::CustomerLastLine && field == line(i))
            return line(i + 1);
    }
    if (field == line(PartyBlock::CustomerName)) return honorificCombo;
    if (field == honorificCombo) return line(PartyBlock::CustomerLastLine);
    if (field == line(PartyBlock::CustomerLastLine)) return dateEdit;
    if (field == dateEdit) return amountPrefixCombo;
    if (field == amountPrefixCombo) return amountEdit;
    if (field == amountEdit) return amountSuffixCombo;
    if (field == amountSuffixCombo) return provisoEdit;
    // After the proviso, Enter continues at the first issuer line.
    if (field == provisoEdit) return line(PartyBlock::IssuerFirst); // after the proviso come the issuer lines
    // From the last issuer line, Enter returns to the customer postal code line, which closes the
    // cycle.
    if (field == line(PartyBlock::IssuerLastLine)) return line(PartyBlock::CustomerPostalCode);
    // Null means no next field, and Enter is then passed on unhandled.
    return nullptr;
}

bool ReceiptWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // An Enter with a next field is consumed here. Otherwise the key goes on to the
            // dialog's default handling.
            if (QWidget *next = nextInEnterOrder(watched)) {
                next->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusIn) {
        // A field that gets the focus has its whole text selected.
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    }
    return QDialog::eventFilter(watched, event);
}

void ReceiptWindow::closeEvent(QCloseEvent *event)
{
    // The close box only hides the window; it stays loaded with all its fields.
    event->ignore();
    hide();
}

void ReceiptWindow::ReadReceiptSettings()
{
    ReceiptSettings settings;
    // A failed read leaves the combos and the check box as they are.
    if (!::ReadReceiptSettings(ReceiptSettingsPath(AppDataDir()), settings)) return;
    // m_reading blocks the writes that the combo text changes would trigger, so reading never
    // rewrites the file.
    m_reading = true;
    amountPrefixCombo->setEditText(settings.Prefix);
    amountSuffixCombo->setEditText(settings.Suffix);
    reducedPrintBox->setChecked(settings.Reduced);
    m_reading = false;
}

void ReceiptWindow::WriteReceiptSettings()
{
    // Nothing is written while reading or while the window is hidden. This keeps the setup in the
    // constructor from writing the file.
    if (m_reading || !isVisible()) return;
    ReceiptSettings settings;
    settings.Prefix = amountPrefixCombo->currentText();
    settings.Suffix = amountSuffixCombo->currentText();
    settings.Reduced = reducedPrintBox->isChecked();
    ::WriteReceiptSettings(ReceiptSettingsPath(AppDataDir()), settings);
}

void ReceiptWindow::applyHandOver(const ReceiptHandOver &h, bool provisoSet)
{
    for (int i = 0; i < PartyLineCount; ++i)
        partyLineEdits[static_cast<std::size_t>(i)]->setText(h.Party[i]);
    honorificCombo->setEditText(h.Honorific);
    amountEdit->setText(h.Amount);
    if (provisoSet) provisoEdit->setText(h.Proviso);
    dateEdit->setText(h.Date);
    for (std::size_t j = 0; j < TotalsRowCount; ++j) {
        baseFields[j]->setText(h.Totals[j].Base);
        taxFields[j]->setText(h.Totals[j].Tax);
        grossFields[j]->setText(h.Totals[j].Gross);
    }
}

void ReceiptWindow::setSeal(const QImage &seal)
{
    m_seal = seal;
    // The issuer lines are laid out again on every call, using widths from PlaceSeal given the
    // form's issuer boxes and the seal's size. The lines keep their left, top and height, and only
    // their width changes.
    const IssuerLines lines = IssuerLinesOf(R::Party);
    const QSizeF size = SealSizeMm(seal);
    const SealPlacement place = PlaceSeal(lines, size.width(), size.height());
    for (int i = 0; i < IssuerLineCount; ++i) {
        const FieldBox box = R::Party(PartyBlock::IssuerFirst + i);
        PlaceMm(partyLineEdits[static_cast<std::size_t>(PartyBlock::IssuerFirst + i)], box.left, box.top,
                place.lineWidth[static_cast<std::size_t>(i)], box.height);
    }
    // With no picture, or a placement that shows no seal, the label is cleared and hidden.
    // sealShown then reports false.
    if (seal.isNull() || !place.shown) {
        sealLabel->clear();
        sealLabel->hide();
        return;
    }
    // Shown at the size it prints at (a scan at its recorded resolution).
    sealLabel->setScaledContents(true);
    sealLabel->setPixmap(QPixmap::fromImage(seal));
    // The label is sized to the seal's size and placed where PlaceSeal put it. Scaled contents
    // stretch the picture to fit.
    sealLabel->setGeometry(Mm(place.left), Mm(place.top), Mm(size.width()), Mm(size.height()));
    sealLabel->show();
    sealLabel->raise();
}

bool ReceiptWindow::sealShown() const
{
    // True only when a picture is held and the label shows it. A picture that PlaceSeal would not
    // show counts as not shown.
    return !m_seal.isNull() && !sealLabel->isHidden();
}

ReceiptDocument ReceiptWindow::document() const
{
    ReceiptDocument r;
    for (int i = 0; i < PartyLineCount; ++i)
        r.Party[i] = partyLineEdits[static_cast<std::size_t>(i)]->text();
    // The combos are read through currentText, so text typed without choosing an item is taken as
    // well.
    r.Honorific = honorificCombo->currentText();
    r.Prefix = amountPrefixCombo->currentText();
    r.Amount = amountEdit->text();
    r.Suffix = amountSuffixCombo->currentText();
    r.Proviso = provisoEdit->text();
    r.Date = dateEdit->text();
    for (std::size_t j = 0; j < TotalsRowCount; ++j)
        r.Totals[j] = {baseFields[j]->text(), taxFields[j]->text(), grossFields[j]->text()};
    r.Reduced = reducedPrintBox->isChecked();
    return r;
}
