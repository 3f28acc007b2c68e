/*
 * The main window of the slip program. It builds the slip sheet, the toolbar and the open, totals,
 * party and settings panels. It then hands these to helper objects that register their actions in
 * one CommandTable: file actions, printing, receipts, export, issuer records, companion exchange,
 * entry and the catalogue. Construction order matters: the editor, settings and command table come
 * first, buildRegions creates the widgets, the binding ties the editor to the sheet, and the
 * buttons and commands are installed last. The window also filters its children's focus,
 * mouse-move and wheel events to scroll the sheet and show hover hints.
 */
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
#include "app/exchange/GroupPrinting.h"
#include "app/printing/PrintService.h"
#include "app/SealBox.h"
#include "app/shell/CommandTable.h"
#include "app/shell/DocumentGuard.h"
#include "app/SealMenu.h"
#include "storage/DataPaths.h"
#include "app/catalogue/CatalogueFrame.h"
#include "app/HoverMask.h"
#include "app/CommandButton.h"
#include "app/OpenPanel.h"
#include "app/IssuerRecordCommands.h"
#include "app/PartyPanel.h"
#include "app/ReceiptCommands.h"
#include "app/ScreenUnits.h"
#include "app/SettingsPanel.h"
#include "app/settings/SettingsModel.h"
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
    m_settings = new SettingsModel(this);
    m_commands = new CommandTable(this);
    m_commands->setBeforeEach([this] {
        // A hover hint that is showing is hidden before any command acts.
        hover->hideCurrent();
        // The buttons take no focus, so a date still being typed has not been left: it is settled here,
        // before any command exports, hands over, prints or files the slip with it.
        m_editor->settleDate();
        // Companion executables and the manual are found by name in the program folder.
        QDir::setCurrent(ProgramFolder());
    });
    buildRegions();
    // The binding needs Picture1, so it can only be made after buildRegions.
    m_binding = new SlipSheetBinding(*m_editor, *Picture1, this);
    connect(m_binding, &SlipSheetBinding::sheetReshaped, this, [this] {
        // The sheet's row layout indexes the three layout options, so the matching option is
        // checked. The sheet is then placed for the current scroll value, and the window is laid
        // out again.
        PictureV0->OptionEx[static_cast<std::size_t>(m_editor->document().Layout)]->setChecked(true);
        placeSheetAtScroll();
        LayOutWindow();
    });
    installCommandButtons();
    installWindowCommands();
    wireCopies();
    buildCommands();
    // The layout options are filtered so that gaining focus scrolls the sheet back to the top.
    for (QRadioButton *option : PictureV0->OptionEx)
        option->installEventFilter(this);

    // First size 10950 × 7425 twips, centred on the screen.
    resize(TwipsToPx(10950), TwipsToPx(7425));
    // Without a screen the window keeps its default position.
    if (QScreen *screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        // Moves the window's centre onto the centre of the screen's available area.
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
    // The scroll bar is filtered so that a wheel turn over it is counted only once and its own
    // scrolling is suppressed.
    VScroll1->installEventFilter(this);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { placeSheetAtScroll(); });

    PictureV0 = new ToolbarBand(this);
    // The continuous-print band is a child of the toolbar. The grey 97 × 35 mm area below is a
    // child of the slip sheet and starts hidden.
    PictureComR = new ContinuousBand(PictureV0);
    PictureComR1 = new QWidget(Picture1);
    PictureComR1->setObjectName(QStringLiteral("PictureComR_1"));
    PaintBackground(PictureComR1, BgrColor(0x00E0E0E0));
    PlaceMm(PictureComR1, 0, 0, 97.0, 35.0);
    PictureComR1->hide();

    Picture2 = new OpenPanel(this);
    slipFiles = new SlipFileActions(m_editor, this);
    // The guard receives a callback that closes this window, for when it decides the window should
    // close.
    m_guard = new DocumentGuard(*m_editor, *slipFiles, [this] { close(); }, this);
    // The history panel shows the file actions' history and fills the open panel's history area
    // with no margins.
    historyPanel = new HistoryPanel(slipFiles->history(), Picture2->historyArea);
    auto *historyLayout = new QVBoxLayout(Picture2->historyArea);
    historyLayout->setContentsMargins(0, 0, 0, 0);
    historyLayout->addWidget(historyPanel);
    // An open request from the history list goes through the command table, so the before-each
    // hook runs for it as well.
    connect(historyPanel, &HistoryPanel::openRequested, this, [this] { runCommand(Command::OpenChosenSlip); });
    groupLists = new GroupLists(m_editor, this);
    // The group lists ask the guard before replacing the slip, which can keep unsaved changes.
    groupLists->setConfirmReplace([this] { return m_guard->confirmDiscardChanges(); });
    PictureGD = new TotalsPanel(this);
    PictureS = new PartyPanel(this);
    PictureOption = new SettingsPanel(*m_settings, this);
    // A changed registration number is shown on the sheet's label at once.
    connect(m_settings, &SettingsModel::registrationNumberChanged, this,
            [this](const QString &number) { RegistrationLabel::show(Picture1->LabelTouroku, number); });
    connect(PictureOption, &SettingsPanel::ruleColoursChosen, this, &Form1::ApplyRuleColour);

    hover = new HoverHighlighter(this);
    for (QWidget *background :
         {static_cast<QWidget *>(this), static_cast<QWidget *>(PictureV0), static_cast<QWidget *>(Picture1),
          static_cast<QWidget *>(Picture2), static_cast<QWidget *>(PictureOption->PictureV1),
          static_cast<QWidget *>(PictureOption->PictureV2), static_cast<QWidget *>(PictureOption->PictureV5),
          static_cast<QWidget *>(PictureComR), static_cast<QWidget *>(PictureV0->LabelVVer),
          static_cast<QWidget *>(PictureGD), static_cast<QWidget *>(PictureGD->ListGD),
          static_cast<QWidget *>(historyPanel->FileRireki->viewport())})
        hover->addBackground(background);
    // Each group box of the settings panel is also a hover background.
    for (QGroupBox *frame : PictureOption->Frame1)
        hover->addBackground(frame);
    // The two record buttons are filtered for the mouse moves that show their hints.
    for (std::size_t i = 0; i < 2; ++i)
        Picture1->CommandS[i]->installEventFilter(this);
}

