/*
 * Edits one address record in a form whose text fields pass through GuardCp932, and fills the
 * first address line from the shared postal-code table. Typing a code looks it up quietly, while
 * the 住所検索 button looks it up and replaces the address. accept checks the input before closing.
 * record() builds its result on a copy of the record passed in, so fields the form lacks, such as
 * the id, are kept.
 */
#include "companions/addressbook/AddressEditDialog.h"

#include "addressbook/PostalCodes.h"
#include "app/slip/Cp932Guard.h"
#include "companions/CompanionSupport.h"
#include "core/Prompt.h"
#include "core/SlipDocument.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString NoHonorificText()
{
    return QStringLiteral("（なし）");
}

AddressEditDialog::AddressEditDialog(const AddressRecord &record, const QString &title, QWidget *parent)
    : QDialog(parent), m_record(record)
{
    setWindowTitle(title);
    auto *form = new QFormLayout;
    // Each line edit is built the same way: initial text, minimum width, then GuardCp932.
    auto line = [this](const QString &text, int width) {
        auto *edit = new QLineEdit(text, this);
        edit->setMinimumWidth(width);
        GuardCp932(edit);
        return edit;
    };
    m_postalCode = line(record.postalCode, 110);
    m_postalCode->setMaximumWidth(140);
    auto *lookup = new QPushButton(QStringLiteral("住所検索"), this);
    lookup->setObjectName(QStringLiteral("postalLookupButton"));
    m_postalHint = new QLabel(this);
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(m_postalCode);
    codeRow->addWidget(lookup);
    codeRow->addWidget(m_postalHint, 1);
    form->addRow(QStringLiteral("郵便番号"), codeRow);
    m_address1 = line(record.address1, 380);
    form->addRow(QStringLiteral("住所1"), m_address1);
    m_address2 = line(record.address2, 380);
    form->addRow(QStringLiteral("住所2"), m_address2);
    m_name = line(record.name, 300);
    m_honorific = new QComboBox(this);
    m_honorific->setEditable(true);
    // The box is editable, so typed text is kept; the （なし） entry becomes an empty honorific in
    // record().
    m_honorific->addItems(Honorifics());
    m_honorific->addItem(NoHonorificText());
    m_honorific->setCurrentText(record.honorific.isEmpty() ? NoHonorificText() : record.honorific);
    GuardCp932(m_honorific);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(m_honorific);
    form->addRow(QStringLiteral("名前"), nameRow);
    m_reading = line(record.reading, 300);
    form->addRow(QStringLiteral("よみがな"), m_reading);
    m_phone = line(record.phone, 200);
    form->addRow(QStringLiteral("電話番号"), m_phone);
    m_memo = line(record.memo, 380);
    form->addRow(QStringLiteral("メモ"), m_memo);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("登録"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("saveButton"));
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // textEdited fires only on user input, so setText from the lookup does not start another
    // lookup.
    connect(m_postalCode, &QLineEdit::textEdited, this, &AddressEditDialog::postalCodeEdited);
    connect(lookup, &QPushButton::clicked, this, [this] { fillAddressFromCode(true); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    m_name->setFocus();
}

void AddressEditDialog::postalCodeEdited(const QString &text)
{
    // Looks up only when PostalDigits yields digits, so partial input shows no hint.
    if (!PostalDigits(text).isEmpty()) fillAddressFromCode(false);
}

void AddressEditDialog::fillAddressFromCode(bool replace)
{
    QString error;
    const PostalCodeTable &table = SharedPostalCodes(&error);
    const QString digits = PostalDigits(m_postalCode->text());
    // Reached from the button when the code gives no usable digits.
    if (digits.isEmpty()) {
        m_postalHint->setText(QStringLiteral("郵便番号を7桁で入力してください"));
        return;
    }
    // At most 50 entries are taken from the table.
    const QList<PostalEntry> found = table.lookupCode(digits, 50);
    if (found.isEmpty()) {
        // The table's load error, when there is one, is shown instead of "not found".
        m_postalHint->setText(error.isEmpty() ? QStringLiteral("該当する住所がありません") : error);
        return;
    }
    m_postalCode->setText(FormatPostalCode(digits));
    // Several towns share one code now and then: the part they have in common is filled.
    QString common = found.first().address();
    // Cuts common down to the prefix shared by all found addresses: "東京都X区A町" and "東京都X区B町" leave
    // "東京都X区".
    for (const PostalEntry &e : found) {
        const QString a = e.address();
        qsizetype n = 0;
        while (n < common.size() && n < a.size() && common.at(n) == a.at(n)) ++n;
        common.truncate(n);
    }
    m_postalHint->setText(found.size() > 1 ? QString::number(found.size()) + QStringLiteral("件の町域があります")
                                           : QString());
    // Without the button the address is filled only when it is blank or is a beginning of the
    // common part, so a longer or different address typed by the user is kept.
    if (replace || m_address1->text().trimmed().isEmpty() ||
        common.startsWith(m_address1->text()) ) {
        m_address1->setText(common);
        m_address1->setFocus();
        // end(false) puts the cursor after the text without selecting it.
        m_address1->end(false);
    }
}

AddressRecord AddressEditDialog::record() const
{
    AddressRecord r = m_record;
    // Postal code, phone and reading are trimmed; addresses, name and memo keep their spaces.
    r.postalCode = m_postalCode->text().trimmed();
    r.address1 = m_address1->text();
    r.address2 = m_address2->text();
    r.name = m_name->text();
    const QString honorific = m_honorific->currentText().trimmed();
    r.honorific = honorific == NoHonorificText() ? QString() : honorific;
    r.phone = m_phone->text().trimmed();
    r.reading = m_reading->text().trimmed();
    r.memo = m_memo->text();
    return r;
}

void AddressEditDialog::accept()
{
    const AddressRecord r = record();
    // At least the name or the first address line must hold something besides spaces; otherwise
    // the dialog stays open.
    if (r.name.trimmed().isEmpty() && r.address1.trimmed().isEmpty()) {
        prompts().ask(windowTitle(), QStringLiteral("名前か住所を入力してください。"), PromptIcon::Exclamation,
                      PromptButtons::Ok);
        m_name->setFocus();
        return;
    }
    // Any further objection comes back as text, and a non-empty text keeps the dialog open.
    const QString problem = AddressRecordProblem(r);
    if (!problem.isEmpty()) {
        prompts().ask(windowTitle(), problem, PromptIcon::Exclamation, PromptButtons::Ok);
        return;
    }
    QDialog::accept();
}
