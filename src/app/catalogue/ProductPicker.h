#pragma once

#include <QObject>
#include <QStringList>

#include <array>
#include <functional>

class ProductCatalogue;
class QListWidget;
class QToolButton;
class SlipEditor;
class SlipSheet;

// The product picker on the slip sheet: the ▼ buttons pickerButtons[i] beside the product names and the
// one shared list pickerList of the catalogue that they open under or above their row. Picking an entry fills
// the row's name, unit price, remarks and reduced-rate box and moves to its quantity. The list shows the
// catalogue as last read by PointPickerAtCatalogue, never re-read on opening.
class ProductPicker : public QObject
{
    Q_OBJECT

public:
    ProductPicker(SlipEditor &editor, SlipSheet &sheet, QObject *parent = nullptr);

    // The option "商品Noを商品名欄に転記しない".
    void setOmitNumber(std::function<bool()> omitNumber) { m_omitNumber = std::move(omitNumber); }

    QListWidget *pickerList = nullptr;
    std::array<QToolButton *, 28> pickerButtons{};
    int pickRow = 0;

    // Points the list at the catalogue's folder and reads it again.
    void PointPickerAtCatalogue(ProductCatalogue &catalogue);
    void OpenPicker(int row);
    void PickProduct();
    void PickByNumber(int row);
    QString folder() const { return m_folder; }
    const QStringList &entries() const { return m_entries; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SlipEditor &m_editor;
    SlipSheet &m_sheet;
    std::function<bool()> m_omitNumber;
    QString m_folder;
    QStringList m_entries;
    QWidget *m_viewport = nullptr;
};
