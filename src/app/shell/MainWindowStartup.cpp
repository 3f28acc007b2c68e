#include "app/shell/MainWindow.h"
#include "app/common/CommandTable.h"

#include "app/common/AppInfo.h"
#include "app/billing/BillingCommands.h"
#include "app/exchange/GroupPrintBand.h"
#include "app/exchange/CompanionExchange.h"
#include "app/billing/InvoiceWindow.h"
#include "app/receipt/ReceiptWindow.h"
#include "app/slip/FormFonts.h"
#include "app/history/OpenPanel.h"
#include "app/parties/PartyPanel.h"
#include "app/slip/RegistrationLabel.h"
#include "app/common/ScreenUnits.h"
#include "app/printing/SealBox.h"
#include "app/settings/SettingsPanel.h"
#include "app/printing/PrintService.h"
#include "settings/SettingsModel.h"
#include "app/printing/SlipPrintCommands.h"
#include "app/receipt/ReceiptCommands.h"
#include "app/history/DocumentGuard.h"
#include "core/LineBreaks.h"
#include "app/history/SlipFileActions.h"
#include "app/slip/SlipSheet.h"
#include "app/shell/ToolbarBand.h"
#include "app/billing/TotalsPanel.h"
#include "app/catalogue/CatalogueCommands.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "print/forms/SlipFormGeometry.h"
#include "storage/DataPaths.h"
#include "platform/KeyMessage.h"
#include "storage/IssuedArchive.h"
#include "storage/SafeWrite.h"
#include "storage/SlipFileName.h"
#include "storage/SlipHistory.h"
#include "catalogue/ProductCatalogue.h"
#include "parties/IssuerRecords.h"
#include "platform/Shell.h"
#include "platform/SingleInstance.h"
#include "storage/LabelFile.h"
#include "storage/SettingsFile.h"
#include "storage/FileErrors.h"
#include "storage/SettingsStartup.h"
#include "storage/SlipRecovery.h"
#include "storage/SlipNames.h"

#include <QFileInfo>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>
#include <QThreadPool>

bool MainWindow::startUp()
{
    // A second copy ends at once, silently.
    if (anotherCopyRunning())
        return false;
    listenForKeyMessages();
    // The data folder, and with it the program drive, the slip folders and the settings file's path.
    ResolveDataPaths();
    m_settings->setRuleColours(m_settings->ruleColour(), 0x606060);
    setWindowTitle(AppTitle());
    m_editor->setTaxRates(TaxRates{});
    createDocumentWindows();
    hidePanels();
    prepareDataTree();
    m_catalogue->startUp(DataRoot());
    // The history list over the slip folder, its last entry selected.
    m_slipFiles->startUp(DataRoot());
    loadSlipKinds();
    ApplyRuleColour();
    m_settings->setProvisoSource(0); // the receipt's proviso starts empty
    m_editor->setDateToday();
    readSettingsFile();
    // The catalogue list, and the picker pointed at the same folder.
    m_catalogue->finishStartUp();
    m_toolbar->versionLabel->setText(AppVersionCaption());
    applyLabelFileAndTypefaces();
    placeSheetAtScroll();
    if (!takeStartToken())
        return false; // the address companion's version differs: the program ends
    m_editor->setRecalcGate(Gate::Running);
    m_editor->markClean();
    m_loaded = true;
    writeSettingsWhenChanged();
    m_guard->setRunning(true);
    m_guard->offerRecoveredSlip();
    return true;
}

void MainWindow::listenForKeyMessages()
{
    // Every wheel turn in the window passes WheelScroll (eventFilter), and the companions' key messages
    // arrive on the channel named from the window's title.
    qApp->installEventFilter(this);
    m_keyMessages = new KeyMessageServer(this);
    m_keyMessages->listen(AppTitle());
    connect(m_keyMessages, &KeyMessageServer::keyMessage, m_companions, &CompanionExchange::ReceiveKeyMessage);
}