void Form1::installCommandButtons()
{
    // Every image button of the toolbar, sheet, open panel and totals panel, plus three single
    // buttons, joins the command table; hovering any of them shows its hint.
    for (const auto &[command, button] : PictureV0->images())
        m_commands->addButton(button);
    for (CommandButton *button : Picture1->images())
        m_commands->addButton(button);
    for (const auto &[command, button] : Picture2->images())
        m_commands->addButton(button);
    for (const auto &[command, button] : PictureGD->images())
        m_commands->addButton(button);
    m_commands->addButton(PictureOption->image5);
    m_commands->addButton(PictureS->image31);
    m_commands->addButton(PictureComR->image30);
    connect(m_commands, &CommandTable::buttonHovered, this, [this](CommandButton *button) { hover->showForButton(button); });
}

void Form1::buildCommands()
{
    m_printService = new PrintService(*m_settings, this);
    // The seal stands on the slip sheet, above its fields; a slip read from its file brings its issuer's seal.
    m_seal = new SealBox(Picture1);
    connect(slipFiles, &SlipFileActions::slipOpened, m_seal, &SealBox::SelectIssuerSeal);
    printing = new SlipPrintCommands(*m_commands, *m_editor, *slipFiles, *Picture1, *m_settings, *m_printService,
                                     *m_seal, [this] { return m_typefacesSwitched; }, this);
    // The window writes its settings first, then the default seal goes back to its file.
    connect(this, &Form1::shutDown, this, &Form1::writeBackSeal);
    receiptCommands = new ReceiptCommands(*m_commands, *m_editor, *m_settings, *m_printService, *m_seal,
                                          [this]() -> Form3 & { return receiptWindow(); }, this);
    // The export and issuer-record helpers are owned through their parent and are not kept in
    // members.
    new SlipExportCommands(*m_commands, *m_editor, *Picture1, this);
    new IssuerRecordCommands(*m_editor, *Picture1, *PictureS, *m_settings, *m_seal, this);
    companions = new CompanionExchange(*m_commands, *m_editor, *Picture1, *m_settings, *groupLists, *m_guard, this);
    // An arriving hand-over hides the settings panel. The expected total is stored, and
    // continuous-print mode and group printing are left to this window.
    connect(companions, &CompanionExchange::handOverArriving, PictureOption, &QWidget::hide);
    connect(companions, &CompanionExchange::totalExpected, this, [this](qint32 total) { ExpectedTotal = total; });
    connect(companions, &CompanionExchange::continuousPrintModeEntered, this, &Form1::showContinuousPrintMode);
    connect(companions, &CompanionExchange::groupPrintRequested, this, &Form1::printGroup);
    // Typing without the mouse: Enter order, arrow keys, F5 numbering, selection on focus.
    m_entry = new SlipEntry(*m_editor, *Picture1, this);
    // F5 numbering uses the same call as the NextSlipNumber command, but it does not move the
    // focus.
    m_entry->setNumbering([this](Qt::KeyboardModifiers modifiers) { slipFiles->assignSlipNumber(modifiers); });
    connect(m_entry, &SlipEntry::dateFocused, this, [this] { PictureOption->hide(); });
    catalogue = new CatalogueCommands(*m_editor, *Picture1, *m_entry, *m_settings, *m_printService,
                                      PictureOption->catalogueArea, this);
    // Focus on a product name scrolls its row into view.
    connect(m_entry, &SlipEntry::productNameFocused, this, &Form1::scrollRowIntoView);
}

