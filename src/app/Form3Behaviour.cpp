/*
 * Gives the receipt window its behaviour: Enter moves focus through a fixed order of fields, a
 * line edit that gets the focus selects its text, line breaks are stripped from fields, and the
 * close box only hides the window. The amount prefix, the amount suffix and CheckZOOM are saved to
 * a receipt settings file under the app data folder as they change; ReadReceiptSettings loads them
 * while m_reading blocks the write-back their signals would cause. applyHandOver fills the fields
 * from handed-over data, document() reads them back, and setSeal sizes the issuer lines and places
 * the seal over them from the receipt form geometry.
 */
#include "app/Form3.h"

#include "app/ScreenUnits.h"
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

void Form3::wireFields()
{
    QList<QLineEdit *> fields(Text1.begin(), Text1.end());
    fields << amountEdit << provisoEdit << dateEdit;
    for (QLineEdit *field : fields) {
        field->installEventFilter(this);
        // A line break pasted into a field is removed at once.
        connect(field, &QLineEdit::textChanged, this, [field](const QString &text) {
            if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
                field->setText(WithoutLineBreaks(text));
        });
    }
    for (QComboBox *combo : {ComboKeisyou, amountPrefixCombo, amountSuffixCombo})
        combo->installEventFilter(this);
    // Each prefix or suffix change is written to the settings file at once, subject to the guards
    // in WriteReceiptSettings.
    for (QComboBox *combo : {amountPrefixCombo, amountSuffixCombo})
        connect(combo, &QComboBox::currentTextChanged, this, &Form3::WriteReceiptSettings);
    connect(CheckZOOM, &QCheckBox::clicked, this, &Form3::WriteReceiptSettings);
}

QWidget *Form3::nextInEnterOrder(QObject *field) const
{
    for (std::size_t i : {0u, 1u, 2u, 5u, 6u, 7u, 8u})
        if (field == Text1[i]) return Text1[i + 1];
    if (field == Text1[3]) return ComboKeisyou;
    if (field == ComboKeisyou) return Text1[4];
    if (field == Text1[4]) return dateEdit;
    if (field == dateEdit) return amountPrefixCombo;
    if (field == amountPrefixCombo) return amountEdit;
    if (field == amountEdit) return amountSuffixCombo;
    if (field == amountSuffixCombo) return provisoEdit;
    if (field == provisoEdit) return Text1[5]; // after the proviso come the issuer lines
    if (field == Text1[9]) return Text1[0];
    return nullptr;
}

bool Form3::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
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

void Form3::closeEvent(QCloseEvent *event)
{
    // The close box only hides the window; it stays loaded with all its fields.
    event->ignore();
    hide();
}

void Form3::ReadReceiptSettings()
{
    ReceiptSettings settings;
    // If the file cannot be read the fields keep what they hold.
    if (!::ReadReceiptSettings(ReceiptSettingsPath(AppDataDir()), settings)) return;
    m_reading = true;
    amountPrefixCombo->setEditText(settings.Prefix);
    amountSuffixCombo->setEditText(settings.Suffix);
    CheckZOOM->setChecked(settings.Reduced);
    m_reading = false;
}

void Form3::WriteReceiptSettings()
{
    // Nothing is written while settings are being loaded or while the window is hidden, for
    // example while it is filled at start-up.
    if (m_reading || !isVisible()) return;
    ReceiptSettings settings;
    settings.Prefix = amountPrefixCombo->currentText();
    settings.Suffix = amountSuffixCombo->currentText();
    settings.Reduced = CheckZOOM->isChecked();
    ::WriteReceiptSettings(ReceiptSettingsPath(AppDataDir()), settings);
}

// Every field is overwritten except the proviso, which changes only when provisoSet is true.
void Form3::applyHandOver(const ReceiptHandOver &h, bool provisoSet)
{
    for (int i = 0; i < PartyLineCount; ++i)
        Text1[static_cast<std::size_t>(i)]->setText(h.Party[i]);
    ComboKeisyou->setEditText(h.Honorific);
    amountEdit->setText(h.Amount);
    if (provisoSet) provisoEdit->setText(h.Proviso);
    dateEdit->setText(h.Date);
    for (std::size_t j = 0; j < TotalsRowCount; ++j) {
        LabelShoukei[j]->setText(h.Totals[j].Base);
        LabelZeikin[j]->setText(h.Totals[j].Tax);
        LabelGoukei[j]->setText(h.Totals[j].Gross);
    }
}

void Form3::setSeal(const QImage &seal)
{
    m_seal = seal;
    // The issuer lines are resized on every call, even when there is no seal or it will not be
    // shown, because the line widths come from PlaceSeal.
    const IssuerLines lines = IssuerLinesOf(R::Party);
    const QSizeF size = SealSizeMm(seal);
    const SealPlacement place = PlaceSeal(lines, size.width(), size.height());
    for (int i = 0; i < IssuerLineCount; ++i) {
        const FieldBox box = R::Party(PartyBlock::IssuerFirst + i);
        PlaceMm(Text1[static_cast<std::size_t>(PartyBlock::IssuerFirst + i)], box.left, box.top,
                place.lineWidth[static_cast<std::size_t>(i)], box.height);
    }
    // The picture is cleared as well as hidden when there is no seal or PlaceSeal decides it is
    // not shown.
    if (seal.isNull() || !place.shown) {
        PictureSTMP->clear();
        PictureSTMP->hide();
        return;
    }
    // Shown at the size it prints at (a scan at its recorded resolution).
    PictureSTMP->setScaledContents(true);
    PictureSTMP->setPixmap(QPixmap::fromImage(seal));
    PictureSTMP->setGeometry(Mm(place.left), Mm(place.top), Mm(size.width()), Mm(size.height()));
    PictureSTMP->show();
    PictureSTMP->raise();
}

bool Form3::sealShown() const
{
    // True only when an image is stored and the picture is not hidden, so a seal that PlaceSeal
    // did not show counts as not shown.
    return !m_seal.isNull() && !PictureSTMP->isHidden();
}

ReceiptDocument Form3::document() const
{
    ReceiptDocument r;
    for (int i = 0; i < PartyLineCount; ++i)
        r.Party[i] = Text1[static_cast<std::size_t>(i)]->text();
    r.Honorific = ComboKeisyou->currentText();
    r.Prefix = amountPrefixCombo->currentText();
    r.Amount = amountEdit->text();
    r.Suffix = amountSuffixCombo->currentText();
    r.Proviso = provisoEdit->text();
    r.Date = dateEdit->text();
    for (std::size_t j = 0; j < TotalsRowCount; ++j)
        r.Totals[j] = {LabelShoukei[j]->text(), LabelZeikin[j]->text(), LabelGoukei[j]->text()};
    r.Reduced = CheckZOOM->isChecked();
    return r;
}
