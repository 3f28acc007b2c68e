#include "app/Form1.h"

#include "app/AppInfo.h"
#include "app/BillingCommands.h"
#include "app/ContinuousBand.h"
#include "app/exchange/CompanionExchange.h"
#include "app/Form2.h"
#include "app/Form3.h"
#include "app/FormFonts.h"
#include "app/OpenPanel.h"
#include "app/PartyPanel.h"
#include "app/RegistrationLabel.h"
#include "app/ScreenUnits.h"
#include "app/SealBox.h"
#include "app/SettingsPanel.h"
#include "app/settings/SettingsModel.h"
#include "app/SlipPrintCommands.h"
#include "app/ReceiptCommands.h"
#include "app/shell/DocumentGuard.h"
#include "app/SlipFileActions.h"
#include "app/SlipSheet.h"
#include "app/ToolbarBand.h"
#include "app/TotalsPanel.h"
#include "app/catalogue/CatalogueCommands.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "storage/DataPaths.h"
#include "platform/FileOpening.h"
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
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextStream>
#include <QThreadPool>

namespace {

// Check boxes keep 0, 1 or 2 (greyed) as the settings file does.
void setFlag(QCheckBox *box, int value)
{
    box->setCheckState(value == 2 ? Qt::PartiallyChecked : (value != 0 ? Qt::Checked : Qt::Unchecked));
}

int flag(const QCheckBox *box)
{
    switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

QString toBox(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString fromBox(QString text)
{
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

} // namespace

bool Form1::Load()
{
    // 1. A second copy ends at once, silently.
    if (anotherCopyRunning())
        return false;
    // 2. The window's message hook: every wheel turn in the window passes WheelScroll (eventFilter), and
    // key messages of the companions arrive on the channel named from the window's title.
    qApp->installEventFilter(this);
    keyMessages = new KeyMessageServer(this);
    keyMessages->listen(AppTitle());
    connect(keyMessages, &KeyMessageServer::keyMessage, companions, &CompanionExchange::ReceiveKeyMessage);
    // 3. AppDataDir, and with it ProgramDriveRoot, DataRoot and SettingsPath (steps 9 and 15).
    ResolveDataPaths();
    // 4. to 6.
    m_settings->setRuleColours(m_settings->ruleColour(), 0x606060);
    setWindowTitle(AppTitle());
    m_editor->setTaxRates(TaxRates{});
    // 7. The invoice and receipt windows are created here, hidden; the rate captions of every window.
    form2 = new Form2(this);
    form3 = new Form3(this);
    const TaxRates rates = m_editor->taxRates();
    const QString rate0 = RateCaption(rates[0]);
    const QString rate1 = RateCaption(rates[1]);
    for (QLabel *label : {Picture1->LabelQ[14], PictureGD->LabelGD[14], form2->LabelQ[14], form3->LabelQ[14]})
        label->setText(rate0);
    for (QLabel *label : {Picture1->LabelQ[15], PictureGD->LabelGD[15], form2->LabelQ[15], form3->LabelQ[15]})
        label->setText(rate1);
    new BillingCommands(*m_commands, *m_editor, *slipFiles, *m_guard, *Picture2, *PictureGD, *form2, *m_settings,
                        *m_printService, *printing, *m_seal, *receiptCommands, this);
    // 10. Panels at the top-left corner, all hidden.
    PictureOption->move(0, 0);
    Picture2->move(0, 0);
    for (QWidget *panel : {static_cast<QWidget *>(PictureOption), static_cast<QWidget *>(Picture2),
                           static_cast<QWidget *>(PictureGD), static_cast<QWidget *>(PictureS),
                           static_cast<QWidget *>(PictureComR), PictureComR1})
        panel->hide();
    // 11. Icons and captions of the invoice and receipt windows.
    form2->setWindowIcon(windowIcon());
    form3->setWindowIcon(windowIcon());
    form2->setWindowTitle(AppTitle() + QStringLiteral(" -合計請求書"));
    form3->setWindowTitle(AppTitle() + QStringLiteral(" -領収証"));
    // 12. The continuous-print band and its caption.
    PictureComR->move(0, 0);
    PictureComR1->move(0, 0);
    PictureV0->LabelComR->move(0, Mm(14.817));
    // 13. Row numbers.
    for (int i = 0; i < SlipRowCount; ++i)
        Picture1->LabelGNo[static_cast<std::size_t>(i)]->setText(QString::number(i + 1));
    // 14. The month list of the invoice.
    form2->Combo1->clear();
    for (int m = 1; m <= 12; ++m)
        form2->Combo1->addItem(QString::number(m) + QStringLiteral("月"));
    // 16. The data tree.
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
    // 17 (a), (c), (d). The product catalogue.
    catalogue->startUp(DataRoot());
    // 17 (b). The history list over the slip folder, its last entry selected.
    slipFiles->startUp(DataRoot());
    // 18., 19. Slip kinds: the fixed ones, then those of "伝票名.txt"; the first is selected.
    QComboBox *kinds = Picture1->ComboDenpyou;
    kinds->clear();
    kinds->addItems(FixedSlipKinds());
    kinds->addItems(LoadSlipNameFile(ProgramDriveRoot(), ProgramFolder()));
    kinds->setCurrentIndex(0);
    m_editor->setSlipKind(kinds->itemText(0));
    // 20.
    ApplyRuleColour();
    // 21. The receipt's proviso starts empty.
    m_settings->setProvisoSource(0);
    // 22. Today's date.
    m_editor->setSlipDate(Today().toString(QStringLiteral("yyyy/MM/dd")));
    // 23. The settings file, or the first row layout.
    if (QFile::exists(SettingsPath())) {
        SettingsFile settings = CollectSettings();
        const SettingsReadResult result = ReadSettings(SettingsPath(), settings);
        ApplySettings(settings, result.complete, result.ruleColourRead, result.rebuildSlipKinds);
        catalogue->takeLegacyProducts(settings.LegacyProducts);
    } else {
        PictureV0->OptionEx[0]->setChecked(true);
        m_editor->setLayout(RowLayout::HalfSheet7);
    }
    // 24. The catalogue list, and the picker pointed at the same folder.
    catalogue->finishStartUp();
    // 25. Version caption.
    PictureV0->LabelVVer->setText(AppVersionCaption());
    // 26., 27. Label file and typeface marker.
    const LabelFile labels = ReadLabelFile(ProgramDriveRoot() + LabelFileName());
    const QString lastHonorific = m_editor->document().Honorific;
    if (labels.present)
        ApplyLabelFile(labels);
    // The label file names the honorific a slip starts with; the last slip's own choice outlives it.
    if (lastHonorific != Honorifics().constFirst())
        m_editor->setHonorific(lastHonorific);
    if (TypefaceMarkerPresent(ProgramDriveRoot()))
        ApplyTypefaceMarker();
    // 28. The sheet at the scroll bar's position.
    placeSheetAtScroll();
    // 29. to 31. The companions' tokens ("qapp5", "Parvex"); the companion exchange takes over their data.
    m_startToken = CommandLineToken(m_arguments);
    if (m_startToken == StartToken::Qapp5 && !companions->TakeAddressHandOver(true))
        return false; // the address companion's version differs: the program ends
    ExpectedTotal = 0;
    if (m_startToken == StartToken::Parvex)
        companions->ImportParcel(true);
    // 32.
    m_editor->setRecalcGate(Gate::Running);
    m_editor->markClean();
    m_loaded = true;
    m_guard->setRunning(true);
    m_guard->offerRecoveredSlip();
    return true;
}

SettingsFile Form1::CollectSettings() const
{
    const SlipDocument &doc = m_editor->document();
    SettingsFile s;
    s.Party = doc.Party;
    s.SlipKind = Picture1->ComboDenpyou->currentText();
    m_settings->writeTo(s);
    s.SpareSettingsLine = m_spareSettingsBytes;
    s.TaxOption = doc.TaxMode;
    s.Message = doc.Message;
    if (form2) {
        s.InvoiceMessage = fromBox(form2->TextMss->toPlainText());
        s.InvoiceTitle = form2->TextDenpyou->text();
        s.CheckDnoL = flag(form2->CheckDnoL);
    }
    s.WindowState = isMaximized() ? 2 : (isMinimized() ? 1 : 0);
    s.Layout = doc.Layout;
    s.Honorific = doc.Honorific;
    return s;
}

void Form1::ApplySettings(const SettingsFile &s, bool complete, bool ruleColourRead, bool rebuildKinds)
{
    // The slip's own values first, then the settings; rule colours and slip kinds follow when the file
    // held them.
    for (int i = 0; i < PartyLineCount; ++i)
        m_editor->setPartyLine(i, s.Party[i]);
    Picture1->ComboDenpyou->setEditText(s.SlipKind);
    m_editor->setSlipKind(s.SlipKind);
    m_spareSettingsBytes = s.SpareSettingsLine;
    m_editor->setTaxMode(s.TaxOption);
    m_editor->setMessage(s.Message);
    form2->TextMss->setPlainText(toBox(s.InvoiceMessage));
    form2->TextDenpyou->setText(s.InvoiceTitle);
    setFlag(form2->CheckDnoL, s.CheckDnoL);
    setWindowState(s.WindowState == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
    PictureV0->OptionEx[static_cast<std::size_t>(s.Layout)]->setChecked(true);
    m_editor->setLayout(s.Layout);
    m_editor->setHonorific(s.Honorific);
    m_settings->readFrom(s);
    RegistrationLabel::show(Picture1->LabelTouroku, m_settings->registrationNumber());
    if (ruleColourRead)
        ApplyRuleColour();
    if (rebuildKinds)
        RebuildSlipKinds();
    if (complete) {
        ApplyRuleColour();
        // Stage 9: a seal file that cannot be read as a picture is reported like a settings file cut short.
        if (!m_seal->SelectIssuerSeal())
            prompts().notify(SettingsReadWarning(9), PromptIcon::Exclamation);
    }
}

void Form1::ApplyLabelFile(const LabelFile &labels)
{
    for (const LabelOverride &o : labels.overrides) {
        const auto k = static_cast<std::size_t>(o.index);
        switch (o.target) {
        case LabelTarget::MainLabelQ:
            if (k < Picture1->LabelQ.size() && Picture1->LabelQ[k])
                Picture1->LabelQ[k]->setText(o.text);
            break;
        case LabelTarget::TaxOption:
            if (k < Picture1->OptionZ.size())
                Picture1->OptionZ[k]->setText(o.text);
            break;
        case LabelTarget::CurrencyMark:
            SetCurrencyMark(o.text);
            break;
        case LabelTarget::Honorific:
            Picture1->ComboKeisyou->setEditText(o.text);
            m_editor->setHonorific(o.text);
            break;
        case LabelTarget::InvoiceLabelQ:
            if (k < form2->LabelQ.size() && form2->LabelQ[k])
                form2->LabelQ[k]->setText(o.text);
            break;
        }
    }
}

void Form1::ApplyTypefaceMarker()
{
    m_typefacesSwitched = true;
    const QString issuerFace = Picture1->Text1[5]->font().family();
    const QString kindFace = Picture1->ComboDenpyou->font().family();
    auto face = [](QWidget *w, const QString &family) { w->setFont(WithFamily(w->font(), family)); };
    for (std::size_t i = 0; i < 5; ++i) {
        face(Picture1->Text1[i], issuerFace);
        face(form2->Text1[i], issuerFace);
    }
    face(Picture1->TextMss, issuerFace);
    face(form2->TextMss, issuerFace);
    for (std::size_t i = 0; i < SlipRowCount; ++i)
        for (QWidget *w : {Picture1->TextHinmei[i], Picture1->TextSuu[i], Picture1->TextTanka[i],
                           Picture1->TextKingaku[i], Picture1->TextBikou[i]})
            face(w, kindFace);
    for (std::size_t j = 0; j < TotalsRowCount; ++j)
        for (QWidget *w : {Picture1->LabelShoukei[j], Picture1->LabelZeikin[j], Picture1->LabelGoukei[j]})
            face(w, kindFace);
    for (QWidget *w : form2->Text2)
        face(w, kindFace);
    face(form2->MSFlexGrid1, kindFace);
}

void Form1::closeEvent(QCloseEvent *event)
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

bool Form1::ConfirmDiscardChanges()
{
    return m_guard->confirmDiscardChanges();
}

void Form1::KeepUnsavedSlip()
{
    m_guard->keepUnsavedSlip();
}

void Form1::CloseWithoutAsking()
{
    m_guard->closeWithoutAsking();
}

void Form1::writeSettingsAtShutdown()
{
    if (m_shutDown || !m_loaded)
        return;
    m_shutDown = true;
    m_guard->setRunning(false);
    m_guard->forgetKeptSlipIfSaved();
    qApp->removeEventFilter(this);
    delete keyMessages;
    keyMessages = nullptr;
    QString error;
    if (!WriteSettings(SettingsPath(), CollectSettings(), &error)) {
        const QString reason = FileErrorReason(error);
        if (m_guard->closingUnattended())
            QTextStream(stderr) << "pelmo: " << SettingsPath() << ": " << reason << Qt::endl;
        else
            prompts().notify(QStringLiteral("設定ファイル ") + SettingsPath()
                             + QStringLiteral(" を保存できませんでした。\n") + reason);
    }
    if (form2)
        form2->hide();
    if (form3)
        form3->hide();
    emit shutDown();
}

void Form1::openLocalFile(const QString &path)
{
    OpenFileOrTellPath(path);
}

void Form1::openAddress(const QString &address)
{
    shell().openUrl(address);
}

bool Form1::anotherCopyRunning()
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