Form3 &Form1::receiptWindow()
{
    if (!form3)
        form3 = new Form3(this); // only before start-up has run (tests of single commands)
    return *form3;
}

void Form1::printGroup(int mode)
{
    PrintGroup(mode, *m_editor, *groupLists, *slipFiles, *m_printService, *printing);
}

void Form1::writeBackSeal()
{
    m_seal->refreshFromFile(); // a default seal replaced meanwhile is not written over with the old one
    WriteBackSeal(m_seal->sealShown(), m_seal->tag(), m_seal->picture(), DataRoot());
}

void Form1::wireCopies()
{
    // The toolbar's copy boxes show and set the settings' copies.
    auto showCopies = [this] {
        // The three copy boxes, 0 to 2, are set from the settings. This runs on any flag change
        // and once at start.
        for (int i = 0; i < 3; ++i)
            PictureV0->CheckOHikae[static_cast<std::size_t>(i)]->setChecked(m_settings->copy(i));
    };
    for (int i = 0; i < 3; ++i) {
        connect(PictureV0->CheckOHikae[static_cast<std::size_t>(i)], &QCheckBox::clicked, this,
                [this, i](bool checked) { m_settings->setOn(SettingsModel::copyFlag(i), checked); });
    }
    connect(m_settings, &SettingsModel::flagChanged, this, showCopies);
    showCopies();
    // The rounding switches are the slip editor's: its calculation follows them, and a slip read from its
    // file brings its own.
    const SettingFlag rounding[2] = {SettingFlag::RoundExclusiveTax, SettingFlag::RoundBase};
    // Rounding is kept in step both ways: a settings flag sets editor switch k, and an editor
    // switch sets flag k.
    connect(m_settings, &SettingsModel::flagChanged, this, [this, rounding](SettingFlag which, int value) {
        for (int k = 0; k < 2; ++k) {
            if (which == rounding[k])
                m_editor->setCheck45(k, value != 0);
        }
    });
    connect(m_editor, &SlipEditor::check45Changed, this,
            [this, rounding](int k, bool checked) { m_settings->setOn(rounding[k], checked); });
    for (int k = 0; k < 3; ++k) {
        connect(PictureV0->OptionEx[static_cast<std::size_t>(k)], &QRadioButton::clicked, this, [this, k] {
            // Option k, from 0 to 2, selects RowLayout k, and the focus then goes to the date
            // field.
            m_editor->setLayout(static_cast<RowLayout>(k));
            Picture1->TextDay->setFocus(Qt::OtherFocusReason);
        });
    }
}

void Form1::setCommand(Command command, CommandAction action)
{
    m_commands->set(command, std::move(action));
}

void Form1::runCommand(Command command, Qt::KeyboardModifiers modifiers)
{
    m_commands->run(command, modifiers);
}

