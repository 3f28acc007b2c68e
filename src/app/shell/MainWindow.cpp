/*
 * Builds the main window and wires its parts together. The constructor creates the slip editor,
 * settings model and command table, then the regions, sheet binding, command buttons, window
 * commands and copy boxes, and last the command objects that install their actions. Every command
 * runs through the table, whose before-each hook hides the hover highlight, settles a half-typed
 * date and makes the program folder current. The event filter turns wheel turns anywhere in the
 * window into one sheet scroll each, and also watches the row-layout and record buttons.
 */
#include "app/shell/MainWindow.h"
#include "app/slip/RegistrationLabel.h"

#include "app/common/AppIcon.h"
#include "app/exchange/GroupPrintBand.h"
#include "app/exchange/CompanionExchange.h"
#include "app/exchange/CompanionLauncher.h"
#include "app/billing/InvoiceWindow.h"
#include "app/receipt/ReceiptWindow.h"
#include "app/exchange/GroupLists.h"
#include "app/history/HistoryPanel.h"
#include "app/catalogue/CatalogueCommands.h"
#include "app/exchange/GroupPrinting.h"
#include "app/printing/PrintService.h"
#include "app/printing/SealBox.h"
#include "app/common/CommandTable.h"
#include "app/history/DocumentGuard.h"
#include "app/printing/SealMenu.h"
#include "storage/SlipFileReader.h"
#include "storage/DataPaths.h"
#include "app/catalogue/CatalogueFrame.h"
#include "app/common/HoverMask.h"
#include "app/common/CommandButton.h"
#include "app/history/OpenPanel.h"
#include "app/parties/IssuerRecordCommands.h"
#include "app/parties/PartyPanel.h"
#include "app/receipt/ReceiptCommands.h"
#include "app/common/ScreenUnits.h"
#include "app/settings/SettingsPanel.h"
#include "settings/SettingsModel.h"
#include "app/slip/SlipSheet.h"
#include "app/slip/SlipEntry.h"
#include "app/slip/SlipSheetBinding.h"
#include "app/history/SlipFileActions.h"
#include "app/history/SlipFileCommands.h"
#include "app/shell/HelpCommands.h"
#include "app/exchange/SlipExportCommands.h"
#include "app/printing/SlipPrintCommands.h"
#include "app/shell/ToolbarBand.h"
#include "app/billing/TotalsPanel.h"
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

MainWindow::MainWindow(const QStringList &arguments, QWidget *parent)
    : QWidget(parent)
    , m_arguments(arguments)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(AppTitle());
    setWindowIcon(AppIcon());
    PaintBackground(this, BgrColor(0x00C0FFC0));
    // The editor, settings model and table come first because buildRegions and buildCommands hand
    // them by reference to the panels and subsystems.
    m_editor = new SlipEditor(this);
    m_settings = new SettingsModel(this);
    m_commands = new CommandTable(this);
    RegisterHelpCommands(*m_commands);
    // m_hover is only created in buildRegions below; the hook reads it when a command runs, which
    // is after construction.
    m_commands->setBeforeEach([this] {
        m_hover->hideCurrent();
        // The buttons take no focus, so a date still being typed has not been left: it is settled here,
        // before any command exports, hands over, prints or files the slip with it.
        m_editor->settleDate();
        // Companion executables and the manual are found by name in the program folder.
        QDir::setCurrent(ProgramFolder());
    });
    buildRegions();
    // The binding needs the sheet made in buildRegions. On reshaping, it checks the toolbar radio
    // button whose index is the editor's RowLayout value. It then puts the sheet back at the
    // scroll value and lays the window out again.
    m_binding = new SlipSheetBinding(*m_editor, *m_slipSheet, this);
    connect(m_binding, &SlipSheetBinding::sheetReshaped, this, [this] {
        m_toolbar->rowLayoutButtons[static_cast<std::size_t>(m_editor->document().Layout)]->setChecked(true);
        placeSheetAtScroll();
        LayOutWindow();
    });
    // Buttons are registered before buildCommands installs the actions. A release that arrives
    // before its action exists runs only the before-each hook.
    installCommandButtons();
    installWindowCommands();
    wireCopies();
    // Creates the subsystems; each installs its commands' actions into the table.
    buildCommands();
    // Lets the filter see focus-in on the row-layout buttons, which scrolls the sheet back to the
    // top.
    for (QRadioButton *option : m_toolbar->rowLayoutButtons)
        option->installEventFilter(this);

    // First size 10950 × 7425 twips, centred on the screen.
    resize(TwipsToPx(10950), TwipsToPx(7425));
    // Centres on the screen the window belongs to; when there is no screen, the window keeps its
    // default position.
    if (QScreen *screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        move(available.center() - rect().center());
    }
}

