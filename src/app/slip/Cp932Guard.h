#pragma once

#include <QValidator>

#include <array>
#include <cstddef>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// Text fields accept only what CP932 can hold, so every document can be saved whole: typing or pasting a
// character that the code page cannot hold is refused with a short notice naming it.
class Cp932Validator : public QValidator
{
    Q_OBJECT

public:
    explicit Cp932Validator(QObject *parent);
    State validate(QString &input, int &pos) const override;
};

// The notice for a refused character, given through the prompt seam after the current event.
void NotifyUnencodable(const QString &character);
QString UnencodableNotice(const QString &character);

void GuardCp932(QLineEdit *edit);
void GuardCp932(QComboBox *combo);
// A multi-line box keeps its last acceptable text when an unencodable character arrives.
void GuardCp932(QPlainTextEdit *edit);
// Guards every line edit of an array.
template <std::size_t N>
void GuardCp932(const std::array<QLineEdit *, N> &edits)
{
    for (QLineEdit *edit : edits)
        GuardCp932(edit);
}
