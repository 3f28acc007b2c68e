#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

// The combined invoice window. It is created hidden at start-up, so the settings file and the label file
// can fill its fields, and only hidden afterwards, so its fields persist between openings.
class Form2 : public QDialog
{
    Q_OBJECT

public:
    explicit Form2(QWidget *parent);

    std::array<QLabel *, 16> LabelQ{};       // 0..3 amount captions, 14/15 rate captions
    std::array<QLineEdit *, 10> Text1{};     // customer 0..4, issuer 5..9
    std::array<QLineEdit *, 4> Text2{};      // carried forward, purchases, of which tax, amount billed
    QComboBox *ComboKeisyou = nullptr;
    QComboBox *Combo1 = nullptr;             // Combo1(0): the month list
    QLineEdit *TextDenpyou = nullptr;        // the invoice title
    QPlainTextEdit *TextMss = nullptr;       // the invoice message
    QPlainTextEdit *TextDnoL = nullptr;      // list of slip numbers
    QCheckBox *CheckDnoL = nullptr;          // hidden option, only kept in the settings file
    QTableWidget *MSFlexGrid1 = nullptr;     // the detail grid
    QWidget *Label5 = nullptr;               // header band in the ruled-line colour
};