MainWindow::~MainWindow() = default;

void MainWindow::buildRegions()
{
    m_slipSheet = new SlipSheet(this);
    m_sheetScrollBar = new QScrollBar(Qt::Vertical, this);
    m_sheetScrollBar->setObjectName(QStringLiteral("sheetScrollBar"));
    // The scroll value is counted in millimetres (placeSheetAtScroll converts it with Mm), so a
    // page step is 10 mm and a single step 1 mm.
    m_sheetScrollBar->setPageStep(10);
    m_sheetScrollBar->setSingleStep(1);
    // Stays hidden until LayOutWindow finds the sheet taller than the space under the toolbar.
    m_sheetScrollBar->hide();
    // Filtered so that a wheel turn over the bar is counted once by WheelScroll and not again by
    // the bar itself.
    m_sheetScrollBar->installEventFilter(this);
    connect(m_sheetScrollBar, &QScrollBar::valueChanged, this, [this] { placeSheetAtScroll(); });

    m_toolbar = new ToolbarBand(this);
    m_groupPrintBand = new GroupPrintBand(m_toolbar);
    // The overlay is a child of the sheet, so it moves with it when scrolled. It covers 97 × 35 mm
    // at the sheet's top-left corner and shows only in continuous-print mode.
    m_groupPrintOverlay = new QWidget(m_slipSheet);
    m_groupPrintOverlay->setObjectName(QStringLiteral("groupPrintOverlay"));
    PaintBackground(m_groupPrintOverlay, BgrColor(0x00E0E0E0));
    PlaceMm(m_groupPrintOverlay, 0, 0, 97.0, 35.0);
    m_groupPrintOverlay->hide();

    m_openPanel = new OpenPanel(this);
    m_slipFiles = new SlipFileActions(m_editor, this);
    // The guard gets a callback that closes this window.
    m_guard = new DocumentGuard(*m_editor, *m_slipFiles, [this] { close(); }, this);
    m_historyPanel = new HistoryPanel(m_slipFiles->history(), m_openPanel->historyArea);
    // The history panel is placed inside the open panel's history area and fills it with no
    // margins.
    auto *historyLayout = new QVBoxLayout(m_openPanel->historyArea);
    historyLayout->setContentsMargins(0, 0, 0, 0);
    historyLayout->addWidget(m_historyPanel);
    // An open request from the history list goes through the table as a key trigger, so the
    // before-each hook runs before the installed open action.
    connect(m_historyPanel, &HistoryPanel::openRequested, this, [this] {
        m_commands->run(Command::OpenChosenSlip, CommandTrigger{CommandSource::Key, Qt::NoModifier, Qt::NoButton});
    });
    m_groupLists = new GroupLists(m_editor, this);
    m_totalsPanel = new TotalsPanel(this);
    m_partyPanel = new PartyPanel(this);
    m_settingsPanel = new SettingsPanel(*m_settings, this);
    // Each new registration number from the settings is shown at once on the sheet's registration
    // label.
    connect(m_settings, &SettingsModel::registrationNumberChanged, this,
            [this](const QString &number) { RegistrationLabel::show(m_slipSheet->registrationLabel(), number); });
    connect(m_settingsPanel, &SettingsPanel::ruleColoursChosen, this, &MainWindow::ApplyRuleColour);

    m_hover = new HoverHighlighter(this);
    // Registers these widgets, and the settings panel's own, as hover backgrounds. The history
    // list contributes its viewport, because that is where a Qt item view receives mouse events.
    for (QWidget *background :
         {static_cast<QWidget *>(this), static_cast<QWidget *>(m_toolbar), static_cast<QWidget *>(m_slipSheet),
          static_cast<QWidget *>(m_openPanel),
          static_cast<QWidget *>(m_groupPrintBand), static_cast<QWidget *>(m_toolbar->versionLabel),
          static_cast<QWidget *>(m_totalsPanel), static_cast<QWidget *>(m_totalsPanel->customerSlipList),
          static_cast<QWidget *>(m_historyPanel->historyList->viewport())})
        m_hover->addBackground(background);
    for (QWidget *background : m_settingsPanel->backgrounds())
        m_hover->addBackground(background);
    // The two record buttons are filtered so that mouse moves over them call showForRecordButton
    // with their index 0 or 1.
    for (std::size_t i = 0; i < 2; ++i)
        m_slipSheet->recordButton(i)->installEventFilter(this);
}

