#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The product catalogue: 1000 numbered slots, one small CP932 file each in the catalogue folder. The file's
// name carries the slot number (three digits), the product name and "※" for the reduced rate; its first
// line the unit price, its second the remarks, then three empty lines.
//
// A slot is addressed by its number, the first three characters of its file's name, never by the file's
// position in the folder listing: a stray file in the folder shifts nothing. Where a number has several
// files, the slot is the last of them in name order (the one the check keeps).
//
// The folder listing is read once and then kept up to date in memory by every change made here.

constexpr int ProductSlotCount = 1000;

// "Pelmo_Data/登録商品_Data", appended to DataRoot.
QString CatalogueFolderName();
QString CatalogueFolder(const QString &dataRoot);
// The catalogue folder of an older version and the name it is given once migrated.
QString LegacyCatalogueFolder(const QString &dataRoot);
QString RetiredLegacyCatalogueFolder(const QString &dataRoot);

// "000" to "999".
QString SlotKey(int slot);
// "※", the reduced-rate mark at the end of a product file name.
QString ReducedRateMark();

struct RegisteredProduct
{
    int slot = 0;
    QString name;      // without the mark
    QString unitPrice; // as shown: PlainNumberText of the leading number of line 1 ("0" for an empty slot)
    QString remarks;
    bool reducedRate = false;

    bool operator==(const RegisteredProduct &) const = default;
};

// The file name of a product: number, name, "※" when marked.
QString ProductFileName(int slot, const QString &name, bool reducedRate);

// Why a registration was refused or failed; message is the text for the user (empty when it succeeded).
struct RegisterResult
{
    bool ok = false;
    QString message;
    RegisteredProduct stored; // the product as written (names widened)
};

class ProductCatalogue
{
public:
    explicit ProductCatalogue(const QString &folder = {});

    QString folder() const { return m_folder; }
    // Points at a folder and reads its listing.
    void setFolder(const QString &folder);
    // Reads the folder listing again (one listing of the folder). False when the folder cannot be read.
    bool reload();

    // Every file of the folder in ascending name order, strays included.
    const QStringList &files() const { return m_files; }
    // The file that holds the slot, or an empty string when the folder has none for its number.
    QString slotFile(int slot) const;
    // What a list shows for a slot: its file name, or the number alone for a slot without a file.
    QString entryText(int slot) const;
    QStringList entryTexts() const;
    QString pathOf(const QString &fileName) const { return m_folder + u'/' + fileName; }

    // The stored product of a slot. A slot without a file is an empty product; nullopt when its file cannot
    // be read.
    std::optional<RegisteredProduct> product(int slot) const;

    // The check and repair pass: for every number in ascending order, a missing slot gets an empty file
    // named by the number alone, and of several files of one number all but the last in name order are
    // deleted. Files whose names do not begin with a number are left alone. Returns the number of files
    // created or deleted.
    int check();

    // Writes a product into its slot: the name and remarks widened, the price stored as its leading number.
    // The new file is written safely first and the slot's old file removed only afterwards, so a failed
    // write keeps the old product. A name or remarks holding a character CP932 cannot store is refused.
    RegisterResult registerProduct(const RegisteredProduct &product);

    // Creates the folder and the 1000 empty slot files. Used on a missing folder.
    bool createEmpty();

private:
    void indexSlots();
    bool writeEmptySlot(int slot);

    QString m_folder;
    QStringList m_files;
    std::array<int, ProductSlotCount> m_slotIndex{}; // index into m_files, -1 when none
};

// The start-up preparation of the catalogue under dataRoot: the folder with its 1000 empty slots when
// missing, the migration of an older version's folder, and the check when the folder does not hold exactly
// 1000 files. Each step may fail on its own; the next one still runs. The catalogue ends up pointed at the
// folder with its listing read.
void PrepareCatalogue(const QString &dataRoot, ProductCatalogue &catalogue);

// The product file content: price line, remarks line, three empty lines.
QStringList ProductFileLines(const QString &unitPriceLine, const QString &remarks);

// The text stored for a product name or remarks: control characters removed, then WidenUnsafeText.
QString StoredProductText(const QString &text);