void MainWindow::createDocumentWindows()
{
    // The invoice and receipt windows are created hidden and only hidden afterwards, so their fields
    // persist between openings; every window shows the rates' captions.
    m_invoiceWindow = new InvoiceWindow(this);
    m_receiptWindow = new ReceiptWindow(this);
    m_commands->addButton(m_receiptWindow->printButton);
    const TaxRates rates = m_editor->taxRates();
    const QString rate0 = RateCaption(rates[0]);
    const QString rate1 = RateCaption(rates[1]);
    for (QLabel *label : {m_slipSheet->caption(SlipSlot::FirstRate), m_totalsPanel->captions[TotalsPanel::FirstRateSlot], m_invoiceWindow->captions[InvoiceSlot::FirstRate],
                          m_receiptWindow->captions[ReceiptWindow::FirstRateSlot]})
        label->setText(rate0);
    for (QLabel *label : {m_slipSheet->caption(SlipSlot::SecondRate), m_totalsPanel->captions[TotalsPanel::SecondRateSlot], m_invoiceWindow->captions[InvoiceSlot::SecondRate],
                          m_receiptWindow->captions[ReceiptWindow::SecondRateSlot]})
        label->setText(rate1);
    new BillingCommands(*m_commands, *m_editor, *m_slipFiles, *m_guard, *m_openPanel, *m_totalsPanel, *m_invoiceWindow,
                        *m_settings, *m_printService, *m_slipPrinting, *m_seal, *m_receiptCommands, this);
    m_invoiceWindow->setWindowIcon(windowIcon());
    m_receiptWindow->setWindowIcon(windowIcon());
    m_invoiceWindow->setWindowTitle(AppTitle() + QStringLiteral(" -合計請求書"));
    m_receiptWindow->setWindowTitle(AppTitle() + QStringLiteral(" -領収証"));
    m_invoiceWindow->closingMonthCombo->clear();
    for (int m = 1; m <= 12; ++m)
        m_invoiceWindow->closingMonthCombo->addItem(QString::number(m) + QStringLiteral("月"));
}

void MainWindow::hidePanels()
{
    // Panels at the top-left corner, all hidden; the continuous-print band and its caption in place.
    m_settingsPanel->move(0, 0);
    m_openPanel->move(0, 0);
    for (QWidget *panel : {static_cast<QWidget *>(m_settingsPanel), static_cast<QWidget *>(m_openPanel),
                           static_cast<QWidget *>(m_totalsPanel), static_cast<QWidget *>(m_partyPanel),
                           static_cast<QWidget *>(m_groupPrintBand), m_groupPrintOverlay})
        panel->hide();
    m_groupPrintBand->move(0, 0);
    m_groupPrintOverlay->move(0, 0);
    m_toolbar->groupPrintCaption->move(0, Mm(14.817));
    for (int i = 0; i < SlipRowCount; ++i)
        m_slipSheet->rowNumberLabel(i)->setText(QString::number(i + 1));
}

void MainWindow::prepareDataTree()
{
    CreateDataTree(DataRoot());
    // Temporary files left by saves that were cut off (a crash, a lost network drive).
    // The desktop too: PDFs, exports and invoice CSV files are written there the same safe way.
    QStringList writtenFolders{SlipFolder(DataRoot()), CatalogueFolder(DataRoot()),
                               IssuerRecordFolder(DataRoot()), AppDataDir(),
                               QFileInfo(SettingsPath()).absolutePath(), DesktopFolder()};
    writtenFolders += ArchiveFolders(DataRoot());
    // Off the window's thread: a slip folder of 100,000 files takes a while to read through, and only
    // files older than a save can take are removed, so nothing waits for it.
    QThreadPool::globalInstance()->start([writtenFolders] {
        for (const QString &folder : writtenFolders)
            RemoveStaleTemporaryFiles(folder);
    });
}

void MainWindow::loadSlipKinds()
{
    // The fixed slip kinds, then those of "伝票名.txt"; the first is selected.
    QComboBox *kinds = m_slipSheet->kindField();
    kinds->clear();
    kinds->addItems(FixedSlipKinds());
    kinds->addItems(LoadSlipNameFile(ProgramDriveRoot(), ProgramFolder()));
    kinds->setCurrentIndex(0);
    m_editor->setSlipKind(kinds->itemText(0));
}

void MainWindow::readSettingsFile()
{
    // The settings file, or the first row layout.
    if (QFile::exists(SettingsPath())) {
        SettingsFile settings = CollectSettings();
        const SettingsReadResult result = ReadSettings(SettingsPath(), settings);
        ApplySettings(settings, result.complete, result.ruleColourRead, result.rebuildSlipKinds);
        m_catalogue->takeLegacyProducts(settings.LegacyProducts);
    } else {
        m_toolbar->rowLayoutButtons[0]->setChecked(true);
        m_editor->setLayout(RowLayout::HalfSheet7);
    }
}

