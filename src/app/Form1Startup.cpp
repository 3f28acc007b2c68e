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
#include "app/ScreenUnits.h"
#include "app/SealBox.h"
#include "app/SettingsPanel.h"
#include "app/SlipPrintCommands.h"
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
    WhiteRuleTextColor = 0x606060;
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
    new BillingCommands(*this);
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
    // 21. Receipt proviso sources.
    QComboBox *tadashi = PictureOption->ComboTadashi;
    tadashi->clear();
    tadashi->addItems({QStringLiteral("空欄"), QStringLiteral("1行目の品名"), QStringLiteral("伝票No."),
                       QStringLiteral("伝票No.＋日付")});
    tadashi->setCurrentIndex(0);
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
    OfferRecoveredSlip();
    return true;
}

SettingsFile Form1::CollectSettings() const
{
    const SlipDocument &doc = m_editor->document();
    SettingsFile s;
    s.Party = doc.Party;
    s.SlipKind = Picture1->ComboDenpyou->currentText();
    s.PrintPosition = {PictureOption->TextIchi[0]->text(), PictureOption->TextIchi[1]->text()};
    s.SpareSettingsLine = m_spareSettingsBytes;
    s.CheckOld = flag(PictureOption->CheckOld);
    s.TaxOption = doc.TaxMode;
    for (std::size_t i = 0; i < 3; ++i) {
        s.CheckHikae[i] = flag(PictureOption->CheckHikae[i]);
        s.TextHikae[i] = PictureOption->TextHikae[i]->text();
    }
    s.Message = doc.Message;
    s.Check1 = flag(PictureOption->Check1);
    if (form2) {
        s.InvoiceMessage = fromBox(form2->TextMss->toPlainText());
        s.InvoiceTitle = form2->TextDenpyou->text();
        s.CheckDnoL = flag(form2->CheckDnoL);
    }
    s.CheckSendData = flag(PictureOption->CheckSendData);
    s.Check45 = {flag(PictureOption->Check45[0]), flag(PictureOption->Check45[1])};
    s.CheckGNo = flag(PictureOption->CheckGNo);
    s.WindowState = isMaximized() ? 2 : (isMinimized() ? 1 : 0);
    s.RuleColour = static_cast<int>(PictureOption->ruleColour());
    s.Layout = doc.Layout;
    s.WhiteRuleTextColor = static_cast<int>(WhiteRuleTextColor);
    s.ComboTadashi = PictureOption->ComboTadashi->currentIndex();
    s.TextDenName = fromBox(PictureOption->TextDenName->toPlainText());
    s.CheckSTELNO = flag(PictureOption->CheckSTELNO);
    s.RegistrationNumber = PictureOption->registrationNumber();
    s.CheckQualified = flag(PictureOption->CheckTekikaku);
    s.CheckArchive = flag(PictureOption->CheckDenshi);
    s.Honorific = doc.Honorific;
    s.SimplifiedInvoice = flag(PictureOption->simplifiedInvoiceBox);
    return s;
}