void Form1::installWindowCommands()
{
    setCommand(Command::NewSlip, [this](Qt::KeyboardModifiers) {
        // When the user declines to discard changes, the current slip is left untouched.
        if (!m_guard->confirmDiscardChanges())
            return;
        m_editor->NewSlip();
        // The new blank slip is marked clean, so closing it asks nothing.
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
        // Today's date is written in the yyyy/MM/dd form used for the slip date field.
        m_editor->setSlipDate(Today().toString(QStringLiteral("yyyy/MM/dd")));
        Picture1->TextDay->setFocus(Qt::OtherFocusReason);
    });
    setCommand(Command::OpenManual, [](Qt::KeyboardModifiers) { OpenManual(ProgramFolder()); });
    setCommand(Command::OpenHomePage,
               [this](Qt::KeyboardModifiers) { openAddress(QStringLiteral("https://qavoworks.example/")); });
    setCommand(Command::ClosePartyPanel, [this](Qt::KeyboardModifiers) { PictureS->hide(); });
    // The slip file commands.
    setCommand(Command::DeleteSlip, [this](Qt::KeyboardModifiers) { slipFiles->deleteSelectedSlip(); });
    setCommand(Command::OpenChosenSlip, [this](Qt::KeyboardModifiers) {
        // The open panel is hidden only when the slip was actually opened.
        if (m_guard->openChosenSlip(QStringLiteral("開く")))
            Picture2->hide();
    });
    setCommand(Command::NextSlipNumber, [this](Qt::KeyboardModifiers modifiers) {
        slipFiles->assignSlipNumber(modifiers);
        Picture1->TextUserNo->setFocus(Qt::OtherFocusReason);
    });
    setCommand(Command::SaveSlip, [this](Qt::KeyboardModifiers) { slipFiles->saveSlip(true); });
}

void Form1::OpenSettingsPanel()
{
    // The catalogue is told first, then the panel is laid out and shown. The focus ends on the
    // catalogue's file list.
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
    QString names = m_settings->text(SettingText::SlipKindNames);
    // The names are stored with LF but cleaned in CRLF form. They are written back with LF only
    // when cleaning changed them, for example "A\n\nB" becomes "A\nB".
    names.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QString cleaned = RemoveBlankSlipNameLines(names);
    if (cleaned != names)
        m_settings->setText(SettingText::SlipKindNames, QString(cleaned).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The slip kinds are rebuilt from the cleaned names before the panel hides.
    RebuildSlipKinds();
    PictureOption->hide();
}

void Form1::RebuildSlipKinds()
{
    QComboBox *combo = Picture1->ComboDenpyou;
    const QString current = combo->currentText();
    combo->clear();
    combo->addItems(SlipKindList(m_settings->text(SettingText::SlipKindNames)));
    // The text in the combo is put back after the list is replaced, so the current kind survives
    // the rebuild.
    combo->setEditText(current);
}

void Form1::ApplyRuleColour()
{
    const quint32 colour = m_settings->ruleColour();
    const quint32 whiteRuleText = m_settings->whiteRuleTextColour();
    Picture1->applyRuleColour(colour, whiteRuleText);
    // On a pure white rule colour the headers use the white-rule text colour, since white text
    // would not show; otherwise they are white.
    const QColor header = colour == 0xFFFFFF ? BgrColor(whiteRuleText) : QColor(Qt::white);
    // The invoice window may not exist yet, in which case only the sheet is recoloured.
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
        // Focus arriving on any of the three layout options resets the scroll to 0.
        for (QRadioButton *option : PictureV0->OptionEx) {
            if (watched == option)
                VScroll1->setValue(0);
        }
    }
    if (event->type() == QEvent::MouseMove) {
        for (std::size_t i = 0; i < 2; ++i) {
            // A mouse move over either record button shows that button's hint, using its index.
            if (watched == Picture1->CommandS[i])
                hover->showForRecordButton(static_cast<int>(i), Picture1->CommandS[i]);
        }
    }
    // Only wheel events of widgets inside this window are handled here.
    if (event->type() == QEvent::Wheel && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        // The window's message hook sees every wheel turn in the window once, wherever the pointer is; a
        // turn that a field passes on to its parents is the same event and is not counted again.
        auto *wheel = static_cast<QWheelEvent *>(event);
        // The same event pointer with the same timestamp means the turn is being passed up to
        // parents, so it is not scrolled again.
        if (wheel != m_lastWheel || wheel->timestamp() != m_lastWheelTime) {
            m_lastWheel = wheel;
            m_lastWheelTime = wheel->timestamp();
            WheelScroll(wheel->angleDelta().y());
        }
        // The scroll bar would scroll once more by its own rule.
        if (watched == VScroll1)
            return true;
    }
    // All other events go on to their normal handling.
    return QWidget::eventFilter(watched, event);
}
