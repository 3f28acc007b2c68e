#pragma once

#include <QPushButton>
#include <QWidget>

#include <array>

class ProductCatalogue;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

// The "CSV" button: a click exports the catalogue, a file dropped on it is imported.
class CsvDropButton : public QPushButton
{
    Q_OBJECT

public:
    CsvDropButton(const QString &text, QWidget *parent);

signals:
    // The first dropped file, as a local path. A drop that carries no file is ignored.
    void fileDropped(const QString &path);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// The registration editor of the frame "登録商品設定": the list slotList of the 1000 slots, the fields of the
// selected product, the register button and the print and CSV buttons above the list. Entry n of the list
// is slot n.
class CatalogueFrame : public QWidget
{
    Q_OBJECT

public:
    CatalogueFrame(ProductCatalogue &catalogue, QWidget *parent);

    QListWidget *slotList = nullptr;
    QLabel *headerLabel = nullptr;
    std::array<QLineEdit *, 4> productFieldEdits{}; // 0 name, 1 unit price, 2 number (read-only), 3 remarks
    QCheckBox *reducedRateBox = nullptr;
    QPushButton *registerButton = nullptr;          // "登　　録"
    QPushButton *printButton = nullptr;          // "印刷"
    CsvDropButton *csvButton = nullptr;        // "CSV"
    QLabel *instructionLabel = nullptr;

    // Fills the list from the catalogue's listing (the selection is kept).
    void refreshList();
    // Loads the selected slot into the fields. A file that cannot be read is reported; the fields stay.
    void ShowProduct();
    // Registers the fields as the selected slot and moves on to the next one.
    void RegisterProduct();
    // F5 on the list: asks, checks and repairs the folder, reports.
    void CheckCatalogueAsked();

    // CatalogueChanged: registrations made since the settings panel opened.
    bool catalogueChanged() const;
    void setCatalogueChanged(bool changed);

    // The topmost entry the list shows.
    int topVisibleEntry() const;

signals:
    void printRequested();
    void exportRequested();
    void fileDropped(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateEntry(int slot);

    ProductCatalogue &m_catalogue;
    bool m_catalogueChanged = false;
};
