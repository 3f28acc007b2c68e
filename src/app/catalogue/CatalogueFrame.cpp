#include "app/catalogue/CatalogueFrame.h"

#include "app/Cp932Guard.h"
#include "app/FormFonts.h"
#include "app/ScreenUnits.h"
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

const char *const TagProperty = "tag";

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

void CsvDropButton::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data && data->hasUrls() && !data->urls().isEmpty() && data->urls().constFirst().isLocalFile())
        event->acceptProposedAction();
}

void CsvDropButton::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data || !data->hasUrls() || data->urls().isEmpty() || !data->urls().constFirst().isLocalFile())
        return;
    event->acceptProposedAction();
    emit fileDropped(data->urls().constFirst().toLocalFile());
}

CatalogueFrame::CatalogueFrame(ProductCatalogue &catalogue, QWidget *parent)
    : QWidget(parent), m_catalogue(catalogue)
{
    setObjectName(QStringLiteral("CatalogueFrame"));
    LabelHeader = new QLabel(QStringLiteral("No　商品名"), this);
    PlaceMm(LabelHeader, 0.5, 0.5, 22.0, 4.5);
    Command2 = new QPushButton(QStringLiteral("印刷"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    PlaceMm(Command2, 24.0, 0.0, 10.5, 5.0);
    Command3 = new CsvDropButton(QStringLiteral("CSV"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setToolTip(QStringLiteral("クリックで出力、CSVファイルをドロップでインポート"));
    PlaceMm(Command3, 35.5, 0.0, 10.5, 5.0);

    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setFont(FormFont(FormPGothic(), 12));
    File1->setUniformItemSizes(true);
    File1->setSelectionMode(QAbstractItemView::SingleSelection);
    PlaceMm(File1, 0.0, 5.5, 46.0, 51.5);

    const double x = 48.0;
    const double fx = 60.0;
    caption(QStringLiteral("商品No"), this, x, 5.5);
    caption(QStringLiteral("商品名"), this, x, 12.0);
    caption(QStringLiteral("単　価"), this, x, 18.5);
    caption(QStringLiteral("備　考"), this, x, 25.0);
    for (std::size_t i = 0; i < TextTouroku.size(); ++i) {
        TextTouroku[i] = new QLineEdit(this);
        TextTouroku[i]->setObjectName(QStringLiteral("TextTouroku_%1").arg(i));
        TextTouroku[i]->installEventFilter(this);
    }
    TextTouroku[2]->setReadOnly(true);
    TextTouroku[2]->setMaxLength(3);
    PlaceMm(TextTouroku[2], fx, 5.5, 12.0, 5.5);
    PlaceMm(TextTouroku[0], fx, 12.0, 27.0, 5.5);
    PlaceMm(TextTouroku[1], fx, 18.5, 18.0, 5.5);
    PlaceMm(TextTouroku[3], fx, 25.0, 27.0, 5.5);
    GuardCp932(TextTouroku[0]);
    GuardCp932(TextTouroku[1]);
    GuardCp932(TextTouroku[3]);

    CheckTourokuZei = new QCheckBox(QStringLiteral("軽減税率適用"), this);
    CheckTourokuZei->setObjectName(QStringLiteral("CheckTourokuZei"));
    PlaceMm(CheckTourokuZei, fx, 31.5, 27.0, 5.0);
    Command1 = new QPushButton(QStringLiteral("登　　録"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    PlaceMm(Command1, fx, 37.5, 27.0, 6.5);

    LabelInstruction = new QLabel(
        QStringLiteral("※上のリストをクリックして品名、単価を入力後に下の登録ボタンをクリックして下さい"), this);
    LabelInstruction->setWordWrap(true);
    LabelInstruction->setStyleSheet(QStringLiteral("color: blue;"));
    LabelInstruction->setFont(FormFont(FormPGothic(), 8));
    LabelInstruction->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceMm(LabelInstruction, x, 45.0, 39.0, 12.0);

    File1->installEventFilter(this);
    connect(File1, &QListWidget::currentRowChanged, this, [this] { ShowProduct(); });
    connect(Command1, &QPushButton::clicked, this, [this] { RegisterProduct(); });
    connect(Command2, &QPushButton::clicked, this, &CatalogueFrame::printRequested);
    connect(Command3, &QPushButton::clicked, this, &CatalogueFrame::exportRequested);
    connect(Command3, &CsvDropButton::fileDropped, this, &CatalogueFrame::fileDropped);
}

void CatalogueFrame::refreshList()
{
    const QStringList texts = m_catalogue.entryTexts();
    const QSignalBlocker blocker(File1);
    if (File1->count() != texts.size()) {
        const int row = File1->currentRow();
        File1->clear();
        File1->addItems(texts);
        File1->setCurrentRow(row);
        return;
    }
    for (int i = 0; i < texts.size(); ++i) {
        QListWidgetItem *item = File1->item(i);
        if (item->text() != texts.at(i))
            item->setText(texts.at(i));
    }
}

void CatalogueFrame::updateEntry(int slot)
{
    if (QListWidgetItem *item = File1->item(slot))
        item->setText(m_catalogue.entryText(slot));
}

void CatalogueFrame::ShowProduct()
{
    const int slot = File1->currentRow();
    if (slot < 0)
        return;
    const std::optional<RegisteredProduct> product = m_catalogue.product(slot);
    if (!product) {
        prompts().notify(m_catalogue.entryText(slot) + QStringLiteral(" を読み込めませんでした"),
                         PromptIcon::Exclamation);
        return;
    }
    CheckTourokuZei->setChecked(product->reducedRate);
    TextTouroku[0]->setText(product->name);
    TextTouroku[1]->setText(product->unitPrice);
    TextTouroku[2]->setText(SlotKey(slot));
    TextTouroku[3]->setText(product->remarks);
}

void CatalogueFrame::RegisterProduct()
{
    const int slot = File1->currentRow();
    if (slot < 0 || !File1->currentItem() || !File1->currentItem()->isSelected()) {
        prompts().ask(QStringLiteral("登録"), QStringLiteral("登録する商品Noをクリックしてから下さい"),
                      PromptIcon::Exclamation, PromptButtons::Ok);
        return;
    }
    setCatalogueChanged(true);
    RegisteredProduct product;
    product.slot = slot;
    product.name = TextTouroku[0]->text();
    product.unitPrice = TextTouroku[1]->text();
    product.remarks = TextTouroku[3]->text();
    product.reducedRate = CheckTourokuZei->isChecked();
    const RegisterResult result = m_catalogue.registerProduct(product);
    if (!result.ok) {
        prompts().ask(QStringLiteral("登録"), result.message, PromptIcon::Exclamation, PromptButtons::Ok);
        return;
    }
    TextTouroku[0]->setText(result.stored.name);
    TextTouroku[3]->setText(result.stored.remarks);
    updateEntry(slot);
    if (slot + 1 >= File1->count())
        return;
    File1->setCurrentRow(slot + 1);
    TextTouroku[0]->setFocus(Qt::OtherFocusReason);
}

void CatalogueFrame::CheckCatalogueAsked()
{
    if (prompts().ask(AppTitle(), QStringLiteral("登録商品リストを検査しますか？"), PromptIcon::Exclamation,
                      PromptButtons::YesNo)
        != PromptAnswer::Yes)
        return;
    m_catalogue.reload();
    m_catalogue.check();
    refreshList();
    prompts().ask(AppTitle(), QStringLiteral("検査が完了しました"), PromptIcon::Information, PromptButtons::Ok);
}

bool CatalogueFrame::catalogueChanged() const
{
    return Command1->property(TagProperty).toString() == QStringLiteral("1");
}

void CatalogueFrame::setCatalogueChanged(bool changed)
{
    Command1->setProperty(TagProperty, changed ? QStringLiteral("1") : QString());
}

int CatalogueFrame::topVisibleEntry() const
{
    const QModelIndex top = File1->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

bool CatalogueFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == File1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
        CheckCatalogueAsked();
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        // Every field selects its whole text once the click that brought the focus has placed the caret.
        for (QLineEdit *edit : TextTouroku) {
            if (watched == edit)
                QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        }
    }
    return QWidget::eventFilter(watched, event);
}
