#include "app/shell/ToolbarBand.h"

#include "app/shell/CommandButton.h"
#include "app/shell/ScreenUnits.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace {

struct ToolbarImage
{
    Command command;
    const char16_t *caption;
    const char16_t *tooltip;
};

// The order of the images from left to right.
constexpr ToolbarImage ToolbarImages[] = {
    {Command::NewSlip, u"新規", u"新規"},
    {Command::ShowOpenPanel, u"開く", u"開く"},
    {Command::SaveSlip, u"保存", u"保存"},
    {Command::Print, u"印刷", u"印刷"},
    {Command::ExportText, u"テキスト", u"メモ帳：テキストファイル出力"},
    {Command::ExportCsv, u"CSV", u"エクセル：CSV出力"},
    {Command::MoneyTransferForm, u"振替", u"郵便振替払込取扱票　印刷"},
    {Command::SendToAccounting, u"記帳", u"記帳"},
    {Command::OpenAddressBook, u"取引先", u"取引先の保存、呼び出し"},
    {Command::OpenSettings, u"設定", u"設定"},
    {Command::OpenManual, u"説明書", u"説明書"},
    {Command::OpenHomePage, u"HP", u"Qavo Worksホームページへアクセスします"},
};

} // namespace

ToolbarBand::ToolbarBand(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("toolbar"));
    PaintBackground(this, BgrColor(0x0080FF80));

    const double imageWidth = 11.0;
    double left = 1.5;
    for (const ToolbarImage &entry : ToolbarImages) {
        addCommandButton(this, entry.command, QString::fromUtf16(entry.caption),
                         QString::fromUtf16(entry.tooltip), left, 1.0, imageWidth, 13.0);
        left += imageWidth + 0.5;
    }

    const double copiesLeft = left + 1.0;
    const QString copyCaptions[3] = {QStringLiteral("控１"), QStringLiteral("控２"), QStringLiteral("控３")};
    for (int i = 0; i < 3; ++i) {
        copyBoxes[static_cast<std::size_t>(i)] = new QCheckBox(copyCaptions[i], this);
        copyBoxes[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("copyBox%1").arg(i));
        PlaceMm(copyBoxes[static_cast<std::size_t>(i)], copiesLeft, 1.0 + 4.4 * i, 13.0, 4.4);
    }

    const double optionsLeft = copiesLeft + 13.5;
    const QString layoutCaptions[3] = {QStringLiteral("7行（A4紙半面）"), QStringLiteral("28行（A4紙全面）"),
                                       QStringLiteral("7行（A4紙1/3）")};
    auto *group = new QButtonGroup(this);
    for (int k = 0; k < 3; ++k) {
        auto *option = new QRadioButton(layoutCaptions[k], this);
        option->setObjectName(QStringLiteral("rowLayoutButton%1").arg(k));
        PlaceMm(option, optionsLeft, 1.0 + 4.4 * k, 36.0, 4.4);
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

    setInnerWidth(Mm(193.2));
}

void ToolbarBand::setInnerWidth(int width)
{
    resize(width, Mm(HeightMm));
    const QRect line(0, Mm(14.817), width, Mm(HeightMm - 14.817));
    versionLabel->setGeometry(line);
    groupPrintCaption->setGeometry(line);
    versionLabel->lower();
}
