/*
 * Shows the address book as a filtered, sorted list and routes every change through commit, which
 * writes to the book and asks how to go on when the file changed since it was read. reload reads
 * the book and refreshes the list and the group panel. refreshList rebuilds the rows from the
 * search text and keeps the selection through the record id stored in each item's UserRole data.
 * Hand-overs to the slip program go through files in the companion exchange folder. A key message
 * from the slip program schedules takeSlipCustomer, which opens the editor on the received
 * customer.
 */
#include "companions/addressbook/AddressBookWindow.h"

#include "addressbook/AddressCsv.h"
#include "addressbook/CompanionFiles.h"
#include "addressbook/SlipCustomers.h"
#include "companions/CompanionSupport.h"
#include "companions/addressbook/AddressEditDialog.h"
#include "companions/addressbook/GroupPanel.h"
#include "core/Prompt.h"
#include "exchange/ExchangeFile.h"
#include "platform/KeyMessage.h"
#include "storage/DataPaths.h"
#include "storage/FileErrors.h"
#include "storage/TextFile.h"

#include <QDate>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The order matches the header labels set in the constructor.
enum Column { NameColumn, HonorificColumn, ReadingColumn, CodeColumn, AddressColumn, PhoneColumn, MemoColumn };

// Every notice of this window carries the address book's title and goes through the shared
// prompts() service.
PromptAnswer say(const QString &text, PromptIcon icon = PromptIcon::Information,
                 PromptButtons buttons = PromptButtons::Ok)
{
    return prompts().ask(AddressBookNoticeTitle(), text, icon, buttons);
}

} // namespace

QString AddressBookNoticeTitle()
{
    return QStringLiteral("住所録");
}

// m_server stays null until listen() is called.
AddressBookWindow::AddressBookWindow(const QString &dataRoot, QWidget *parent)
    : QMainWindow(parent), m_dataRoot(dataRoot), m_book(AddressBookPath(dataRoot)), m_server(nullptr)
{
    setWindowTitle(AddressBookTitle());
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("検索"), central));
    m_search = new QLineEdit(central);
    m_search->setObjectName(QStringLiteral("searchEdit"));
    m_search->setPlaceholderText(QStringLiteral("名前・よみがな・電話番号・郵便番号の一部"));
    m_search->setClearButtonEnabled(true);
    searchRow->addWidget(m_search, 1);
    m_count = new QLabel(central);
    searchRow->addWidget(m_count);
    layout->addLayout(searchRow);

    auto *splitter = new QSplitter(Qt::Horizontal, central);
    m_list = new QTreeWidget(splitter);
    m_list->setObjectName(QStringLiteral("addressList"));
    m_list->setRootIsDecorated(false);
    m_list->setAlternatingRowColors(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHeaderLabels({QStringLiteral("名前"), QStringLiteral("敬称"), QStringLiteral("よみがな"),
                             QStringLiteral("郵便番号"), QStringLiteral("住所"), QStringLiteral("電話番号"),
                             QStringLiteral("メモ")});
    m_list->header()->resizeSection(NameColumn, 170);
    m_list->header()->resizeSection(HonorificColumn, 44);
    m_list->header()->resizeSection(ReadingColumn, 110);
    m_list->header()->resizeSection(CodeColumn, 76);
    m_list->header()->resizeSection(AddressColumn, 260);
    m_list->header()->resizeSection(PhoneColumn, 110);
    m_groups = new GroupPanel(dataRoot, this, splitter);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    auto *bar = new QWidget(central);
    buildButtons(bar);
    layout->addWidget(bar);
    setCentralWidget(central);

    // Each keystroke in the search box rebuilds the list.
    connect(m_search, &QLineEdit::textChanged, this, &AddressBookWindow::refreshList);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &AddressBookWindow::handSelectedToSlip);
    resize(1180, 640);
    // reload comes last, once m_search, m_list, m_count and m_groups exist, because refreshList
    // and the group refresh use them.
    reload();
}

AddressBookWindow::~AddressBookWindow() = default;

