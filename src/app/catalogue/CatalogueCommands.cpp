/*
 * Owns the product catalogue and links it to the main window. The CatalogueFrame editor fills
 * catalogueArea, and the ProductPicker serves the slip rows. The frame's export, print and drop
 * signals lead to the CSV and list commands here. Start-up runs as startUp, then
 * takeLegacyProducts, then finishStartUp. The frame's changed flag is cleared when the settings
 * panel opens. When the panel closes, a set flag passes the catalogue to the picker.
 */
#include "app/catalogue/CatalogueCommands.h"

#include "app/printing/PrintService.h"
#include "settings/SettingsModel.h"
#include "app/common/ScreenUnits.h"
#include "app/settings/SettingsPanel.h"
#include "app/slip/SlipEntry.h"
#include "app/printing/SlipPrintCommands.h"
#include "app/slip/SlipSheet.h"
#include "app/catalogue/CatalogueFrame.h"
#include "app/catalogue/ProductPicker.h"
#include "catalogue/CatalogueCsv.h"
#include "catalogue/LegacyProducts.h"
#include "catalogue/ProductPicking.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "platform/Printers.h"
#include "platform/Shell.h"
#include "print/forms/CatalogueListPrinter.h"
#include "print/surfaces/PageSurface.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

CatalogueCommands::CatalogueCommands(SlipEditor &editor, SlipSheet &sheet, SlipEntry &entry,
                                     const SettingsModel &settings, PrintService &printing, QWidget *catalogueArea,
                                     QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_sheet(sheet)
    , m_printing(printing)
{
    QWidget *area = catalogueArea;
    frame = new CatalogueFrame(m_catalogue, area);
    // A zero-margin layout makes the frame fill catalogueArea.
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    picker = new ProductPicker(editor, sheet, this);
    // The lambda holds settings by reference and reads the flag each time it runs, so settings
    // must outlive the picker.
    picker->setOmitNumber([&settings] { return settings.isOn(SettingFlag::OmitProductNumber); });
    connect(&entry, &SlipEntry::productListKeyPressed, this, [this](int row) {
        // row is used directly as an index into pickerButtons, so it must be within that array.
        picker->pickerButtons[static_cast<std::size_t>(row)]->click();
    });
    connect(&entry, &SlipEntry::productNameLeft, picker, &ProductPicker::PickByNumber);

    connect(frame, &CatalogueFrame::exportRequested, this, &CatalogueCommands::ExportCatalogueCsv);
    connect(frame, &CatalogueFrame::printRequested, this, &CatalogueCommands::PrintCatalogueList);
    connect(frame, &CatalogueFrame::fileDropped, this, &CatalogueCommands::ImportDroppedCsv);
}

void CatalogueCommands::startUp(const QString &dataRoot)
{
    PrepareCatalogue(dataRoot, m_catalogue);
    frame->refreshList();
}

void CatalogueCommands::takeLegacyProducts(const QList<LegacyProduct> &products)
{
    // A notice is shown only when the migration produced one.
    const LegacyMigration migration = MigrateLegacyProducts(m_catalogue, products);
    if (const QString notice = migration.notice(); !notice.isEmpty())
        prompts().notify(notice, PromptIcon::Information);
}

void CatalogueCommands::finishStartUp()
{
    // The catalogue is read again after the migration and only then shown and given to the picker.
    m_catalogue.reload();
    frame->refreshList();
    picker->PointPickerAtCatalogue(m_catalogue);
}

void CatalogueCommands::settingsPanelOpened()
{
    frame->setCatalogueChanged(false);
}

// Does nothing unless the frame's flag is set. Otherwise it warns first, gives the catalogue to
// the picker under a wait cursor, and clears the flag.
void CatalogueCommands::settingsPanelClosing()
{
    if (!frame->catalogueChanged())
        return;
    prompts().ask(AppTitle(), QStringLiteral("商品設定を保存します\n時間がかかる場合があります"), PromptIcon::Information,
                  PromptButtons::Ok);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    picker->PointPickerAtCatalogue(m_catalogue);
    frame->setCatalogueChanged(false);
    QApplication::restoreOverrideCursor();
}

bool CatalogueCommands::catalogueChanged() const
{
    return frame->catalogueChanged();
}

// Writes the catalogue as a CSV named from the slip date to the desktop, creating that folder if
// needed. An existing file adds an overwrite question, and any answer but Yes stops. A write
// failure shows the path and error. After a good write the file is opened, and the written message
// appears only when opening fails.
void CatalogueCommands::ExportCatalogueCsv()
{
    const QString name = CatalogueCsvFileName(m_editor.document().SlipDate);
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QDir().mkpath(desktop);
    const QString path = desktop + u'/' + name;
    QString question = QStringLiteral("デスクトップにファイル名を ") + name + QStringLiteral(" として出力します");
    if (QFileInfo::exists(path))
        question += QStringLiteral("\nすでに ") + name + QStringLiteral(" は出力されています。上書きしますか？");
    if (prompts().ask(QStringLiteral("CSV出力"), question, PromptIcon::Question, PromptButtons::YesNo)
        != PromptAnswer::Yes)
        return;
    QString error;
    if (!WriteCatalogueCsv(m_catalogue, path, &error)) {
        prompts().ask(QStringLiteral("CSV出力"), path + QStringLiteral("\nを出力できませんでした。") + error,
                      PromptIcon::Exclamation, PromptButtons::Ok);
        return;
    }
    if (!shell().openFile(path))
        prompts().ask(QStringLiteral("CSV出力"), path + QStringLiteral("\nに出力しました。"), PromptIcon::Information,
                      PromptButtons::Ok);
}

// The changed flag is set before the import, whatever its outcome, so closing the settings panel
// passes the catalogue to the picker again. After the import the list is refreshed and the last
// registered slot is selected.
void CatalogueCommands::ImportDroppedCsv(const QString &path)
{
    prompts().ask(AppTitle(), path + QStringLiteral("\r\n をインポートします"), PromptIcon::None, PromptButtons::Ok);
    frame->setCatalogueChanged(true);
    const CatalogueImport import = ImportProductCsv(m_catalogue, path);
    frame->refreshList();
    if (!import.registeredSlots.isEmpty()) {
        frame->slotList->setCurrentRow(import.registeredSlots.constLast());
    }
    // Information only when the import finished and nothing was skipped. Every other case shows an
    // exclamation.
    const PromptIcon icon = import.status == CatalogueImport::Status::Done && import.skipped.isEmpty()
                                ? PromptIcon::Information
                                : PromptIcon::Exclamation;
    prompts().ask(AppTitle(), ImportSummary(import), icon, PromptButtons::Ok);
}

void CatalogueCommands::PrintCatalogueList()
{
    const PromptAnswer answer = prompts().ask(
        QStringLiteral("リスト印刷"),
        QStringLiteral("すべての一覧を印刷しますか？\r\n[いいえ]をクリックすると表示されているリストのみを印刷します"),
        PromptIcon::Question, PromptButtons::YesNoCancel);
    // Yes prints the whole list and No prints from the first visible entry. Cancel, or backing out
    // of the printer choice, prints nothing.
    if (answer == PromptAnswer::Cancel)
        return;
    if (!m_printing.choosePrinter())
        return;
    m_printing.print(CatalogueListDocumentName(), [&](PageSurface &surface) {
        ::PrintCatalogueList(surface, m_catalogue, answer == PromptAnswer::Yes, frame->topVisibleEntry(),
                             m_sheet.kindField()->font().family());
    });
}