// Gathers the command buttons of the toolbar, sheet, open panel and totals panel, plus the
// settings close button, the party close button and the group-print start button. Each one is
// registered with the table, so its release runs its command, and with the hover highlighter.
void MainWindow::installCommandButtons()
{
    std::vector<CommandButton *> buttons;
    for (const auto &[command, button] : m_toolbar->images())
        buttons.push_back(button);
    // The sheet's images() yields the buttons themselves; the other three regions yield
    // command-button pairs.
    for (CommandButton *button : m_slipSheet->images())
        buttons.push_back(button);
    for (const auto &[command, button] : m_openPanel->images())
        buttons.push_back(button);
    for (const auto &[command, button] : m_totalsPanel->images())
        buttons.push_back(button);
    buttons.insert(buttons.end(), {m_settingsPanel->closeButton(), m_partyPanel->closeButton, m_groupPrintBand->startButton});
    for (CommandButton *button : buttons) {
        m_commands->addButton(button);
        m_hover->addButton(button);
    }
}

void MainWindow::buildCommands()
{
    // Created first because the slip print, receipt and catalogue commands all take the print
    // service by reference.
    m_printService = new PrintService(*m_settings, this);
    // The seal stands on the slip sheet, above its fields; a slip read from its file brings its issuer's seal.
    m_seal = new SealBox(m_slipSheet);
    connect(m_slipFiles, &SlipFileActions::slipOpened, m_seal, &SealBox::SelectIssuerSeal);
    // After a slip is read from its file, tells the user when its fields hold user-defined
    // characters. An empty field list gives no message.
    connect(m_slipFiles, &SlipFileActions::slipOpened, this, [this] {
        if (const QStringList fields = UserDefinedCharacterFields(m_editor->document()); !fields.isEmpty())
            prompts().notify(UserDefinedCharacterNotice(fields), PromptIcon::Information);
    });
    // Kept in a member because printGroup hands it to PrintGroup.
    m_slipPrinting = new SlipPrintCommands(*m_commands, *m_editor, *m_slipFiles, *m_settings, *m_printService, *m_seal,
                                           this);
    // The window writes its settings first, then the default seal goes back to its file.
    connect(this, &MainWindow::shutDown, this, &MainWindow::writeBackSeal);
    // The receipt window is passed as a callback, so it is looked up when a receipt command uses
    // it rather than when ReceiptCommands is built.
    m_receiptCommands = new ReceiptCommands(*m_commands, *m_editor, *m_settings, *m_printService, *m_seal,
                                          [this]() -> ReceiptWindow & { return ensureReceiptWindow(); }, this);
    // Command objects with no stored pointer are owned by the window through their Qt parent and
    // live as long as it does.
    new SlipExportCommands(*m_commands, *m_editor, *m_slipSheet, this);
    new IssuerRecordCommands(*m_commands, *m_editor, *m_slipSheet, *m_partyPanel, *m_settings, *m_seal, this);
    m_companions = new CompanionExchange(*m_commands, *m_editor, *m_slipSheet, *m_settings, *m_groupLists, *m_guard, this);
    // When a hand-over arrives the settings panel is hidden. An announced total is stored here and
    // compared with the slip on the next window activation.
    connect(m_companions, &CompanionExchange::handOverArriving, m_settingsPanel, &QWidget::hide);
    connect(m_companions, &CompanionExchange::totalExpected, this, [this](qint32 total) { m_expectedTotal = total; });
    connect(m_companions, &CompanionExchange::continuousPrintModeEntered, this, &MainWindow::showContinuousPrintMode);
    connect(m_companions, &CompanionExchange::groupPrintRequested, this, &MainWindow::printGroup);
    new SlipFileCommands(*m_commands, *m_editor, *m_slipFiles, *m_guard, *m_openPanel, *m_slipSheet, this);
    // Typing without the mouse: Enter order, arrow keys, selection on focus.
    m_entry = new SlipEntry(*m_commands, *m_editor, *m_slipSheet, this);
    // Focusing the date field hides the settings panel.
    connect(m_entry, &SlipEntry::dateFocused, this, [this] { m_settingsPanel->hide(); });
    m_catalogue = new CatalogueCommands(*m_editor, *m_slipSheet, *m_entry, *m_settings, *m_printService,
                                      m_settingsPanel->catalogueArea(), this);
    // Focusing a row's product name scrolls that row into the visible part of the sheet.
    connect(m_entry, &SlipEntry::productNameFocused, this, &MainWindow::scrollRowIntoView);
}

