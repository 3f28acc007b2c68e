/*
 * Builds the modal invoice dialog, with every widget placed by millimetre coordinates through
 * PlaceMm. It holds a title edit, a month combo, two columns of party lines, an editable honorific
 * combo, four amount boxes under captions, two rate captions, a six-column grid and two text
 * boxes. Object names follow the widget arrays with an index suffix. Each text input passes
 * GuardCp932.
 */
#include "app/Form2.h"

#include "app/Cp932Guard.h"
#include "app/FormFonts.h"
#include "app/ScreenUnits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

Form2::Form2(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setModal(true);
    resize(Mm(200.0), Mm(150.0));
    PaintBackground(this, BgrColor(0x00F0FFF0));

    TextDenpyou = new QLineEdit(QStringLiteral("ご請求書"), this);
    TextDenpyou->setObjectName(QStringLiteral("TextDenpyou"));
    TextDenpyou->setFont(FormFont(FormGothic(), 14.25));
    PlaceMm(TextDenpyou, 70.0, 2.0, 60.0, 8.0);

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1_0"));
    PlaceMm(Combo1, 150.0, 2.0, 20.0, 6.0);

    const QFont pMincho = FormFont(FormPMincho(), 9);
    const QFont pGothic = FormFont(FormPGothic(), 9);
    // Indices 0 to 4 go in the left column at 5 mm and the rest in the right column at 105 mm; i %
    // 5 gives the row, 12 mm plus 5.5 mm per step, so index 8 lands at 105 mm across, 28.5 mm
    // down. Indices 3 and 8 get the larger 11.25 point face.
    for (std::size_t i = 0; i < Text1.size(); ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        const bool customer = i < 5;
        Text1[i]->setFont(customer ? (i == 3 ? FormFont(FormPMincho(), 11.25) : pMincho)
                                   : (i == 8 ? FormFont(FormPGothic(), 11.25) : pGothic));
        PlaceMm(Text1[i], customer ? 5.0 : 105.0, 12.0 + 5.5 * static_cast<double>(i % 5), 80.0, 5.0);
    }
    ComboKeisyou = new QComboBox(this);
    ComboKeisyou->setObjectName(QStringLiteral("ComboKeisyou"));
    ComboKeisyou->setEditable(true);
    ComboKeisyou->addItems(Honorifics());
    PlaceMm(ComboKeisyou, 86.0, 28.5, 15.0, 5.5);

    Label5 = new QWidget(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setAutoFillBackground(true);
    PlaceMm(Label5, 5.0, 41.0, 190.0, 5.0);
    const QString captions[4] = {QStringLiteral("繰越額"), QStringLiteral("今回お買上額(税込)"),
                                 QStringLiteral("(うち消費税)"), QStringLiteral("今回ご請求額")};
    for (std::size_t i = 0; i < 4; ++i) {
        LabelQ[i] = new QLabel(captions[i], this);
        LabelQ[i]->setObjectName(QStringLiteral("LabelQ_%1").arg(i));
        LabelQ[i]->setAlignment(Qt::AlignCenter);
        // Four 47.5 mm columns from 5 mm reach 195 mm, the same span as Label5 behind them; the
        // amount boxes are 47.0 mm wide, leaving a 0.5 mm gap between boxes.
        PlaceMm(LabelQ[i], 5.0 + 47.5 * static_cast<double>(i), 41.0, 47.5, 5.0);
        Text2[i] = new QLineEdit(this);
        Text2[i]->setObjectName(QStringLiteral("Text2_%1").arg(i));
        Text2[i]->setFont(FormFont(FormMincho(), 9));
        Text2[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        PlaceMm(Text2[i], 5.0 + 47.5 * static_cast<double>(i), 46.5, 47.0, 6.0);
    }
    // Apart from 0 to 3, only entries 14 and 15 of LabelQ are created, at 55 and 60 mm down;
    // Form1::Load replaces their texts with the tax rate captions.
    for (std::size_t i : {14u, 15u}) {
        LabelQ[i] = new QLabel(i == 14 ? QStringLiteral("10%□□") : QStringLiteral("8%□□"), this);
        LabelQ[i]->setObjectName(QStringLiteral("LabelQ_%1").arg(i));
        PlaceMm(LabelQ[i], 5.0, 55.0 + 5.0 * static_cast<double>(i - 14), 20.0, 5.0);
    }

    // The grid starts with no rows and six columns, to the right of the rate captions.
    MSFlexGrid1 = new QTableWidget(0, 6, this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setFont(FormFont(FormGothic(), 9));
    MSFlexGrid1->verticalHeader()->hide();
    PlaceMm(MSFlexGrid1, 30.0, 55.0, 165.0, 65.0);

    TextMss = new QPlainTextEdit(this);
    TextMss->setObjectName(QStringLiteral("TextMss"));
    TextMss->setFont(pMincho);
    PlaceMm(TextMss, 5.0, 122.0, 120.0, 12.0);
    TextDnoL = new QPlainTextEdit(this);
    TextDnoL->setObjectName(QStringLiteral("TextDnoL"));
    PlaceMm(TextDnoL, 128.0, 122.0, 67.0, 12.0);

    CheckDnoL = new QCheckBox(QStringLiteral("対象伝票Noのリストも印刷する"), this);
    CheckDnoL->setObjectName(QStringLiteral("CheckDnoL"));
    // The check box stays hidden, yet Form1 still reads and writes its state through the settings
    // file.
    CheckDnoL->hide();

    // Every text input of the dialog is passed to GuardCp932, the same as the title edit,
    // honorific combo and message box below.
    for (QLineEdit *edit : Text1)
        GuardCp932(edit);
    for (QLineEdit *edit : Text2)
        GuardCp932(edit);
    GuardCp932(TextDenpyou);
    GuardCp932(ComboKeisyou);
    GuardCp932(TextMss);
}