void MainWindow::applyLabelFileAndTypefaces()
{
    // Read once: the screen shows it and every printout's options are made from it.
    const FormLabels formLabels = FormLabels::read();
    m_printService->setFormLabels(formLabels);
    const LabelFile &labels = formLabels.file;
    const QString lastHonorific = m_editor->document().Honorific;
    if (labels.present)
        ApplyLabelFile(labels);
    // The label file names the honorific a slip starts with; the last slip's own choice outlives it.
    if (lastHonorific != Honorifics().constFirst())
        m_editor->setHonorific(lastHonorific);
    if (formLabels.typefacesSwitched)
        ApplyTypefaceMarker();
}

bool MainWindow::takeStartToken()
{
    // A companion that started the program hands its data over at once; the exchange takes it.
    const StartToken token = CommandLineToken(m_arguments);
    if (token == StartToken::AddressHandOver && !m_companions->TakeAddressHandOver(true))
        return false;
    m_expectedTotal = 0;
    if (token == StartToken::ParcelImport)
        m_companions->ImportParcel(true);
    return true;
}

SettingsFile MainWindow::CollectSettings() const
{
    const SlipDocument &doc = m_editor->document();
    SettingsFile s;
    s.Party = doc.Party;
    s.SlipKind = m_slipSheet->kindField()->currentText();
    m_settings->writeTo(s);
    s.SpareSettingsLine = m_spareSettingsBytes;
    s.TaxOption = doc.TaxMode;
    s.Message = doc.Message;
    if (m_invoiceWindow) {
        s.InvoiceMessage = FileLines(m_invoiceWindow->messageEdit->toPlainText());
        s.InvoiceTitle = m_invoiceWindow->titleEdit->text();
    }
    s.WindowState = isMaximized() ? 2 : (isMinimized() ? 1 : 0);
    s.Layout = doc.Layout;
    s.Honorific = doc.Honorific;
    return s;
}

