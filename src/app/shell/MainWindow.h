#pragma once

#include "app/common/Command.h"
#include "core/SlipDocument.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>

class CatalogueCommands;
class CommandTable;
class DocumentGuard;
class PrintService;
class QTimer;
class SealBox;
class CompanionExchange;
class GroupPrintBand;
class InvoiceWindow;
class ReceiptWindow;
class GroupLists;
class HistoryPanel;
class HoverHighlighter;
class CommandButton;
class KeyMessageServer;
class OpenPanel;
class PartyPanel;
class QScrollBar;
class ReceiptCommands;
class SettingsModel;
class SettingsPanel;
class SingleInstance;
class SlipEditor;
class SlipFileActions;
class SlipSheet;
class SlipSheetBinding;
class SlipPrintCommands;
class SlipEntry;
class ToolbarBand;
class TotalsPanel;
struct LabelFile;
struct SettingsFile;
enum class GroupPrintOrder;

// The main window: the slip editor and the hub of the program. It holds the toolbar band, the slip sheet
// with its scroll bar and the panels, wires them to one another and runs the commands of its buttons.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    // arguments: the command line after the program name ("qapp5" and "Parvex" are the companions' tokens).
    explicit MainWindow(const QStringList &arguments = {}, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence, run once before the window is first shown. Returns false when another copy of
    // the program is already running: the caller then ends at once, silently, with status 0.
    bool startUp();

    SlipEditor &editor() { return *m_editor; }
    SettingsModel &settings() { return *m_settings; }

    // The regions of the window and the objects behind them, by role (the tests drive the window through
    // them; the commands get only the services they use).
    ToolbarBand *toolbar() const { return m_toolbar; }
    SlipSheet *slipSheet() const { return m_slipSheet; }
    QScrollBar *sheetScrollBar() const { return m_sheetScrollBar; }
    SettingsPanel *settingsPanel() const { return m_settingsPanel; }
    OpenPanel *openPanel() const { return m_openPanel; }
    TotalsPanel *totalsPanel() const { return m_totalsPanel; }
    PartyPanel *partyPanel() const { return m_partyPanel; }
    GroupPrintBand *groupPrintBand() const { return m_groupPrintBand; }
    InvoiceWindow *invoiceWindow() const { return m_invoiceWindow; }
    ReceiptWindow *receiptWindow() const { return m_receiptWindow; }
    HoverHighlighter *hover() const { return m_hover; }
    KeyMessageServer *keyMessages() const { return m_keyMessages; }
    HistoryPanel *historyPanel() const { return m_historyPanel; }
    SlipFileActions *slipFiles() const { return m_slipFiles; }
    SlipPrintCommands *slipPrinting() const { return m_slipPrinting; }
    CatalogueCommands *catalogue() const { return m_catalogue; }
    GroupLists *groupLists() const { return m_groupLists; }
    CompanionExchange *companions() const { return m_companions; }
    // The total a parcel companion announced for the slip it handed over; checked once the window has
    // laid the slip out (0: none).
    qint32 expectedTotal() const { return m_expectedTotal; }
    void setExpectedTotal(qint32 total) { m_expectedTotal = total; }

    // Runs a command of the window through its command table, as code does (the tests drive the window so).
    void runCommand(Command command, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The services the window hands to its commands.
    CommandTable &commands() { return *m_commands; }
    DocumentGuard &documentGuard() { return *m_guard; }
    PrintService &printService() { return *m_printService; }
    SealBox &seal() { return *m_seal; }
    void ApplyRuleColour();
    void RebuildSlipKinds();
    void OpenSettingsPanel();
    void CloseSettingsPanel();
    // The window's layout on resizing (sizes below the minimum change nothing).
    void LayOutWindow();
    void LayOutSettingsPanel();
    // Scrolls the slip sheet (28-row layout only) as one wheel notch does: up for a positive distance.
    void WheelScroll(int distance);
    // The settings of the window as the settings file keeps them, and back.
    SettingsFile CollectSettings() const;
    void ApplySettings(const SettingsFile &settings, bool complete, bool ruleColourRead, bool rebuildKinds);
    // The label file's overrides applied to the captions (and the currency mark and the honorific).
    void ApplyLabelFile(const LabelFile &labels);
    // The typeface marker: customer lines and messages take the issuer's face, rows and totals the slip kind's.
    void ApplyTypefaceMarker();
    // True once the typeface marker switched the faces; the printout then uses the same faces.
    bool typefacesSwitched() const { return m_typefacesSwitched; }

    // Before the slip on screen is replaced or the window closes: when it has unsaved changes, asks
    // "伝票が変更されています。保存しますか？" (はい saves, いいえ discards, キャンセル returns). True when the
    // caller may go on.
    bool ConfirmDiscardChanges();
    // Closing when nobody can be asked (a signal, the end of the desktop session): an unsaved slip is kept in
    // the recovery file, which the next start offers to restore.
    void CloseWithoutAsking();
    void KeepUnsavedSlip();

    static constexpr int MinimumWidthTwips = 10590;
    static constexpr int MinimumHeightTwips = 6300;

signals:
    // Emitted when the window has written its settings and is about to end.
    void shutDown();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Regions of the window.
    ToolbarBand *m_toolbar = nullptr;
    SlipSheet *m_slipSheet = nullptr;
    QScrollBar *m_sheetScrollBar = nullptr;
    SettingsPanel *m_settingsPanel = nullptr;
    OpenPanel *m_openPanel = nullptr;
    TotalsPanel *m_totalsPanel = nullptr;
    PartyPanel *m_partyPanel = nullptr;
    GroupPrintBand *m_groupPrintBand = nullptr;
    QWidget *m_groupPrintOverlay = nullptr;
    InvoiceWindow *m_invoiceWindow = nullptr;
    ReceiptWindow *m_receiptWindow = nullptr;
    HoverHighlighter *m_hover = nullptr;
    // The window's key-message channel, listening under the window's title from start-up to shutdown;
    // the companion exchange handles what arrives (keyMessage signal).
    KeyMessageServer *m_keyMessages = nullptr;
    // The history list and its search, inside the open panel; the slip file commands.
    HistoryPanel *m_historyPanel = nullptr;
    SlipFileActions *m_slipFiles = nullptr;
    // Printing the slip.
    SlipPrintCommands *m_slipPrinting = nullptr;
    // The product catalogue: its editor in the settings panel, the picker on the rows, CSV and list.
    CatalogueCommands *m_catalogue = nullptr;
    // The receipt: the slip's hand-over and the receipt window's print command.
    ReceiptCommands *m_receiptCommands = nullptr;
    // The recipients of continuous printing.
    GroupLists *m_groupLists = nullptr;
    // The companion exchange: hand-overs to and from the companions, their keys, continuous printing.
    CompanionExchange *m_companions = nullptr;

    // The total a parcel companion announced, until it is checked.
    qint32 m_expectedTotal = 0;

    void buildRegions();
    void installWindowCommands();
    void wireCopies();
    void placeSheetAtScroll();
    void checkExpectedTotal();
    void buildCommands();
    void installCommandButtons();
    void scrollRowIntoView(int row);
    void showContinuousPrintMode();
    void printGroup(GroupPrintOrder order);
    void writeBackSeal();
    ReceiptWindow &ensureReceiptWindow();
    bool anotherCopyRunning();
    void writeSettingsAtShutdown();
    void writeSettingsWhenChanged();
    void writeSettingsNow();
    void listenForKeyMessages();
    void createDocumentWindows();
    void hidePanels();
    void prepareDataTree();
    void loadSlipKinds();
    void readSettingsFile();
    void applyLabelFileAndTypefaces();
    bool takeStartToken();

    QStringList m_arguments;
    CommandTable *m_commands = nullptr;
    DocumentGuard *m_guard = nullptr;
    PrintService *m_printService = nullptr;
    SealBox *m_seal = nullptr;
    SlipEditor *m_editor = nullptr;
    SettingsModel *m_settings = nullptr;
    SlipSheetBinding *m_binding = nullptr;
    SlipEntry *m_entry = nullptr;
    QByteArray m_spareSettingsBytes;
    std::unique_ptr<SingleInstance> m_instance;
    bool m_typefacesSwitched = false;
    bool m_loaded = false;
    bool m_shutDown = false;
    QTimer *m_settingsWriter = nullptr; // writes the settings file shortly after a setting changed
    bool m_settingsWriteFailed = false;  // the last write failed and was told: the next failure is not
    const QEvent *m_lastWheel = nullptr;
    quint64 m_lastWheelTime = 0;
};
