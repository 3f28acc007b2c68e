/*
 * Rewrites an amount field's text through NumericFieldText after every edit the user makes.
 */
#include "app/slip/AmountTyping.h"

#include "core/SlipText.h"

#include <QLineEdit>

void TypeAsAmount(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        bool commaRemoved = false;
        const QString cleaned = NumericFieldText(text, &commaRemoved);
        // An unchanged text is left alone, so the caret stays where the typing put it.
        if (cleaned == text)
            return;
        // setText does not emit textEdited, so this rewrite does not come back here.
        edit->setText(cleaned);
        if (commaRemoved)
            edit->end(false);
    });
}
