/*
 * setUp maps a prompt's icon and button set onto a QMessageBox and relabels its buttons; ask runs
 * that box modally and maps the result back to a PromptAnswer. Every box that ask shows is listed
 * while it is open, so closeAllAsCancelled can end them all; the ClosingDown flag it sets is never
 * cleared here, so from then on ask answers Cancel without showing anything.
 */
#include "app/common/MessageBoxPrompt.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>

void MessageBoxPrompt::setUp(QMessageBox &box, const QString &title, const QString &text, PromptIcon icon,
                             PromptButtons buttons)
{
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case PromptIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case PromptIcon::Information: box.setIcon(QMessageBox::Information); break;
    case PromptIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case PromptIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case PromptIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case PromptButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case PromptButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case PromptButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case PromptButtons::YesNoDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // The safe answer is the default, so Enter does not confirm.
        box.setDefaultButton(QMessageBox::No);
        break;
    case PromptButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case PromptButtons::PrintOrBack:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // PrintOrBack reuses Yes and No, with Yes as the default; their texts are replaced further
        // down.
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
    // The texts are set here rather than left to a translation, which the desktop may not have.
    const struct
    {
        QMessageBox::StandardButton button;
        const char16_t *text;
    } texts[] = {{QMessageBox::Ok, u"OK"},
                 {QMessageBox::Cancel, u"キャンセル"},
                 {QMessageBox::Yes, u"はい"},
                 {QMessageBox::No, u"いいえ"}};
    // box.button returns null for a button not in the chosen set, so only the buttons shown are
    // relabelled.
    for (const auto &entry : texts)
        if (QAbstractButton *button = box.button(entry.button))
            button->setText(QString::fromUtf16(entry.text));
    // The completeness question of a qualified invoice: print anyway, or go back.
    if (buttons == PromptButtons::PrintOrBack) {
        box.button(QMessageBox::Yes)->setText(QStringLiteral("印刷する"));
        box.button(QMessageBox::No)->setText(QStringLiteral("戻る"));
    }
}

namespace {

bool ClosingDown = false;

QList<QPointer<QMessageBox>> &openBoxes()
{
    // A function-local static list of QPointers: an entry turns null once its box is gone.
    static QList<QPointer<QMessageBox>> boxes;
    return boxes;
}

} // namespace

void MessageBoxPrompt::closeAllAsCancelled()
{
    ClosingDown = true;
    for (const QPointer<QMessageBox> &box : openBoxes())
        if (box)
            box->done(QMessageBox::Cancel);
}

bool MessageBoxPrompt::closingDown()
{
    return ClosingDown;
}

PromptAnswer MessageBoxPrompt::ask(const QString &title, const QString &text, PromptIcon icon,
                                   PromptButtons buttons)
{
    if (ClosingDown)
        return PromptAnswer::Cancel;
    QMessageBox box(m_parent);
    setUp(box, title, text, icon, buttons);
    // The box lives on the stack, so its pointer is taken out of the list as soon as exec returns.
    openBoxes().append(&box);
    const int answer = box.exec();
    openBoxes().removeAll(&box);
    // A real answer is dropped too when closing down began while the box was open.
    if (ClosingDown)
        return PromptAnswer::Cancel; // the box was closed for the end of the program, or answered too late
    switch (answer) {
    case QMessageBox::Cancel: return PromptAnswer::Cancel;
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    // Any result other than Cancel, Yes or No, such as Ok, counts as Ok.
    default: return PromptAnswer::Ok;
    }
}
