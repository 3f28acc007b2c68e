#include "app/shell/ToolbarBand.h"

#include "app/common/CommandButton.h"
#include "app/common/ScreenUnits.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include <iterator>

namespace {

// The toolbar's command buttons from left to right. Their captions, pictures and tool tips are in the
// descriptions of the commands (registered by the objects that do the work); only the places are here.
//
// Adding or removing a command here moves everything right of the buttons: the band is laid out in fixed
// millimetres, each button 11.0 mm wide with 0.5 mm between, from 1.5 mm; then the copy boxes (13.5 mm)
// and the row-layout options (36 mm wide), 1.0 mm after the last button. With the twelve buttons the options
// end at 190.0 mm, inside the band's designed width of 193.2 mm; a 13th button would push them to 201.5 mm,
// past the band's edge (the static_assert below stops that build). Room for another button has to come
// from narrower buttons or from moving the options.
constexpr Command ToolbarCommands[] = {
    Command::NewSlip,           Command::ShowOpenPanel,    Command::SaveSlip,        Command::Print,
    Command::ExportText,        Command::ExportCsv,        Command::MoneyTransferForm, Command::SendToAccounting,
    Command::OpenAddressBook,   Command::OpenSettings,     Command::OpenManual,      Command::OpenHomePage,
};

constexpr double FirstButtonLeft = 1.5;
constexpr double ButtonWidth = 11.0;
constexpr double ButtonGap = 0.5;
constexpr double CopiesGap = 1.0;
constexpr double CopiesWidth = 13.5;
constexpr double OptionsWidth = 36.0;
constexpr double DesignedWidth = 193.2;
constexpr double OptionsRight = FirstButtonLeft + std::size(ToolbarCommands) * (ButtonWidth + ButtonGap) + CopiesGap
                                + CopiesWidth + OptionsWidth;
static_assert(OptionsRight <= DesignedWidth, "the row-layout options would stand past the toolbar band's edge");

} // namespace

ToolbarBand::ToolbarBand(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("toolbar"));
    PaintBackground(this, BgrColor(0x0080FF80));

    double left = FirstButtonLeft;
    for (Command command : ToolbarCommands) {
        addCommandButton(this, command, left, 1.0, ButtonWidth, 13.0);
        left += ButtonWidth + ButtonGap;
    }

    const double copiesLeft = left + CopiesGap;
    const QString copyCaptions[3] = {QStringLiteral("控１"), QStringLiteral("控２"), QStringLiteral("控３")};
    for (int i = 0; i < 3; ++i) {
        copyBoxes[static_cast<std::size_t>(i)] = new QCheckBox(copyCaptions[i], this);
        copyBoxes[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("copyBox%1").arg(i));
        PlaceMm(copyBoxes[static_cast<std::size_t>(i)], copiesLeft, 1.0 + 4.4 * i, 13.0, 4.4);
    }

    const double optionsLeft = copiesLeft + CopiesWidth;
    const QString layoutCaptions[3] = {QStringLiteral("7行（A4紙半面）"), QStringLiteral("28行（A4紙全面）"),
                                       QStringLiteral("7行（A4紙1/3）")};
    auto *group = new QButtonGroup(this);
    for (int k = 0; k < 3; ++k) {
        auto *option = new QRadioButton(layoutCaptions[k], this);
        option->setObjectName(QStringLiteral("rowLayoutButton%1").arg(k));
        PlaceMm(option, optionsLeft, 1.0 + 4.4 * k, OptionsWidth, 4.4);
        group->addButton(option, k);
        rowLayoutButtons[static_cast<std::size_t>(k)] = option;
    }

    versionLabel = new QLabel(this);
    versionLabel->setObjectName(QStringLiteral("versionLabel"));
    versionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    versionLabel->setAttribute(Qt::WA_TransparentForMouseEvents, false);

    groupPrintCaption = new QLabel(this);
    groupPrintCaption->setObjectName(QStringLiteral("groupPrintCaption"));
    groupPrintCaption->hide();

    QFont small = font();
    small.setPointSizeF(8.0);
    for (QWidget *w : {static_cast<QWidget *>(versionLabel), static_cast<QWidget *>(groupPrintCaption)})
        w->setFont(small);
    for (QCheckBox *box : copyBoxes)
        box->setFont(small);
    for (QRadioButton *option : rowLayoutButtons)
        option->setFont(small);

    setInnerWidth(Mm(DesignedWidth));
}

void ToolbarBand::setInnerWidth(int width)
{
    resize(width, Mm(HeightMm));
    const QRect line(0, Mm(14.817), width, Mm(HeightMm - 14.817));
    versionLabel->setGeometry(line);
    groupPrintCaption->setGeometry(line);
    versionLabel->lower();
}