void AddressBookWindow::buildButtons(QWidget *bar)
{
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // Creates a named button in the bar, connects its click to slot on this window, and returns it
    // so a caller can add a tooltip.
    auto button = [&](const QString &text, const QString &name, auto slot) {
        auto *b = new QPushButton(text, bar);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
        return b;
    };
    button(QStringLiteral("伝票へ"), QStringLiteral("toSlipButton"), &AddressBookWindow::handSelectedToSlip)
        ->setToolTip(QStringLiteral("選んだ住所を伝票の納品先に入れます"));
    button(QStringLiteral("新規登録"), QStringLiteral("addButton"), &AddressBookWindow::addAddress);
    button(QStringLiteral("修正"), QStringLiteral("editButton"), &AddressBookWindow::editSelected);
    button(QStringLiteral("削除"), QStringLiteral("deleteButton"), &AddressBookWindow::deleteSelected);
    row->addSpacing(16);
    auto *importButton = new QPushButton(QStringLiteral("取込"), bar);
    importButton->setObjectName(QStringLiteral("importButton"));
    auto *importMenu = new QMenu(importButton);
    importMenu->addAction(QStringLiteral("保存した伝票の納品先から…"), this, &AddressBookWindow::importFromSlips);
    // Slots that take arguments are reached through lambdas that pass an empty path, which makes
    // them show a file dialog.
    importMenu->addAction(QStringLiteral("CSVファイルから…"), this, [this] { importCsv(); });
    importButton->setMenu(importMenu);
    row->addWidget(importButton);
    auto *exportButton = new QPushButton(QStringLiteral("CSV書出"), bar);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    auto *exportMenu = new QMenu(exportButton);
    exportMenu->addAction(QStringLiteral("Shift_JIS（CP932）で…"), this, [this] { exportCsv(QString(), false); });
    exportMenu->addAction(QStringLiteral("UTF-8で…"), this, [this] { exportCsv(QString(), true); });
    exportButton->setMenu(exportMenu);
    row->addWidget(exportButton);
    row->addStretch(1);
    button(QStringLiteral("終了"), QStringLiteral("closeButton"), &QWidget::close);
}

bool AddressBookWindow::listen()
{
    // The server is created on the first call; later calls listen again on the same object.
    if (!m_server) {
        m_server = new KeyMessageServer(this);
        connect(m_server, &KeyMessageServer::keyMessage, this, &AddressBookWindow::keyMessage);
    }
    return m_server->listen(AddressBookTitle());
}

int AddressBookWindow::importButtonMenuCount() const
{
    const auto *button = findChild<QPushButton *>(QStringLiteral("importButton"));
    return button && button->menu() ? static_cast<int>(button->menu()->actions().size()) : 0;
}

void AddressBookWindow::keyMessage(const QString &text)
{
    // Any other message text is ignored.
    if (text != AddressHandOverKey()) return;
    // The sender gets its answer first; the window then opens the registration.
    QTimer::singleShot(0, this, &AddressBookWindow::takeSlipCustomer);
}

void AddressBookWindow::reload()
{
    QString error;
    // Even after a load error the list and the groups are refreshed, with whatever the book holds.
    if (!m_book.load(&error)) {
        say(error, PromptIcon::Critical);
    } else if (!m_book.problems().isEmpty()) {
        say(QStringLiteral("住所録の次の件は壊れているため、読み込めませんでした。ほかの住所は使えます。\n"
                           "次に保存するとき、元のファイルは別名で残します。\n\n") +
                m_book.problems().join(u'\n'),
            PromptIcon::Exclamation);
    }
    refreshList();
    m_groups->refresh();
}

void AddressBookWindow::refreshList()
{
    // The selection is remembered by id because clear() destroys the items.
    const QString keep = selected() ? selected()->id : QString();
    QList<AddressRecord> records;
    for (const AddressRecord &r : m_book.records()) {
        if (AddressMatches(r, m_search->text())) records << r;
    }
    std::sort(records.begin(), records.end(), AddressLessThan);
    m_list->clear();
    QList<QTreeWidgetItem *> items;
    for (const AddressRecord &r : records) {
        auto *item = new QTreeWidgetItem;
        item->setText(NameColumn, r.name);
        item->setText(HonorificColumn, r.honorific);
        item->setText(ReadingColumn, r.reading);
        item->setText(CodeColumn, r.postalCode);
        item->setText(AddressColumn, r.address1 + (r.address2.isEmpty() ? QString() : u' ' + r.address2));
        item->setText(PhoneColumn, r.phone);
        item->setText(MemoColumn, r.memo);
        // The id is the only link from a row back to its record; selected() and deleteSelected
        // look records up by it.
        item->setData(0, Qt::UserRole, r.id);
        items << item;
    }
    m_list->addTopLevelItems(items);
    // Shows matches over total, e.g. "12 / 340件".
    m_count->setText(QString::number(records.size()) + QStringLiteral(" / ") +
                     QString::number(m_book.records().size()) + QStringLiteral("件"));
    if (!keep.isEmpty()) selectById(keep);
    // When the kept record was filtered out, or nothing was selected, the first row becomes
    // current.
    if (!m_list->currentItem() && m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

const AddressRecord *AddressBookWindow::selected() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    // Null when no row is current or its id is no longer in the book.
    return item ? m_book.find(item->data(0, Qt::UserRole).toString()) : nullptr;
}

void AddressBookWindow::selectById(const QString &id)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toString() == id) {
            m_list->setCurrentItem(item);
            m_list->scrollToItem(item);
            return;
        }
    }
}

