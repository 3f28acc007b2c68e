#pragma once

#include "catalogue/ProductCatalogue.h"

#include <QObject>

class CatalogueFrame;
class Form1;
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
    CatalogueCommands(Form1 &form, SlipEntry &entry);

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
    // Keeps the row whose product name got the focus inside the visible part of the scrolled slip sheet.
    void ScrollRowIntoView(int row);

private:
    Form1 &m_form;
    ProductCatalogue m_catalogue;
};