void MainWindow::ApplySettings(const SettingsFile &s, bool complete, bool ruleColourRead, bool rebuildKinds)
{
    // The slip's own values first, then the settings; rule colours and slip kinds follow when the file
    // held them.
    for (int i = 0; i < PartyLineCount; ++i)
        m_editor->setPartyLine(i, s.Party[i]);
    m_slipSheet->kindField()->setEditText(s.SlipKind);
    m_editor->setSlipKind(s.SlipKind);
    m_spareSettingsBytes = s.SpareSettingsLine;
    m_editor->setTaxMode(s.TaxOption);
    m_editor->setMessage(s.Message);
    m_invoiceWindow->messageEdit->setPlainText(EditorLines(s.InvoiceMessage));
    m_invoiceWindow->titleEdit->setText(s.InvoiceTitle);
    setWindowState(s.WindowState == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
    m_toolbar->rowLayoutButtons[static_cast<std::size_t>(s.Layout)]->setChecked(true);
    m_editor->setLayout(s.Layout);
    m_editor->setHonorific(s.Honorific);
    m_settings->readFrom(s);
    RegistrationLabel::show(m_slipSheet->registrationLabel(), m_settings->registrationNumber());
    if (ruleColourRead)
        ApplyRuleColour();
    if (rebuildKinds)
        RebuildSlipKinds();
    if (complete) {
        ApplyRuleColour();
        // A seal file that cannot be read as a picture is reported like a settings file cut short (the
        // warning of the stage after the last group of lines).
        if (!m_seal->SelectIssuerSeal())
            prompts().notify(SettingsReadWarning(SettingsReadComplete), PromptIcon::Exclamation);
    }
}

void MainWindow::ApplyLabelFile(const LabelFile &labels)
{
    for (const LabelOverride &o : labels.overrides) {
        const auto k = static_cast<std::size_t>(o.index);
        switch (o.target) {
        case LabelTarget::MainCaption:
            if (QLabel *caption = m_slipSheet->caption(k))
                caption->setText(o.text);
            break;
        case LabelTarget::TaxOption:
            if (k < 2)
                m_slipSheet->taxModeButton(static_cast<int>(k))->setText(o.text);
            break;
        case LabelTarget::CurrencyMark:
            SetCurrencyMark(o.text);
            break;
        case LabelTarget::Honorific:
            m_slipSheet->honorificField()->setEditText(o.text);
            m_editor->setHonorific(o.text);
            break;
        case LabelTarget::InvoiceCaption:
            if (k < m_invoiceWindow->captions.size() && m_invoiceWindow->captions[k])
                m_invoiceWindow->captions[k]->setText(o.text);
            break;
        }
    }
}

void MainWindow::ApplyTypefaceMarker()
{
    m_typefacesSwitched = true;
    // The faces are the slip sheet's: the issuer lines' and the slip kind's. Each window switches its own fields.
    const SwitchedFaces faces = m_slipSheet->markerFaces();
    m_slipSheet->switchFaces(faces);
    m_invoiceWindow->switchFaces(faces);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A close ends the program and writes the settings. Unsaved typing is never lost without a question;
    // when nobody can be asked it goes to the recovery file.
    if (m_loaded && !m_shutDown && !m_guard->closingUnattended() && !m_guard->confirmDiscardChanges()) {
        event->ignore();
        return;
    }
    writeSettingsAtShutdown();
    event->accept();
    QWidget::closeEvent(event);
}

bool MainWindow::ConfirmDiscardChanges()
{
    return m_guard->confirmDiscardChanges();
}

void MainWindow::KeepUnsavedSlip()
{
    m_guard->keepUnsavedSlip();
}

void MainWindow::CloseWithoutAsking()
{
    m_guard->closeWithoutAsking();
}

void MainWindow::writeSettingsWhenChanged()
{
    // A setting reaches pelmo-batch and the next start at once, and a crash loses none: the settings file
    // is written (safely, as at close) shortly after a setting changed; typing a copy name writes it once.
    m_settingsWriter = new QTimer(this);
    m_settingsWriter->setSingleShot(true);
    m_settingsWriter->setInterval(400);
    connect(m_settingsWriter, &QTimer::timeout, this, &MainWindow::writeSettingsNow);
    const auto soon = [this] {
        if (m_loaded && !m_shutDown)
            m_settingsWriter->start();
    };
    connect(m_settings, &SettingsModel::flagChanged, this, soon);
    connect(m_settings, &SettingsModel::textChanged, this, soon);
    connect(m_settings, &SettingsModel::ruleColoursChanged, this, soon);
    connect(m_settings, &SettingsModel::provisoSourceChanged, this, soon);
    connect(m_settings, &SettingsModel::registrationNumberChanged, this, soon);
    connect(m_settings, &SettingsModel::closingDayChanged, this, soon);
    connect(m_settings, &SettingsModel::qualifiedDocumentChanged, this, soon);
}

void MainWindow::writeSettingsNow()
{
    if (m_shutDown || !m_loaded)
        return;
    QString error;
    if (WriteSettings(SettingsPath(), CollectSettings(), &error)) {
        m_settingsWriteFailed = false;
        return;
    }
    if (m_settingsWriteFailed)
        return; // told already; the close tries again and tells
    m_settingsWriteFailed = true;
    prompts().notify(QStringLiteral("設定ファイル ") + SettingsPath() + QStringLiteral(" を保存できませんでした。\n") +
                     FileErrorReason(error));
}

void MainWindow::writeSettingsAtShutdown()
{
    if (m_shutDown || !m_loaded)
        return;
    m_shutDown = true;
    if (m_settingsWriter)
        m_settingsWriter->stop();
    m_guard->setRunning(false);
    m_guard->forgetKeptSlipIfSaved();
    qApp->removeEventFilter(this);
    delete m_keyMessages;
    m_keyMessages = nullptr;
    QString error;
    if (!WriteSettings(SettingsPath(), CollectSettings(), &error)) {
        const QString reason = FileErrorReason(error);
        if (m_guard->closingUnattended())
            QTextStream(stderr) << "pelmo: " << SettingsPath() << ": " << reason << Qt::endl;
        else
            prompts().notify(QStringLiteral("設定ファイル ") + SettingsPath()
                             + QStringLiteral(" を保存できませんでした。\n") + reason);
    }
    if (m_invoiceWindow)
        m_invoiceWindow->hide();
    if (m_receiptWindow)
        m_receiptWindow->hide();
    emit shutDown();
}

bool MainWindow::anotherCopyRunning()
{
    // One running copy per user, held for the whole run.
    if (SingleInstance::defaultLockPath().isEmpty()) {
        // Without a private runtime folder the program still starts, only without those two services.
        prompts().notify(QStringLiteral("実行時フォルダー（") + QDir::homePath()
                             + QStringLiteral("/.cache/pelmo-runtime）を作成できませんでした。\n"
                                              "このため、二重起動の防止と連携アプリからの受け取りは働きません。"),
                         PromptIcon::Exclamation);
        return false;
    }
    m_instance = std::make_unique<SingleInstance>();
    if (m_instance->tryAcquire())
        return false;
    m_instance.reset();
    return true;
}