ReceiptWindow &MainWindow::ensureReceiptWindow()
{
    // Returns the existing receipt window, or creates one owned by this window when none exists
    // yet.
    if (!m_receiptWindow)
        m_receiptWindow = new ReceiptWindow(this); // only before start-up has run (tests of single commands)
    return *m_receiptWindow;
}

// Continuous printing walks the group's recipients with the editor, lists, slip files, print
// service and slip print commands.
void MainWindow::printGroup(GroupPrintOrder order)
{
    PrintGroup(order, *m_editor, *m_groupLists, *m_slipFiles, *m_printService, *m_slipPrinting);
}

void MainWindow::writeBackSeal()
{
    m_seal->refreshFromFile(); // a default seal replaced meanwhile is not written over with the old one
    // Runs on shutDown: it writes the seal's shown state, tag and picture back under the data
    // root.
    WriteBackSeal(m_seal->sealShown(), m_seal->tag(), m_seal->picture(), DataRoot());
}

void MainWindow::wireCopies()
{
    // The toolbar's copy boxes show and set the settings' copies.
    auto showCopies = [this] {
        // Three copy boxes, each mirroring the settings copy of the same index.
        for (int i = 0; i < 3; ++i)
            m_toolbar->copyBoxes[static_cast<std::size_t>(i)]->setChecked(m_settings->copy(i));
    };
    for (int i = 0; i < 3; ++i) {
        // A click stores the box's state in its copy flag. The flagChanged that follows calls
        // showCopies, which re-reads all three boxes.
        connect(m_toolbar->copyBoxes[static_cast<std::size_t>(i)], &QCheckBox::clicked, this,
                [this, i](bool checked) { m_settings->setOn(SettingsModel::copyFlag(i), checked); });
    }
    // Any flag change, not only a copy flag, refreshes the three boxes.
    connect(m_settings, &SettingsModel::flagChanged, this, showCopies);
    // Sets the boxes' first state from the settings.
    showCopies();
    // The slip editor's calculation follows the setting that rounds the exclusive tax.
    connect(m_settings, &SettingsModel::flagChanged, this, [this](SettingFlag which) {
        // Only the exclusive-tax rounding flag touches the editor's calculation.
        if (which == SettingFlag::RoundExclusiveTax)
            m_settings->applyTaxRounding(*m_editor);
    });
    for (int k = 0; k < 3; ++k) {
        // The radio index is the RowLayout value. Choosing a layout changes the editor's layout,
        // and the sheetReshaped handler then re-checks the matching button, so the focus moves to
        // the date field afterwards.
        connect(m_toolbar->rowLayoutButtons[static_cast<std::size_t>(k)], &QRadioButton::clicked, this, [this, k] {
            m_editor->setLayout(static_cast<RowLayout>(k));
            m_slipSheet->dateField()->setFocus(Qt::OtherFocusReason);
        });
    }
}

void MainWindow::runCommand(Command command, Qt::KeyboardModifiers modifiers)
{
    m_commands->run(command, modifiers);
}

void MainWindow::installWindowCommands()
{
    // The settings panel is laid out by the window, so the window opens and closes it.
    m_commands->add({Command::OpenSettings, QStringLiteral("設定"), QStringLiteral("設定"), CommandPictures::gear},
                    [this](const CommandTrigger &) { OpenSettingsPanel(); });
    // The close command also carries the hover area of the settings caption, unlike the open
    // command.
    m_commands->add({Command::CloseSettings, QStringLiteral("閉じる"), QStringLiteral("閉じる"),
                     CommandPictures::closeCross, HoverArea::SettingsCaption},
                    [this](const CommandTrigger &) { CloseSettingsPanel(); });
}

