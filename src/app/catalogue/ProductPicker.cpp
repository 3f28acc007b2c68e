/*
 * Builds the one shared catalogue list and a ▼ button on each product-name field of the slip
 * sheet, then fills a slip row from the entry chosen in that list. PointPickerAtCatalogue has to
 * run before the list shows anything: it reloads the catalogue and keeps its folder and entry
 * texts, which PickProduct later joins into a file path. OpenPicker places the list against the
 * row's name field and records pickRow. PickProduct reads the entry's file and writes the name,
 * unit price, remarks and reduced rate through the SlipEditor; it is reached from Return, Enter, a
 * click in the viewport or PickByNumber. The event filter on the list and on its viewport turns
 * keys, clicks and focus loss into picking or hiding.
 */
#include "app/catalogue/ProductPicker.h"

#include "app/slip/FormFonts.h"
#include "app/common/ScreenUnits.h"
#include "app/slip/SlipSheet.h"
#include "catalogue/ProductCatalogue.h"
#include "catalogue/ProductPicking.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "storage/TextFile.h"

#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QToolButton>

namespace {

constexpr double PickerWidthMm = 76.46;
constexpr double PickerHeightMm = 51.33;
constexpr int ButtonWidthPx = 14;

} // namespace

ProductPicker::ProductPicker(SlipEditor &editor, SlipSheet &sheet, QObject *parent)
    : QObject(parent), m_editor(editor), m_sheet(sheet)
{
    // The list is a child of the sheet, so it floats over the sheet's fields; it stays hidden
    // until OpenPicker shows it.
    pickerList = new QListWidget(&sheet);
    pickerList->setObjectName(QStringLiteral("pickerList"));
    pickerList->setFont(FormFont(FormPGothic(), 12));
    pickerList->setUniformItemSizes(true);
    pickerList->setSelectionMode(QAbstractItemView::SingleSelection);
    pickerList->setStyleSheet(QStringLiteral("QListWidget#pickerList { background-color: %1; }")
                             .arg(BgrColor(0x00C0FFFF).name()));
    pickerList->resize(Mm(PickerWidthMm), Mm(PickerHeightMm));
    pickerList->hide();
    // The list is filtered for keys and focus changes, and its viewport for mouse presses. The
    // viewport pointer is kept so eventFilter can recognise it by address alone.
    pickerList->installEventFilter(this);
    m_viewport = pickerList->viewport();
    m_viewport->installEventFilter(this);

    // One button per slot of pickerButtons. Each is a child of its row's name field and sits at
    // the field's right edge, and the right text margin keeps typed text from running under it.
    for (std::size_t i = 0; i < pickerButtons.size(); ++i) {
        QLineEdit *name = sheet.rowField(RowField::ProductName, i);
        auto *button = new QToolButton(name);
        button->setObjectName(QStringLiteral("pickerButton%1").arg(i));
        button->setText(QStringLiteral("▼"));
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        button->setToolTip(QStringLiteral("登録商品から選ぶ"));
        QFont small = button->font();
        small.setPixelSize(9);
        button->setFont(small);
        button->setGeometry(name->width() - ButtonWidthPx, 0, ButtonWidthPx, name->height());
        name->setTextMargins(0, 0, ButtonWidthPx, 0);
        // The row is captured by value, so each button opens the list for its own row.
        const int row = static_cast<int>(i);
        connect(button, &QToolButton::clicked, this, [this, row] { OpenPicker(row); });
        pickerButtons[i] = button;
    }
}

void ProductPicker::PointPickerAtCatalogue(ProductCatalogue &catalogue)
{
    // The catalogue is read again on every call, so the folder and texts match what is stored now.
    catalogue.reload();
    m_folder = catalogue.folder();
    const QStringList texts = catalogue.entryTexts();
    // An unchanged listing leaves the list alone, so its current row and scroll position survive.
    if (texts == m_entries)
        return;
    m_entries = texts;
    // Signals are blocked so filling the list does not reach slots connected to its selection
    // signals.
    const QSignalBlocker blocker(pickerList);
    // A different count rebuilds the list. With the same count only changed texts are replaced: if
    // only entry 5 of 1000 changed, only item 5 gets setText and the selection is kept.
    if (pickerList->count() != m_entries.size()) {
        pickerList->clear();
        pickerList->addItems(m_entries);
        return;
    }
    for (int i = 0; i < m_entries.size(); ++i) {
        QListWidgetItem *item = pickerList->item(i);
        if (item->text() != m_entries.at(i))
            item->setText(m_entries.at(i));
    }
}

