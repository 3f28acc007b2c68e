/*
 * Searches the shared postal-code table as the user types and hands the chosen code and address
 * back. SplitPostalSearchArgument() splits the start argument into the caption of the window to
 * answer and an initial code. search() refills the result tree from the table. choose() works one
 * of two ways: with no caption it copies the current result to the clipboard; with a caption it
 * writes the exchange file and sends a key message to the captioned window. Both the choose
 * button's label and choose()'s behaviour depend on whether m_answerTitle is empty.
 */
#include "companions/postalsearch/PostalSearchWindow.h"

#include "addressbook/AddressRecord.h"
#include "addressbook/CompanionFiles.h"
#include "companions/CompanionSupport.h"
#include "core/Prompt.h"
#include "exchange/ExchangeFile.h"
#include "platform/KeyMessage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// At most this many results are shown. search() asks the table for one more, to tell whether the
// list was cut.
constexpr int ResultLimit = 500;

} // namespace

QString PostalSearchTitle()
{
    return QStringLiteral("郵便番号検索");
}

void SplitPostalSearchArgument(const QString &argument, QString *title, QString *code)
{
    // For example, "Slip>>> 1000001" gives the title "Slip" and the code "1000001". Without ">>>",
    // the whole argument is the title (untrimmed) and the code is empty.
    const qsizetype at = argument.indexOf(QStringLiteral(">>>"));
    *title = at < 0 ? argument : argument.left(at);
    *code = at < 0 ? QString() : argument.mid(at + 3).trimmed();
}

PostalSearchWindow::PostalSearchWindow(const QString &argument, QWidget *parent) : QWidget(parent)
{
    QString code;
    // The code from the argument prefills the search box. The box is filled before textChanged is
    // connected, so the explicit search() at the end runs the first search.
    SplitPostalSearchArgument(argument, &m_answerTitle, &code);
    setWindowTitle(PostalSearchTitle());
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("郵便番号または住所"), this));
    m_search = new QLineEdit(code, this);
    m_search->setObjectName(QStringLiteral("postalSearchEdit"));
    m_search->setPlaceholderText(QStringLiteral("例: 100-0001、千代田区千代田"));
    m_search->setClearButtonEnabled(true);
    row->addWidget(m_search, 1);
    layout->addLayout(row);
    m_results = new QTreeWidget(this);
    m_results->setObjectName(QStringLiteral("postalResults"));
    m_results->setRootIsDecorated(false);
    m_results->setHeaderLabels({QStringLiteral("郵便番号"), QStringLiteral("住所")});
    m_results->header()->resizeSection(0, 90);
    layout->addWidget(m_results, 1);
    auto *buttons = new QHBoxLayout;
    m_status = new QLabel(this);
    buttons->addWidget(m_status, 1);
    // This is the default button, so Enter chooses. Its label shows whether choosing copies to the
    // clipboard or answers a caller.
    m_choose = new QPushButton(m_answerTitle.isEmpty() ? QStringLiteral("コピー") : QStringLiteral("決定"), this);
    m_choose->setObjectName(QStringLiteral("chooseButton"));
    m_choose->setDefault(true);
    buttons->addWidget(m_choose);
    auto *close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(m_search, &QLineEdit::textChanged, this, &PostalSearchWindow::search);
    // Enter in the search box, and a double click or Enter on a result, all choose the current
    // result.
    connect(m_search, &QLineEdit::returnPressed, this, &PostalSearchWindow::choose);
    connect(m_results, &QTreeWidget::itemActivated, this, &PostalSearchWindow::choose);
    connect(m_choose, &QPushButton::clicked, this, &PostalSearchWindow::choose);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    resize(560, 420);
    search();
}

void PostalSearchWindow::search()
{
    QString error;
    // An empty table means it could not be loaded. The status then shows the loader's error and no
    // search runs.
    const PostalCodeTable &table = SharedPostalCodes(&error);
    m_results->clear();
    if (table.isEmpty()) {
        m_status->setText(error);
        return;
    }
    const QString text = m_search->text().trimmed();
    if (text.isEmpty()) {
        m_status->setText(QStringLiteral("郵便番号（一部でも可）か住所の一部を入力してください"));
        return;
    }
    // Example: a query matching 600 entries returns 501, shows the first 500 and reports that
    // there are 500 or more. A query matching 12 shows all 12 and reports the count.
    const QList<PostalEntry> found = table.search(text, ResultLimit + 1);
    QList<QTreeWidgetItem *> items;
    for (const PostalEntry &e : found.mid(0, ResultLimit)) {
        auto *item = new QTreeWidgetItem({FormatPostalCode(e.code), e.address()});
        items << item;
    }
    m_results->addTopLevelItems(items);
    // The first result becomes current, so Enter right after typing chooses it.
    if (!items.isEmpty()) m_results->setCurrentItem(items.first());
    m_status->setText(found.isEmpty()              ? QStringLiteral("見つかりませんでした")
                      : found.size() > ResultLimit ? QStringLiteral("%1件以上（絞り込んでください）").arg(ResultLimit)
                                                   : QStringLiteral("%1件").arg(found.size()));
}

bool PostalSearchWindow::choose()
{
    // Works from the current row's displayed texts, so the code is handed over as FormatPostalCode
    // formatted it.
    const QTreeWidgetItem *item = m_results->currentItem();
    if (!item) return false;
    const QString code = item->text(0);
    const QString address = item->text(1);
    if (m_answerTitle.isEmpty()) {
        QGuiApplication::clipboard()->setText(QStringLiteral("〒") + code + u' ' + address);
        m_status->setText(QStringLiteral("コピーしました: 〒") + code + u' ' + address);
        return true;
    }
    QString error;
    const QString path = ExchangeFilePath(CompanionExchangeFolder(), ExchangeFiles::PostalCodeResult());
    // The result file is written first, because the key message only tells the caller to read it.
    // A failed write stops here with an error box.
    if (!WriteExchangeFile(path, PostalResultLines(code, address), &error)) {
        prompts().ask(PostalSearchTitle(), error, PromptIcon::Exclamation, PromptButtons::Ok);
        return false;
    }
    // The button stays disabled while the message is out, so a second click cannot send it twice.
    // The callback enables it again.
    m_choose->setEnabled(false);
    SendKeyMessageInBackground(m_answerTitle, PostalResultKey(), this, [this, path](bool answered) {
        m_choose->setEnabled(true);
        // Only when the caller answered does the window emit handedOver() and close. Otherwise it
        // stays open and names the file that holds the result.
        if (answered) {
            emit handedOver();
            close();
            return;
        }
        prompts().ask(PostalSearchTitle(),
                      u'「' + m_answerTitle + QStringLiteral("」が見つからないため、住所を渡せませんでした。\n") +
                          QStringLiteral("結果は次のファイルに書きました: ") + path,
                      PromptIcon::Exclamation, PromptButtons::Ok);
    });
    // True means the hand-over has started, not that the caller answered.
    return true;
}