void MainWindow::OpenSettingsPanel()
{
    // The catalogue is told first, then the panel is sized to the window before it shows. It is
    // raised above the sheet, and the focus ends on the catalogue's slot list.
    m_catalogue->settingsPanelOpened();
    LayOutSettingsPanel();
    m_settingsPanel->show();
    m_settingsPanel->raise();
    m_settingsPanel->setFocus(Qt::OtherFocusReason);
    m_catalogue->frame->slotList->setFocus(Qt::OtherFocusReason);
}

void MainWindow::CloseSettingsPanel()
{
    // The catalogue is told before the slip names are read back and the kinds are rebuilt.
    m_catalogue->settingsPanelClosing();
    // Blank lines between the registered slip names go before the kinds are rebuilt.
    QString names = m_settings->text(SettingText::SlipKindNames);
    // The stored names use \n line ends. They are converted to \r\n before
    // RemoveBlankSlipNameLines and back to \n before storing. The setting is written only when the
    // cleaning changed the text.
    names.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QString cleaned = RemoveBlankSlipNameLines(names);
    if (cleaned != names)
        m_settings->setText(SettingText::SlipKindNames, QString(cleaned).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    RebuildSlipKinds();
    m_settingsPanel->hide();
}

// Refills the kind list from the stored names while keeping what the field shows.
void MainWindow::RebuildSlipKinds()
{
    QComboBox *combo = m_slipSheet->kindField();
    // clear() would drop the current text, so it is saved here and restored with setEditText after
    // the list is refilled. A kind typed by hand that is not in the new list therefore survives.
    const QString current = combo->currentText();
    combo->clear();
    combo->addItems(SlipKindList(m_settings->text(SettingText::SlipKindNames)));
    combo->setEditText(current);
}

void MainWindow::ApplyRuleColour()
{
    const quint32 colour = m_settings->ruleColour();
    const quint32 whiteRuleText = m_settings->whiteRuleTextColour();
    m_slipSheet->applyRuleColour(colour, whiteRuleText);
    // Colours are BGR integers. With a white rule (0xFFFFFF), white caption text could not be read
    // on the band, so the separate white-rule text colour is used; otherwise the captions are
    // white.
    const QColor header = colour == 0xFFFFFF ? BgrColor(whiteRuleText) : QColor(Qt::white);
    // When no invoice window exists yet, only the sheet takes the new colour.
    if (m_invoiceWindow) {
        PaintBackground(m_invoiceWindow->headerBand, BgrColor(colour));
        for (std::size_t i = 0; i < 4; ++i) {
            QPalette palette = m_invoiceWindow->captions[i]->palette();
            palette.setColor(QPalette::WindowText, header);
            m_invoiceWindow->captions[i]->setPalette(palette);
        }
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A row-layout button that gets the focus scrolls the slip sheet to the top.
    if (event->type() == QEvent::FocusIn) {
        // Focus-in on any of the row-layout buttons resets the scroll value to 0, and valueChanged
        // then moves the sheet to the top.
        for (QRadioButton *option : m_toolbar->rowLayoutButtons) {
            if (watched == option)
                m_sheetScrollBar->setValue(0);
        }
    }
    if (event->type() == QEvent::MouseMove) {
        for (std::size_t i = 0; i < 2; ++i) {
            if (watched == m_slipSheet->recordButton(i))
                m_hover->showForRecordButton(static_cast<int>(i), m_slipSheet->recordButton(i));
        }
    }
    if (event->type() == QEvent::Wheel && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        // Every wheel turn in the window counts once for the sheet, wherever the pointer is; a turn that a
        // field passes on to its parents is the same event and is not counted again.
        auto *wheel = static_cast<QWheelEvent *>(event);
        // A turn passed on to parent widgets reaches the filter again as the same event object
        // with the same timestamp. Comparing both keeps a new event, allocated at an old address,
        // from being skipped.
        if (wheel != m_lastWheel || wheel->timestamp() != m_lastWheelTime) {
            m_lastWheel = wheel;
            m_lastWheelTime = wheel->timestamp();
            WheelScroll(wheel->angleDelta().y());
        }
        // The scroll bar would scroll once more by its own rule.
        if (watched == m_sheetScrollBar)
            return true;
    }
    // Every event, filtered or not, except a wheel event on the scroll bar, continues to the
    // default handling.
    return QWidget::eventFilter(watched, event);
}