bool AddressBookWindow::commit(const AddressEdit &edit)
{
    QString error;
    // Reset first, so a cancel from an earlier commit does not end openEditor's loop.
    m_saveCancelled = false;
    // The first try stops on a concurrent change instead of saving, so the user can choose between
    // merging and overwriting.
    AddressBook::Outcome outcome = m_book.commit(edit, AddressBook::WhenChanged::Stop, &error);
    if (outcome == AddressBook::Outcome::ChangedMeanwhile) {
        const PromptAnswer answer = say(
            QStringLiteral("住所録は、読み込んだ後に別の画面かパソコンで変更されています。\n\n"
                           "はい: 変更後の住所録に今回の変更を加えて保存します（どちらの変更も残ります）\n"
                           "いいえ: 今回の内容で上書きします（別の変更は失われます）\n"
                           "キャンセル: 保存しません"),
            PromptIcon::Question, PromptButtons::YesNoCancel);
        if (answer == PromptAnswer::Cancel) {
            m_saveCancelled = true;
            // On cancel the book is read again, so the list shows the other change.
            reload();
            return false;
        }
        // Yes retries with Merge, No with Overwrite; the outcome of this second try is checked
        // like the first.
        outcome = m_book.commit(edit,
                                answer == PromptAnswer::Yes ? AddressBook::WhenChanged::Merge
                                                            : AddressBook::WhenChanged::Overwrite,
                                &error);
    }
    if (outcome != AddressBook::Outcome::Saved) {
        say(error, PromptIcon::Exclamation);
        return false;
    }
    // When a damaged book was set aside while saving, the user is told the name of that copy.
    if (!m_book.damagedCopy().isEmpty())
        say(QStringLiteral("壊れていた元の住所録は次の名前で残しました。\n") + m_book.damagedCopy());
    refreshList();
    return true;
}

void AddressBookWindow::openEditor(const AddressRecord &record, const QString &title)
{
    AddressEditDialog dialog(record, title, this);
    // After a failed save the same dialog is shown again, so the user's input is still there.
    while (dialog.exec() == QDialog::Accepted) {
        const AddressRecord r = dialog.record();
        const bool isNew = r.id.isEmpty();
        AddressEdit edit{isNew ? AddressEdit::Kind::Add : AddressEdit::Kind::Update, {r}};
        if (commit(edit)) {
            // A new entry is the last one written.
            selectById(isNew ? m_book.records().constLast().id : r.id);
            return;
        }
        // Not saved: the dialog stays open to correct or try again, unless the user chose not to save.
        if (m_saveCancelled) return;
    }
}

void AddressBookWindow::addAddress()
{
    openEditor(AddressRecord(), QStringLiteral("住所の新規登録"));
}

void AddressBookWindow::editSelected()
{
    const AddressRecord *r = selected();
    if (!r) {
        say(QStringLiteral("修正する住所を選んでください。"));
        return;
    }
    openEditor(*r, QStringLiteral("住所の修正"));
}

void AddressBookWindow::deleteSelected()
{
    QList<AddressRecord> chosen;
    for (QTreeWidgetItem *item : m_list->selectedItems()) {
        if (const AddressRecord *r = m_book.find(item->data(0, Qt::UserRole).toString())) chosen << *r;
    }
    if (chosen.isEmpty()) {
        say(QStringLiteral("削除する住所を選んでください。"));
        return;
    }
    // One record is named in brackets, several are counted: "「name」" or "3件の住所".
    const QString what = chosen.size() == 1
                             ? QString(u'「' + chosen.first().name + QStringLiteral("」"))
                             : QString(QString::number(chosen.size()) + QStringLiteral("件の住所"));
    // The default button is No; any answer but Yes leaves the book untouched.
    if (say(what + QStringLiteral("を削除しますか？"), PromptIcon::Question, PromptButtons::YesNoDefaultNo) !=
        PromptAnswer::Yes)
        return;
    commit({AddressEdit::Kind::Remove, chosen});
}

void AddressBookWindow::handSelectedToSlip()
{
    const AddressRecord *r = selected();
    if (!r) {
        say(QStringLiteral("伝票に入れる住所を選んでください。"));
        return;
    }
    QString error;
    const QString path = ExchangeFilePath(CompanionExchangeFolder(), ExchangeFiles::TransferHandOver());
    // Three steps run in order and stop at the first failure: the version marker, the hand-over
    // file with the record, then the message to the slip program. The failing step's error is
    // shown.
    if (!WriteAddressVersionMarker(&error) || !WriteExchangeFile(path, AddressHandOverLines(*r, 0, QString()), &error) ||
        !HandOverToSlipProgram(&error))
        say(error, PromptIcon::Exclamation);
}

