#include "app/Form1.h"
#include "app/RegistrationLabel.h"

#include "app/AppIcon.h"
#include "app/ContinuousBand.h"
#include "app/exchange/CompanionExchange.h"
#include "app/Form2.h"
#include "app/Form3.h"
#include "app/GroupLists.h"
#include "app/HistoryPanel.h"
#include "app/catalogue/CatalogueCommands.h"
#include "app/catalogue/CatalogueFrame.h"
#include "app/HoverMask.h"
#include "app/CommandButton.h"
#include "app/OpenPanel.h"
#include "app/IssuerRecordCommands.h"
#include "app/PartyPanel.h"
#include "app/ReceiptCommands.h"
#include "app/ScreenUnits.h"
#include "app/SettingsPanel.h"
#include "app/SlipSheet.h"
#include "app/SlipEntry.h"
#include "app/SlipSheetBinding.h"
#include "app/SlipFileActions.h"
#include "app/SlipExportCommands.h"
#include "app/SlipPrintCommands.h"
#include "app/ToolbarBand.h"
#include "app/TotalsPanel.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "platform/FileOpening.h"
#include "platform/SingleInstance.h"
#include "storage/DataPaths.h"
#include "storage/SettingsStartup.h"
#include "storage/SlipHistory.h"
#include "storage/SlipNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QListView>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

Form1::Form1(const QStringList &arguments, QWidget *parent)
    : QWidget(parent)
    , m_arguments(arguments)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(AppTitle());
    setWindowIcon(AppIcon());
    PaintBackground(this, BgrColor(0x00C0FFC0));
    m_editor = new SlipEditor(this);
    buildRegions();
    m_binding = new SlipSheetBinding(*m_editor, *Picture1, this);
    connect(m_binding, &SlipSheetBinding::sheetReshaped, this, [this] {
        PictureV0->OptionEx[static_cast<std::size_t>(m_editor->document().Layout)]->setChecked(true);
        placeSheetAtScroll();
        LayOutWindow();
    });
    wireImages();
    installWindowCommands();
    wireCopies();
    printing = new SlipPrintCommands(*this);
    receiptCommands = new ReceiptCommands(*this);
    new SlipExportCommands(*this);
    new IssuerRecordCommands(*this);
    companions = new CompanionExchange(*this);
    // Typing without the mouse: Enter order, arrow keys, F5 numbering, selection on focus.
    m_entry = new SlipEntry(*m_editor, *Picture1, this);
    m_entry->setNumbering([this](Qt::KeyboardModifiers modifiers) { slipFiles->assignSlipNumber(modifiers); });
    connect(m_entry, &SlipEntry::dateFocused, this, [this] { PictureOption->hide(); });
    catalogue = new CatalogueCommands(*this, *m_entry);
    for (QRadioButton *option : PictureV0->OptionEx)
        option->installEventFilter(this);

    // First size 10950 × 7425 twips, centred on the screen.
    resize(TwipsToPx(10950), TwipsToPx(7425));
    if (QScreen *screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        move(available.center() - rect().center());
    }
}

Form1::~Form1() = default;

