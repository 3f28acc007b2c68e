/*
 * Turns one prompt request into a modal QMessageBox over the parent window. The prompt's icon and
 * button set are mapped onto Qt's standard ones, and their captions are forced into Japanese. The
 * button that was pressed is then mapped back to a PromptAnswer.
 */
#include "platform/MessageBoxPrompt.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <utility>

PromptAnswer MessageBoxPrompt::ask(const QString &title, const QString &text, PromptIcon icon,
                                   PromptButtons buttons)
{
    QMessageBox box(m_parent);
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
        box.setDefaultButton(QMessageBox::No);
        break;
    case PromptButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    // PrintOrBack reuses Yes and No, with Yes as the default, so Enter prints. Their generic
    // captions are replaced after the loop below.
    case PromptButtons::PrintOrBack:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
    // The buttons speak Japanese whatever translations the system has.
    const std::pair<QMessageBox::StandardButton, const char16_t *> captions[] = {
        {QMessageBox::Yes, u"はい"}, {QMessageBox::No, u"いいえ"}, {QMessageBox::Cancel, u"キャンセル"}, {QMessageBox::Ok, u"OK"}};
    // box.button() returns null for a standard button that is not in the chosen set, so only the
    // buttons shown are renamed.
    for (const auto &[which, caption] : captions) {
        if (QAbstractButton *button = box.button(which))
            button->setText(QString::fromUtf16(caption));
    }
    if (buttons == PromptButtons::PrintOrBack) {
        box.button(QMessageBox::Yes)->setText(QStringLiteral("印刷する"));
        box.button(QMessageBox::No)->setText(QStringLiteral("戻る"));
    }
    // Ok and any other result the box returns become PromptAnswer::Ok. A caller that asked for Ok
    // or OkCancel therefore sees Ok unless Cancel was chosen.
    switch (box.exec()) {
    case QMessageBox::Cancel: return PromptAnswer::Cancel;
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    default: return PromptAnswer::Ok;
    }
}