void ProductPicker::OpenPicker(int row)
{
    // Rows outside the button range are ignored.
    if (row < 0 || row >= static_cast<int>(pickerButtons.size()))
        return;
    // While the list is open, a click on any ▼ closes it instead of moving it to the new row.
    if (pickerList->isVisible()) {
        pickerList->hide();
        return;
    }
    const QLineEdit *name = m_sheet.rowField(RowField::ProductName, row);
    // PickerTop takes the field's top and height, the list's height and the sheet's height, all in
    // millimetres, and returns the list's top in millimetres, which Mm turns back into pixels.
    const double top = PickerTop(PxToMm(name->y()), PxToMm(name->height()), PickerHeightMm,
                                 PxToMm(m_sheet.height()));
    pickerList->move(name->x(), Mm(top));
    // A preselected slot is only used if the list has that many entries. Otherwise there is no
    // current row, so Return picks nothing until an entry is chosen.
    if (const std::optional<int> slot = PreselectedSlot(name->text()); slot && *slot < pickerList->count()) {
        pickerList->setCurrentRow(*slot);
        pickerList->scrollToItem(pickerList->item(*slot), QAbstractItemView::PositionAtTop);
    } else {
        pickerList->setCurrentRow(-1);
        pickerList->clearSelection();
    }
    // pickRow is set before the list appears, so the key and click handlers write into this row.
    pickRow = row;
    pickerList->show();
    pickerList->raise();
    pickerList->setFocus(Qt::OtherFocusReason);
}

void ProductPicker::PickProduct()
{
    // Nothing happens without a current entry or with pickRow outside the button range.
    const int entry = pickerList->currentRow();
    if (entry < 0 || entry >= m_entries.size() || pickRow < 0 || pickRow >= static_cast<int>(pickerButtons.size()))
        return;
    const QString text = m_entries.at(entry);
    // The entry text serves as the file name inside the catalogue folder.
    const QString path = m_folder + u'/' + text;
    const TextFileContent content = ReadTextLines(path);
    // A slot without a file shows its number alone and reads as an empty product.
    if (!content.opened && QFile::exists(path)) {
        // Here the file exists but could not be read: the row is left as it was and the list stays
        // open.
        prompts().notify(text + QStringLiteral(" を読み込めませんでした"), PromptIcon::Exclamation);
        return;
    }
    // The first two lines of the file, the slip's date and the omit option go in. An omit option
    // that was never set counts as false.
    const PickedRow picked = PickedProductRow(text, content.lines.value(0), content.lines.value(1),
                                              m_editor.document().SlipDate, m_omitNumber && m_omitNumber());
    const int row = pickRow;
    // The reduced rate is cleared first and then set to 1 only for a reduced-rate product, so a
    // mark left by an earlier pick does not remain.
    m_editor.setReducedRate(row, 0);
    if (picked.reducedRate)
        m_editor.setReducedRate(row, 1);
    m_editor.setProductName(row, picked.name);
    m_editor.setUnitPrice(row, picked.unitPrice);
    m_editor.setRemarks(row, picked.remarks);
    // Focus moves to the quantity field of the same row, and the list is then hidden.
    m_sheet.rowField(RowField::Quantity, row)->setFocus(Qt::OtherFocusReason);
    pickerList->hide();
}

// Picks from the slot named by the text already in the row's product name, without opening the
// list.
void ProductPicker::PickByNumber(int row)
{
    if (row < 0 || row >= static_cast<int>(pickerButtons.size()))
        return;
    // Nothing happens if no slot can be derived from the name, or if that slot is beyond the list.
    const std::optional<int> slot = SlotCalledByName(m_editor.document().row(row).ProductName);
    if (!slot || *slot >= pickerList->count())
        return;
    {
        // The current row is set with signals blocked. PickProduct then reads it, even while the
        // list is hidden.
        const QSignalBlocker blocker(pickerList);
        pickerList->setCurrentRow(*slot);
    }
    pickRow = row;
    PickProduct();
}

bool ProductPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pickerList) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Return and Enter are consumed so the list does not act on them as well.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                PickProduct();
                return true;
            }
            if (key == Qt::Key_Escape) {
                // Escape gives the focus back to the name field of the row being picked, then
                // hides the list.
                m_sheet.rowField(RowField::ProductName, pickRow)->setFocus(Qt::OtherFocusReason);
                pickerList->hide();
                return true;
            }
        }
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Losing focus hides the list, except when the window is deactivated or a popup takes
            // the focus; switching windows leaves it open.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                pickerList->hide();
        }
    }
    // The viewport kept from construction: while the list is being destroyed it is no list any more.
    if (watched == m_viewport && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The press position is in viewport coordinates, which is what indexAt expects.
        const QModelIndex index = pickerList->indexAt(mouse->position().toPoint());
        // A press on an entry picks it at once and is consumed. A press on empty space goes on to
        // the default handling.
        if (index.isValid()) {
            pickerList->setCurrentRow(index.row());
            PickProduct();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
