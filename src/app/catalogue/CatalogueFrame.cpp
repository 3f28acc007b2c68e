/*
 * Edits the registered products. slotList shows the catalogue's entry texts, and choosing a row
 * shows that product in the fields. Registering stores the fields back into the catalogue, updates
 * that entry and moves to the next row. The CSV button asks for an export when clicked and hands
 * on the path of a dropped local file. F5 on the list runs a check. The changed flag records edits
 * for CatalogueCommands.
 */
#include "app/catalogue/CatalogueFrame.h"

#include "app/slip/Cp932Guard.h"
#include "app/slip/FormFonts.h"
#include "app/common/ScreenUnits.h"
#include "catalogue/ProductCatalogue.h"
#include "core/Prompt.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTimer>

namespace {

// Places a 12 by 4.5 mm caption, 0.5 mm below top so it lines up with the field beside it.
QLabel *caption(const QString &text, QWidget *parent, double left, double top)
{
    auto *label = new QLabel(text, parent);
    PlaceMm(label, left, top + 0.5, 12.0, 4.5);
    return label;
}

} // namespace

CsvDropButton::CsvDropButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    setAcceptDrops(true);
}

// Accepts the drag only when its first URL is a local file. Any later URLs are ignored.
void CsvDropButton::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data && data->hasUrls() && !data->urls().isEmpty() && data->urls().constFirst().isLocalFile())
        event->acceptProposedAction();
}

void CsvDropButton::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    // The drop is checked again, because the data can differ from what the drag entered with.
    if (!data || !data->hasUrls() || data->urls().isEmpty() || !data->urls().constFirst().isLocalFile())
        return;
    event->acceptProposedAction();
    emit fileDropped(data->urls().constFirst().toLocalFile());
}

CatalogueFrame::CatalogueFrame(ProductCatalogue &catalogue, QWidget *parent)
    : QWidget(parent), m_catalogue(catalogue)
{
    setObjectName(QStringLiteral("CatalogueFrame"));
    headerLabel = new QLabel(QStringLiteral("No　商品名"), this);
    PlaceMm(headerLabel, 0.5, 0.5, 22.0, 4.5);
    printButton = new QPushButton(QStringLiteral("印刷"), this);
    printButton->setObjectName(QStringLiteral("printButton"));
    PlaceMm(printButton, 24.0, 0.0, 10.5, 5.0);
    csvButton = new CsvDropButton(QStringLiteral("CSV"), this);
    csvButton->setObjectName(QStringLiteral("csvButton"));
    csvButton->setToolTip(QStringLiteral("クリックで出力、CSVファイルをドロップでインポート"));
    PlaceMm(csvButton, 35.5, 0.0, 10.5, 5.0);

    slotList = new QListWidget(this);
    slotList->setObjectName(QStringLiteral("slotList"));
    slotList->setFont(FormFont(FormPGothic(), 12));
    slotList->setUniformItemSizes(true);
    slotList->setSelectionMode(QAbstractItemView::SingleSelection);
    PlaceMm(slotList, 0.0, 5.5, 46.0, 51.5);

    const double x = 48.0;
    const double fx = 60.0;
    caption(QStringLiteral("商品No"), this, x, 5.5);
    caption(QStringLiteral("商品名"), this, x, 12.0);
    caption(QStringLiteral("単　価"), this, x, 18.5);
    caption(QStringLiteral("備　考"), this, x, 25.0);
    // Field indices are 0 name, 1 unit price, 2 product number and 3 remarks. On screen the number
    // comes first, above the name.
    for (std::size_t i = 0; i < productFieldEdits.size(); ++i) {
        productFieldEdits[i] = new QLineEdit(this);
        productFieldEdits[i]->setObjectName(QStringLiteral("productField%1").arg(i));
        productFieldEdits[i]->installEventFilter(this);
    }
    // The number field only shows SlotKey(slot) and cannot be typed in. The three editable fields
    // are guarded with GuardCp932.
    productFieldEdits[2]->setReadOnly(true);
    productFieldEdits[2]->setMaxLength(3);
    PlaceMm(productFieldEdits[2], fx, 5.5, 12.0, 5.5);
    PlaceMm(productFieldEdits[0], fx, 12.0, 27.0, 5.5);
    PlaceMm(productFieldEdits[1], fx, 18.5, 18.0, 5.5);
    PlaceMm(productFieldEdits[3], fx, 25.0, 27.0, 5.5);
    GuardCp932(productFieldEdits[0]);
    GuardCp932(productFieldEdits[1]);
    GuardCp932(productFieldEdits[3]);

    reducedRateBox = new QCheckBox(QStringLiteral("軽減税率適用"), this);
    reducedRateBox->setObjectName(QStringLiteral("reducedRateBox"));
    PlaceMm(reducedRateBox, fx, 31.5, 27.0, 5.0);
    registerButton = new QPushButton(QStringLiteral("登　　録"), this);
    registerButton->setObjectName(QStringLiteral("registerButton"));
    PlaceMm(registerButton, fx, 37.5, 27.0, 6.5);

    instructionLabel = new QLabel(
        QStringLiteral("※上のリストをクリックして品名、単価を入力後に下の登録ボタンをクリックして下さい"), this);
    instructionLabel->setWordWrap(true);
    instructionLabel->setStyleSheet(QStringLiteral("color: blue;"));
    instructionLabel->setFont(FormFont(FormPGothic(), 8));
    instructionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceMm(instructionLabel, x, 45.0, 39.0, 12.0);

    slotList->installEventFilter(this);
    // currentRowChanged drives ShowProduct, so moving the current row in code also refills the
    // fields unless signals are blocked.
    connect(slotList, &QListWidget::currentRowChanged, this, [this] { ShowProduct(); });
    connect(registerButton, &QPushButton::clicked, this, [this] { RegisterProduct(); });
    connect(printButton, &QPushButton::clicked, this, &CatalogueFrame::printRequested);
    connect(csvButton, &QPushButton::clicked, this, &CatalogueFrame::exportRequested);
    connect(csvButton, &CsvDropButton::fileDropped, this, &CatalogueFrame::fileDropped);
}