void Form1::buildRegions()
{
    Picture1 = new SlipSheet(this);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setPageStep(10);
    VScroll1->setSingleStep(1);
    VScroll1->hide();
    VScroll1->installEventFilter(this);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { placeSheetAtScroll(); });

    PictureV0 = new ToolbarBand(this);
    PictureComR = new ContinuousBand(PictureV0);
    PictureComR1 = new QWidget(Picture1);
    PictureComR1->setObjectName(QStringLiteral("PictureComR_1"));
    PaintBackground(PictureComR1, BgrColor(0x00E0E0E0));
    PlaceMm(PictureComR1, 0, 0, 97.0, 35.0);
    PictureComR1->hide();

    Picture2 = new OpenPanel(this);
    slipFiles = new SlipFileActions(m_editor, this);
    historyPanel = new HistoryPanel(slipFiles->history(), Picture2->historyArea);
    auto *historyLayout = new QVBoxLayout(Picture2->historyArea);
    historyLayout->setContentsMargins(0, 0, 0, 0);
    historyLayout->addWidget(historyPanel);
    connect(historyPanel, &HistoryPanel::openRequested, this, [this] { runCommand(Command::OpenChosenSlip); });
    // The slip file commands: delete (10), open (12), next slip number (13), save (20).
    setCommand(Command::DeleteSlip, [this](Qt::KeyboardModifiers) { slipFiles->deleteSelectedSlip(); });
    setCommand(Command::OpenChosenSlip, [this](Qt::KeyboardModifiers) {
        if (openChosenSlip(QStringLiteral("開く")))
            Picture2->hide();
    });
    setCommand(Command::NextSlipNumber, [this](Qt::KeyboardModifiers modifiers) {
        slipFiles->assignSlipNumber(modifiers);
        Picture1->TextUserNo->setFocus(Qt::OtherFocusReason);
    });
    setCommand(Command::SaveSlip, [this](Qt::KeyboardModifiers) { slipFiles->saveSlip(true); });
    groupLists = new GroupLists(m_editor, this);
    groupLists->setConfirmReplace([this] { return ConfirmDiscardChanges(); });
    PictureGD = new TotalsPanel(this);
    PictureS = new PartyPanel(this);
    PictureOption = new SettingsPanel(this);
    connect(PictureOption, &SettingsPanel::registrationNumberChanged, this,
            [this](const QString &number) { RegistrationLabel::show(Picture1->LabelTouroku, number); });

    hover = new HoverHighlighter(this);
    for (QWidget *background :
         {static_cast<QWidget *>(this), static_cast<QWidget *>(PictureV0), static_cast<QWidget *>(Picture1),
          static_cast<QWidget *>(Picture2), static_cast<QWidget *>(PictureOption->PictureV1),
          static_cast<QWidget *>(PictureOption->PictureV2), static_cast<QWidget *>(PictureOption->PictureV5),
          static_cast<QWidget *>(PictureComR), static_cast<QWidget *>(PictureV0->LabelVVer),
          static_cast<QWidget *>(PictureGD), static_cast<QWidget *>(PictureGD->ListGD),
          static_cast<QWidget *>(historyPanel->FileRireki->viewport())})
        hover->addBackground(background);
    for (QGroupBox *frame : PictureOption->Frame1)
        hover->addBackground(frame);
    for (std::size_t i = 0; i < 2; ++i)
        Picture1->CommandS[i]->installEventFilter(this);
}

void Form1::wireImages()
{
    auto add = [this](CommandButton *image) { Image1[image->command()] = image; };
    for (const auto &[index, image] : PictureV0->images())
        add(image);
    for (CommandButton *image : Picture1->images())
        add(image);
    for (const auto &[index, image] : Picture2->images())
        add(image);
    for (const auto &[index, image] : PictureGD->images())
        add(image);
    add(PictureOption->image5);
    add(PictureS->image31);
    add(PictureComR->image30);

    for (const auto &[index, image] : Image1) {
        connect(image, &CommandButton::hovered, this, [this, image] { hover->showForButton(image); });
        connect(image, &CommandButton::released, this,
                [this](Command command, Qt::KeyboardModifiers modifiers) { runCommand(command, modifiers); });
    }
}

void Form1::wireCopies()
{
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // A click on a toolbar copy box sets the settings panel's box, whose own handling follows.
        connect(PictureV0->CheckOHikae[k], &QCheckBox::clicked, this,
                [this, k](bool checked) { PictureOption->CheckHikae[k]->setChecked(checked); });
        connect(PictureOption->CheckHikae[k], &QCheckBox::toggled, this, [this, i] { KeepCopiesConsistent(i); });
    }
    KeepCopiesConsistent(0);
    for (int k = 0; k < 2; ++k) {
        QCheckBox *box = PictureOption->Check45[static_cast<std::size_t>(k)];
        connect(box, &QCheckBox::toggled, this, [this, k](bool checked) { m_editor->setCheck45(k, checked); });
    }
    connect(m_editor, &SlipEditor::check45Changed, this,
            [this](int k, bool checked) { PictureOption->Check45[static_cast<std::size_t>(k)]->setChecked(checked); });
    for (int k = 0; k < 3; ++k) {
        connect(PictureV0->OptionEx[static_cast<std::size_t>(k)], &QRadioButton::clicked, this, [this, k] {
            m_editor->setLayout(static_cast<RowLayout>(k));
            Picture1->TextDay->setFocus(Qt::OtherFocusReason);
        });
    }
}

void Form1::KeepCopiesConsistent(int i)
{
    auto &hikae = PictureOption->CheckHikae;
    const auto k = static_cast<std::size_t>(i);
    PictureV0->CheckOHikae[k]->setChecked(hikae[k]->isChecked());
    // Every change below runs this rule again for that box (through its toggled signal).
    const bool ticked = hikae[k]->isChecked();
    if (i == 0 && !ticked) {
        hikae[1]->setChecked(false);
        hikae[2]->setChecked(false);
    } else if (i == 1) {
        if (ticked)
            hikae[0]->setChecked(true);
        else
            hikae[2]->setChecked(false);
    } else if (i == 2 && ticked) {
        hikae[0]->setChecked(true);
        hikae[1]->setChecked(true);
    }
}

void Form1::setCommand(Command command, CommandAction action)
{
    m_commands[command] = std::move(action);
}

