/*
 * Keeps typed text within what FirstUnencodable accepts. Line edits and editable combo boxes get a
 * validator that answers Invalid for an unencodable character. A plain-text box instead rolls back
 * to its last acceptable text. In both cases the refused character is named in a notice that
 * prompts() shows on a zero-time timer, after the current event.
 */
#include "app/slip/Cp932Guard.h"

#include "core/Prompt.h"
#include "storage/Cp932.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>

#include <memory>

Cp932Validator::Cp932Validator(QObject *parent)
    : QValidator(parent)
{
}

QValidator::State Cp932Validator::validate(QString &input, int &pos) const
{
    const QString bad = FirstUnencodable(input);
    if (bad.isEmpty()) {
        // A user-defined character (外字) just typed is kept, but it prints as "〓": said at once.
        if (pos > 0 && pos <= input.size() && IsUserDefinedCharacter(input.at(pos - 1))) {
            const QString character = input.at(pos - 1);
            // Deferred like NotifyUnencodable, so the prompt opens only after the keystroke has
            // been handled.
            QTimer::singleShot(0, [character] {
                prompts().notify(QStringLiteral("「%1」は外字（利用者定義文字）です。印刷すると「〓」になります。").arg(character),
                                 PromptIcon::Information);
            });
        }
        return Acceptable;
    }
    NotifyUnencodable(bad);
    return Invalid;
}

QString UnencodableNotice(const QString &character)
{
    return QStringLiteral("「%1」は使用できない文字です").arg(character);
}

void NotifyUnencodable(const QString &character)
{
    // Shown after the event that brought the character, never from inside the field's own handling.
    QTimer::singleShot(0, [character] { prompts().notify(UnencodableNotice(character), PromptIcon::Exclamation); });
}

void GuardCp932(QLineEdit *edit)
{
    edit->setValidator(new Cp932Validator(edit));
}

void GuardCp932(QComboBox *combo)
{
    // A non-editable combo box takes no typing, so it is left without a validator.
    if (combo->isEditable())
        combo->setValidator(new Cp932Validator(combo));
}

void GuardCp932(QPlainTextEdit *edit)
{
    // Shared by every copy of the lambda. It starts as the box's text at the time of this call, so
    // that text is the first fallback.
    auto lastGood = std::make_shared<QString>(edit->toPlainText());
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, lastGood] {
        const QString text = edit->toPlainText();
        const QString bad = FirstUnencodable(text);
        if (bad.isEmpty()) {
            *lastGood = text;
            return;
        }
        // The caret moves back by as many characters as the refused change added. Example: caret
        // 12 after 3 characters are pasted into a 20-character text (now 23) gives 12 − 3 = 9. The
        // result is clamped at 0.
        const int position = std::max(0, edit->textCursor().position() - static_cast<int>(text.size() - lastGood->size()));
        edit->setPlainText(*lastGood);
        QTextCursor cursor = edit->textCursor();
        // Clamped to the restored text's length, so the caret position is always inside the text.
        cursor.setPosition(std::min(position, static_cast<int>(lastGood->size())));
        edit->setTextCursor(cursor);
        NotifyUnencodable(bad);
    });
}