void AddressBookWindow::takeSlipCustomer()
{
    QString problem;
    AddressRecord r = ReadSlipHandOver(ExchangeFilePath(CompanionExchangeFolder(), ExchangeFiles::AddressBookSend()), &problem);
    // The window comes to the front because the request came from another program.
    showNormal();
    raise();
    activateWindow();
    // The problem is shown only when neither a name nor a first address line came through;
    // otherwise the editor opens despite it.
    if (!problem.isEmpty() && r.name.isEmpty() && r.address1.isEmpty()) {
        say(problem, PromptIcon::Exclamation);
        return;
    }
    // A customer who is already in the book is changed rather than registered twice.
    for (const AddressRecord &known : m_book.records()) {
        // Name and first address line are compared after trimming, and the first match wins. Only
        // the postal code, second address line and phone are taken from the slip.
        if (known.name.trimmed() == r.name.trimmed() && known.address1.trimmed() == r.address1.trimmed()) {
            AddressRecord updated = known;
            updated.postalCode = r.postalCode;
            updated.address2 = r.address2;
            updated.phone = r.phone;
            // The search is cleared so the matched record is listed and can be selected.
            m_search->clear();
            selectById(known.id);
            openEditor(updated, QStringLiteral("伝票の納品先で住所を修正"));
            return;
        }
    }
    openEditor(r, QStringLiteral("伝票の納品先を登録"));
}

void AddressBookWindow::importFromSlips()
{
    QStringList problems;
    // The current records are passed so that only customers missing from the book come back.
    const QList<AddressRecord> found = CustomersFromSlips(DataRoot() + SlipFolderName(), m_book.records(), &problems);
    if (found.isEmpty()) {
        say(QStringLiteral("保存した伝票に、住所録にない納品先はありませんでした。"));
        return;
    }
    QStringList preview;
    // At most 30 entries are listed and the rest are counted: 45 found shows 30 lines and "ほか15件".
    for (const AddressRecord &r : found.mid(0, 30))
        preview << r.name + QStringLiteral("　") + r.address1;
    if (found.size() > 30) preview << QStringLiteral("ほか") + QString::number(found.size() - 30) + QStringLiteral("件");
    QString text = QString::number(found.size()) + QStringLiteral("件の納品先を住所録に追加しますか？\n\n") +
                   preview.join(u'\n');
    if (!problems.isEmpty())
        text += QStringLiteral("\n\n読めなかった伝票: ") + QString::number(problems.size()) + QStringLiteral("件");
    if (say(text, PromptIcon::Question, PromptButtons::YesNo) != PromptAnswer::Yes) return;
    if (commit({AddressEdit::Kind::Add, found}))
        say(QString::number(found.size()) + QStringLiteral("件を住所録に追加しました。"));
}

void AddressBookWindow::importCsv(const QString &given)
{
    const QString path = given.isEmpty()
                             ? QFileDialog::getOpenFileName(this, QStringLiteral("取り込むCSVファイル"), DesktopFolder(),
                                                            QStringLiteral("CSVファイル (*.csv *.txt);;すべて (*)"))
                             : given;
    if (path.isEmpty()) return;
    const AddressCsvImport import = ReadAddressCsvFile(path, m_book.records());
    // Nothing is committed when the CSV gave no rows. A failed commit ends here with commit's own
    // message. Otherwise the summary is shown, as a warning when nothing was taken.
    if (!import.taken.isEmpty() && !commit({AddressEdit::Kind::Add, import.taken})) return;
    say(AddressImportSummary(import), import.taken.isEmpty() ? PromptIcon::Exclamation : PromptIcon::Information);
}

void AddressBookWindow::exportCsv(const QString &given, bool utf8)
{
    // The suggested file sits on the desktop and carries today's date as yyMMdd.
    const QString suggested = DesktopFolder() + QStringLiteral("/住所録_") +
                              QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".csv");
    const QString path = given.isEmpty() ? QFileDialog::getSaveFileName(this, QStringLiteral("CSVファイルに書き出す"),
                                                                        suggested, QStringLiteral("CSVファイル (*.csv)"))
                                         : given;
    if (path.isEmpty()) return;
    QList<AddressRecord> records = m_book.records();
    // Sorted like the list, but all records are written whatever the search text.
    std::sort(records.begin(), records.end(), AddressLessThan);
    QString why;
    // On failure why holds the cause, which FileErrorReason turns into the text shown.
    if (!WriteFileSafely(path, ExportAddressCsv(records, utf8), &why)) {
        say(path + QStringLiteral(" を書き込めません。") + FileErrorReason(why), PromptIcon::Exclamation);
        return;
    }
    say(QString::number(records.size()) + QStringLiteral("件を書き出しました。\n") + path);
}