void Form1::runCommand(Command command, Qt::KeyboardModifiers modifiers)
{
    hover->hideCurrent();
    // The buttons take no focus, so a date still being typed has not been left: it is settled here, before
    // any command exports, hands over, prints or files the slip with it.
    m_editor->settleDate();
    // Companion executables and the manual are found by name in the program folder.
    QDir::setCurrent(ProgramFolder());
    if (const auto action = m_commands.find(command); action != m_commands.end())
        action->second(modifiers);
}

void Form1::installWindowCommands()
{
    setCommand(Command::NewSlip, [this](Qt::KeyboardModifiers) {
        if (!ConfirmDiscardChanges())
            return;
        m_editor->NewSlip();
        m_editor->markClean();
    });
    setCommand(Command::OpenSettings, [this](Qt::KeyboardModifiers) { OpenSettingsPanel(); });
    setCommand(Command::CloseSettings, [this](Qt::KeyboardModifiers) { CloseSettingsPanel(); });
    setCommand(Command::ShowOpenPanel, [this](Qt::KeyboardModifiers) {
        Picture2->show();
        Picture2->raise();
    });
    setCommand(Command::CloseOpenPanel, [this](Qt::KeyboardModifiers) { Picture2->hide(); });
    setCommand(Command::TodaysDate, [this](Qt::KeyboardModifiers) {
        m_editor->setSlipDate(Today().toString(QStringLiteral("yyyy/MM/dd")));
        Picture1->TextDay->setFocus(Qt::OtherFocusReason);
    });
    setCommand(Command::OpenManual, [](Qt::KeyboardModifiers) { OpenManual(ProgramFolder()); });
    setCommand(Command::OpenHomePage,
               [this](Qt::KeyboardModifiers) { openAddress(QStringLiteral("https://qavoworks.example/")); });
    setCommand(Command::ClosePartyPanel, [this](Qt::KeyboardModifiers) { PictureS->hide(); });
}

void Form1::OpenSettingsPanel()
{
    catalogue->settingsPanelOpened();
    LayOutSettingsPanel();
    PictureOption->show();
    PictureOption->raise();
    PictureOption->setFocus(Qt::OtherFocusReason);
    catalogue->frame->File1->setFocus(Qt::OtherFocusReason);
}

void Form1::CloseSettingsPanel()
{
    catalogue->settingsPanelClosing();
    // Blank lines between the registered slip names go before the kinds are rebuilt.
    QPlainTextEdit *box = PictureOption->TextDenName;
    QString names = box->toPlainText();
    names.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QString cleaned = RemoveBlankSlipNameLines(names);
    if (cleaned != names)
        box->setPlainText(QString(cleaned).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    RebuildSlipKinds();
    PictureOption->hide();
}

void Form1::RebuildSlipKinds()
{
    QComboBox *combo = Picture1->ComboDenpyou;
    const QString current = combo->currentText();
    combo->clear();
    combo->addItems(SlipKindList(PictureOption->TextDenName->toPlainText()));
    combo->setEditText(current);
}

void Form1::ApplyRuleColour()
{
    const quint32 colour = PictureOption->ruleColour();
    Picture1->applyRuleColour(colour, WhiteRuleTextColor);
    const QColor header = colour == 0xFFFFFF ? BgrColor(WhiteRuleTextColor) : QColor(Qt::white);
    if (form2) {
        PaintBackground(form2->Label5, BgrColor(colour));
        for (std::size_t i = 0; i < 4; ++i) {
            QPalette palette = form2->LabelQ[i]->palette();
            palette.setColor(QPalette::WindowText, header);
            form2->LabelQ[i]->setPalette(palette);
        }
    }
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    // A row-layout button that gets the focus scrolls the slip sheet to the top.
    if (event->type() == QEvent::FocusIn) {
        for (QRadioButton *option : PictureV0->OptionEx) {
            if (watched == option)
                VScroll1->setValue(0);
        }
    }
    if (event->type() == QEvent::MouseMove) {
        for (std::size_t i = 0; i < 2; ++i) {
            if (watched == Picture1->CommandS[i])
                hover->showForRecordButton(static_cast<int>(i), Picture1->CommandS[i]);
        }
    }
    if (event->type() == QEvent::Wheel && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        // The window's message hook sees every wheel turn in the window once, wherever the pointer is; a
        // turn that a field passes on to its parents is the same event and is not counted again.
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel != m_lastWheel || wheel->timestamp() != m_lastWheelTime) {
            m_lastWheel = wheel;
            m_lastWheelTime = wheel->timestamp();
            WheelScroll(wheel->angleDelta().y());
        }
        // The scroll bar would scroll once more by its own rule.
        if (watched == VScroll1)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
