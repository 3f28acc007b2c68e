#include "app/catalogue/ProductPicker.h"

#include "app/FormFonts.h"
#include "app/ScreenUnits.h"
#include "app/SlipSheet.h"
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
    File2 = new QListWidget(&sheet);
    File2->setObjectName(QStringLiteral("File2"));
    File2->setFont(FormFont(FormPGothic(), 12));
    File2->setUniformItemSizes(true);
    File2->setSelectionMode(QAbstractItemView::SingleSelection);
    File2->setStyleSheet(QStringLiteral("QListWidget#File2 { background-color: %1; }")
                             .arg(BgrColor(0x00C0FFFF).name()));
    File2->resize(Mm(PickerWidthMm), Mm(PickerHeightMm));
    File2->hide();
    File2->installEventFilter(this);
    File2->viewport()->installEventFilter(this);

    for (std::size_t i = 0; i < CommandHinmei.size(); ++i) {
        QLineEdit *name = sheet.TextHinmei[i];
        auto *button = new QToolButton(name);
        button->setObjectName(QStringLiteral("CommandHinmei_%1").arg(i));
        button->setText(QStringLiteral("▼"));
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        button->setToolTip(QStringLiteral("登録商品から選ぶ"));
        QFont small = button->font();
        small.setPixelSize(9);
        button->setFont(small);
        button->setGeometry(name->width() - ButtonWidthPx, 0, ButtonWidthPx, name->height());
        name->setTextMargins(0, 0, ButtonWidthPx, 0);
        const int row = static_cast<int>(i);
        connect(button, &QToolButton::clicked, this, [this, row] { OpenPicker(row); });
        CommandHinmei[i] = button;
    }
}

void ProductPicker::PointPickerAtCatalogue(ProductCatalogue &catalogue)
{
    catalogue.reload();
    m_folder = catalogue.folder();
    const QStringList texts = catalogue.entryTexts();
    if (texts == m_entries)
        return;
    m_entries = texts;
    const QSignalBlocker blocker(File2);
    if (File2->count() != m_entries.size()) {
        File2->clear();
        File2->addItems(m_entries);
        return;
    }
    for (int i = 0; i < m_entries.size(); ++i) {
        QListWidgetItem *item = File2->item(i);
        if (item->text() != m_entries.at(i))
            item->setText(m_entries.at(i));
    }
}

void ProductPicker::OpenPicker(int row)
{
    if (row < 0 || row >= static_cast<int>(CommandHinmei.size()))
        return;
    if (File2->isVisible()) {
        File2->hide();
        return;
    }
    const QLineEdit *name = m_sheet.TextHinmei[static_cast<std::size_t>(row)];
    const double top = PickerTop(PxToMm(name->y()), PxToMm(name->height()), PickerHeightMm,
                                 PxToMm(m_sheet.height()));
    File2->move(name->x(), Mm(top));
    if (const std::optional<int> slot = PreselectedSlot(name->text()); slot && *slot < File2->count()) {
        File2->setCurrentRow(*slot);
        File2->scrollToItem(File2->item(*slot), QAbstractItemView::PositionAtTop);
    } else {
        File2->setCurrentRow(-1);
        File2->clearSelection();
    }
    PickRow = row;
    File2->show();
    File2->raise();
    File2->setFocus(Qt::OtherFocusReason);
}

void ProductPicker::PickProduct()
{
    const int entry = File2->currentRow();
    if (entry < 0 || entry >= m_entries.size() || PickRow < 0 || PickRow >= static_cast<int>(CommandHinmei.size()))
        return;
    const QString text = m_entries.at(entry);
    const QString path = m_folder + u'/' + text;
    const TextFileContent content = ReadTextLines(path);
    // A slot without a file shows its number alone and reads as an empty product.
    if (!content.opened && QFile::exists(path)) {
        prompts().notify(text + QStringLiteral(" を読み込めませんでした"), PromptIcon::Exclamation);
        return;
    }
    const PickedRow picked = PickedProductRow(text, content.lines.value(0), content.lines.value(1),
                                              m_editor.document().SlipDate, m_omitNumber && m_omitNumber());
    const int row = PickRow;
    m_editor.setReducedRate(row, 0);
    if (picked.reducedRate)
        m_editor.setReducedRate(row, 1);
    m_editor.setProductName(row, picked.name);
    m_editor.setUnitPrice(row, picked.unitPrice);
    m_editor.setRemarks(row, picked.remarks);
    m_sheet.TextSuu[static_cast<std::size_t>(row)]->setFocus(Qt::OtherFocusReason);
    File2->hide();
}

void ProductPicker::PickByNumber(int row)
{
    if (row < 0 || row >= static_cast<int>(CommandHinmei.size()))
        return;
    const std::optional<int> slot = SlotCalledByName(m_editor.document().row(row).ProductName);
    if (!slot || *slot >= File2->count())
        return;
    {
        const QSignalBlocker blocker(File2);
        File2->setCurrentRow(*slot);
    }
    PickRow = row;
    PickProduct();
}

bool ProductPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == File2) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                PickProduct();
                return true;
            }
            if (key == Qt::Key_Escape) {
                m_sheet.TextHinmei[static_cast<std::size_t>(PickRow)]->setFocus(Qt::OtherFocusReason);
                File2->hide();
                return true;
            }
        }
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                File2->hide();
        }
    }
    // The type first: while the list is being destroyed it still sends events, and asking it for its
    // viewport then is a call on a half-destroyed object.
    if (event->type() == QEvent::MouseButtonPress && watched == File2->viewport()) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = File2->indexAt(mouse->position().toPoint());
        if (index.isValid()) {
            File2->setCurrentRow(index.row());
            PickProduct();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
