#pragma once

#include "catalogue/ProductCatalogue.h"

#include <QObject>

class CatalogueFrame;
class PrintService;
class SettingsModel;
class SlipEditor;
class SlipSheet;
class ProductPicker;
class SlipEntry;
struct LegacyProduct;

// The product catalogue in the main window: the registration editor in the settings panel, the picker on
// the slip rows, the CSV export and import, the printed list, and CatalogueChanged, which carries
// registrations over to the picker when the settings panel closes.
class CatalogueCommands : public QObject
{
    Q_OBJECT

public:
    // The catalogue's editor goes into catalogueArea (in the settings panel); the picker sits on the slip sheet.
    CatalogueCommands(SlipEditor &editor, SlipSheet &sheet, SlipEntry &entry, const SettingsModel &settings,
                      PrintService &printing, QWidget *catalogueArea, QObject *parent);

    ProductCatalogue &catalogue() { return m_catalogue; }
    CatalogueFrame *frame = nullptr;
    ProductPicker *picker = nullptr;

    // Start-up: the folder prepared (PrepareCatalogue) and shown in the list.
    void startUp(const QString &dataRoot);
    // Start-up, after the settings file: an older file's product pairs become registered products
    // (MigrateLegacyProducts); the user is told about any that went to another number or could not go.
    void takeLegacyProducts(const QList<LegacyProduct> &products);
    // End of start-up: the list refreshed and the picker pointed at the catalogue.
    void finishStartUp();

    // The settings panel opens: CatalogueChanged is cleared. It closes: registrations reach the picker.
    void settingsPanelOpened();
    void settingsPanelClosing();
    bool catalogueChanged() const;

    void ExportCatalogueCsv();
    void ImportDroppedCsv(const QString &path);
    void PrintCatalogueList();

private:
    SlipEditor &m_editor;
    SlipSheet &m_sheet;
    PrintService &m_printing;
    ProductCatalogue m_catalogue;
};