// Signals are blocked, so refreshing does not call ShowProduct. When the count changes, the list
// is rebuilt and the old row is put back. Otherwise only texts that differ are rewritten, which
// keeps the selection and scroll position.
void CatalogueFrame::refreshList()
{
    const QStringList texts = m_catalogue.entryTexts();
    const QSignalBlocker blocker(slotList);
    if (slotList->count() != texts.size()) {
        const int row = slotList->currentRow();
        slotList->clear();
        slotList->addItems(texts);
        slotList->setCurrentRow(row);
        return;
    }
    for (int i = 0; i < texts.size(); ++i) {
        QListWidgetItem *item = slotList->item(i);
        if (item->text() != texts.at(i))
            item->setText(texts.at(i));
    }
}

void CatalogueFrame::updateEntry(int slot)
{
    // A slot outside the list does nothing.
    if (QListWidgetItem *item = slotList->item(slot))
        item->setText(m_catalogue.entryText(slot));
}

// No current row does nothing. A product that cannot be read is reported, and the fields keep what
// they showed.
void CatalogueFrame::ShowProduct()
{
    const int slot = slotList->currentRow();
    if (slot < 0)
        return;
    const std::optional<RegisteredProduct> product = m_catalogue.product(slot);
    if (!product) {
        prompts().notify(m_catalogue.entryText(slot) + QStringLiteral(" を読み込めませんでした"),
                         PromptIcon::Exclamation);
        return;
    }
    reducedRateBox->setChecked(product->reducedRate);
    productFieldEdits[0]->setText(product->name);
    productFieldEdits[1]->setText(product->unitPrice);
    productFieldEdits[2]->setText(SlotKey(slot));
    productFieldEdits[3]->setText(product->remarks);
}

void CatalogueFrame::RegisterProduct()
{
    const int slot = slotList->currentRow();
    // Needs a current row that is also selected, which is not the case after the selection has
    // been cleared.
    if (slot < 0 || !slotList->currentItem() || !slotList->currentItem()->isSelected()) {
        prompts().ask(QStringLiteral("登録"), QStringLiteral("登録する商品Noをクリックしてから下さい"),
                      PromptIcon::Exclamation, PromptButtons::Ok);
        return;
    }
    // The flag is set before registering, so a registration the catalogue refuses still counts as
    // a change.
    setCatalogueChanged(true);
    RegisteredProduct product;
    product.slot = slot;
    product.name = productFieldEdits[0]->text();
    product.unitPrice = productFieldEdits[1]->text();
    product.remarks = productFieldEdits[3]->text();
    product.reducedRate = reducedRateBox->isChecked();
    const RegisterResult result = m_catalogue.registerProduct(product);
    if (!result.ok) {
        prompts().ask(QStringLiteral("登録"), result.message, PromptIcon::Exclamation, PromptButtons::Ok);
        return;
    }
    // Name and remarks are shown as the catalogue stored them, which can differ from what was
    // typed. The price field is left as typed.
    productFieldEdits[0]->setText(result.stored.name);
    productFieldEdits[3]->setText(result.stored.remarks);
    updateEntry(slot);
    // On the last row the fields stay put. Otherwise moving the current row triggers ShowProduct
    // for the next slot, and the focus goes to its name.
    if (slot + 1 >= slotList->count())
        return;
    slotList->setCurrentRow(slot + 1);
    productFieldEdits[0]->setFocus(Qt::OtherFocusReason);
}

void CatalogueFrame::CheckCatalogueAsked()
{
    if (prompts().ask(AppTitle(), QStringLiteral("登録商品リストを検査しますか？"), PromptIcon::Exclamation,
                      PromptButtons::YesNo)
        != PromptAnswer::Yes)
        return;
    // The catalogue is read again before checking and the list is refreshed after, so the list
    // shows what the check left.
    m_catalogue.reload();
    m_catalogue.check();
    refreshList();
    prompts().ask(AppTitle(), QStringLiteral("検査が完了しました"), PromptIcon::Information, PromptButtons::Ok);
}

bool CatalogueFrame::catalogueChanged() const
{
    return m_catalogueChanged;
}

void CatalogueFrame::setCatalogueChanged(bool changed)
{
    m_catalogueChanged = changed;
}

int CatalogueFrame::topVisibleEntry() const
{
    // The row under point (1, 1) of the list is the first one visible. An empty list gives no
    // valid index and so 0.
    const QModelIndex top = slotList->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

bool CatalogueFrame::eventFilter(QObject *watched, QEvent *event)
{
    // F5 is taken only on slotList and is not passed on.
    if (watched == slotList && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
        CheckCatalogueAsked();
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        // Every field selects its whole text once the click that brought the focus has placed the caret.
        for (QLineEdit *edit : productFieldEdits) {
            if (watched == edit)
                QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        }
    }
    return QWidget::eventFilter(watched, event);
}