void Form1::ApplySettings(const SettingsFile &s, bool complete, bool ruleColourRead, bool rebuildKinds)
{
    // In the order of the file; boxes and options run their own handling as a click would.
    for (int i = 0; i < PartyLineCount; ++i)
        m_editor->setPartyLine(i, s.Party[i]);
    Picture1->ComboDenpyou->setEditText(s.SlipKind);
    m_editor->setSlipKind(s.SlipKind);
    PictureOption->TextIchi[0]->setText(s.PrintPosition[0]);
    PictureOption->TextIchi[1]->setText(s.PrintPosition[1]);
    m_spareSettingsBytes = s.SpareSettingsLine;
    setFlag(PictureOption->CheckOld, s.CheckOld);
    m_editor->setTaxMode(s.TaxOption);
    setFlag(PictureOption->CheckHikae[0], s.CheckHikae[0]);
    m_editor->setMessage(s.Message);
    setFlag(PictureOption->Check1, s.Check1);
    form2->TextMss->setPlainText(toBox(s.InvoiceMessage));
    form2->TextDenpyou->setText(s.InvoiceTitle);
    PictureOption->TextHikae[0]->setText(s.TextHikae[0]);
    setFlag(form2->CheckDnoL, s.CheckDnoL);
    setFlag(PictureOption->CheckSendData, s.CheckSendData);
    setFlag(PictureOption->Check45[0], s.Check45[0]);
    setFlag(PictureOption->Check45[1], s.Check45[1]);
    setFlag(PictureOption->CheckGNo, s.CheckGNo);
    setWindowState(s.WindowState == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
    PictureOption->setRuleColour(static_cast<quint32>(s.RuleColour));
    if (ruleColourRead)
        ApplyRuleColour();
    setFlag(PictureOption->CheckHikae[1], s.CheckHikae[1]);
    PictureOption->TextHikae[1]->setText(s.TextHikae[1]);
    PictureV0->OptionEx[static_cast<std::size_t>(s.Layout)]->setChecked(true);
    m_editor->setLayout(s.Layout);
    WhiteRuleTextColor = static_cast<quint32>(s.WhiteRuleTextColor);
    PictureOption->ComboTadashi->setCurrentIndex(s.ComboTadashi);
    PictureOption->TextDenName->setPlainText(toBox(s.TextDenName));
    if (rebuildKinds)
        RebuildSlipKinds();
    setFlag(PictureOption->CheckSTELNO, s.CheckSTELNO);
    setFlag(PictureOption->CheckHikae[2], s.CheckHikae[2]);
    PictureOption->TextHikae[2]->setText(s.TextHikae[2]);
    PictureOption->setRegistrationNumber(s.RegistrationNumber);
    setFlag(PictureOption->CheckTekikaku, s.CheckQualified);
    setFlag(PictureOption->CheckDenshi, s.CheckArchive);
    m_editor->setHonorific(s.Honorific);
    setFlag(PictureOption->simplifiedInvoiceBox, s.SimplifiedInvoice);
    if (complete) {
        ApplyRuleColour();
        // Stage 9: a seal file that cannot be read as a picture is reported like a settings file cut short.
        if (!printing->PictureSTMP->SelectIssuerSeal())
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
    if (m_loaded && !m_shutDown && !m_closingUnattended && !ConfirmDiscardChanges()) {
        event->ignore();
        return;
    }
    writeSettingsAtShutdown();
    event->accept();
    QWidget::closeEvent(event);
}

bool Form1::ConfirmDiscardChanges()
{
    if (!m_editor->isModified())
        return true;
    switch (prompts().ask(AppTitle(), QStringLiteral("伝票が変更されています。保存しますか？"), PromptIcon::Question,
                          PromptButtons::YesNoCancel)) {
    case PromptAnswer::Yes: return slipFiles->saveSlip(false).saved;
    case PromptAnswer::No: return true;
    default: return false;
    }
}

bool Form1::openChosenSlip(const QString &title)
{
    SlipHistory &history = *slipFiles->history();
    history.waitForListing(); // the newest slip is selected once the folder is read
    const QString chosen = history.selectedName();
    if (!chosen.isEmpty()) {
        if (!ConfirmDiscardChanges())
            return false;
        // Saving the slip on screen selects its own file in the list: the chosen one is opened all the same.
        if (history.selectedName() != chosen && !history.selectName(chosen)) {
            prompts().ask(title, chosen + QStringLiteral(" が見つかりません。"), PromptIcon::Exclamation,
                          PromptButtons::Ok);
            return false;
        }
    }
    return slipFiles->openSelectedSlip(title);
}

void Form1::KeepUnsavedSlip()
{
    m_closingUnattended = true;
    if (!m_loaded || m_shutDown || !m_editor->isModified())
        return;
    QString reason;
    if (WriteRecoveryFile(AppDataDir(), m_editor->document(), &reason))
        m_slipKept = true;
    else
        QTextStream(stderr) << "pelmo: " << RecoveryFilePath(AppDataDir()) << ": " << reason << Qt::endl;
}

void Form1::CloseWithoutAsking()
{
    KeepUnsavedSlip();
    close();
}

void Form1::OfferRecoveredSlip()
{
    const std::optional<SlipDocument> kept = ReadRecoveryFile(AppDataDir());
    if (!kept)
        return;
    const QString question = QStringLiteral("前回の終了時に保存されていなかった伝票があります。\n"
                                            "その伝票を復元しますか？（いいえを選ぶと破棄します）");
    switch (prompts().ask(AppTitle(), question, PromptIcon::Question, PromptButtons::YesNo)) {
    case PromptAnswer::Yes:
        m_editor->loadDocument(*kept);
        m_editor->markModified(); // still not filed: the next close asks again
        RemoveRecoveryFile(AppDataDir());
        break;
    case PromptAnswer::No: RemoveRecoveryFile(AppDataDir()); break;
    default: break; // not answered: kept for the next start
    }
}

void Form1::writeSettingsAtShutdown()
{
    if (m_shutDown || !m_loaded)
        return;
    m_shutDown = true;
    // A slip kept for the next start (the desktop session was ending) that was saved or given up since is
    // not offered again.
    if (m_slipKept && !m_editor->isModified())
        RemoveRecoveryFile(AppDataDir());
    qApp->removeEventFilter(this);
    delete keyMessages;
    keyMessages = nullptr;
    QString error;
    if (!WriteSettings(SettingsPath(), CollectSettings(), &error)) {
        const QString reason = FileErrorReason(error);
        if (m_closingUnattended)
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
