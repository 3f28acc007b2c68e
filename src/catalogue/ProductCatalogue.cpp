#include "catalogue/ProductCatalogue.h"

#include "storage/ArchiveStore.h"
#include "storage/FileErrors.h"
#include "storage/SafeWrite.h"

#include "core/Numbers.h"
#include "storage/Cp932.h"
#include "storage/SlipFileName.h"
#include "storage/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QByteArray kEmptySlotBytes = QByteArrayLiteral("\r\n\r\n\r\n\r\n\r\n");

// The slot a file name belongs to: its first three characters as a number, or -1.
int SlotOfName(const QString &name)
{
    if (name.size() < 3)
        return -1;
    int slot = 0;
    for (int i = 0; i < 3; ++i) {
        const char16_t c = name.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        slot = slot * 10 + (c - u'0');
    }
    return slot;
}

bool ValidSlot(int slot)
{
    return slot >= 0 && slot < ProductSlotCount;
}

} // namespace

QString CatalogueFolderName()
{
    return QStringLiteral("Pelmo_Data/登録商品_Data");
}

QString CatalogueFolder(const QString &dataRoot)
{
    return dataRoot + CatalogueFolderName();
}

QString LegacyCatalogueFolder(const QString &dataRoot)
{
    return dataRoot + QStringLiteral("Pelmo_Data/商品_Data");
}

QString RetiredLegacyCatalogueFolder(const QString &dataRoot)
{
    return dataRoot + QStringLiteral("Pelmo_Data/商品_Old");
}

QString SlotKey(int slot)
{
    return QStringLiteral("%1").arg(slot, 3, 10, QLatin1Char('0'));
}

QString ReducedRateMark()
{
    return QStringLiteral("※");
}

QString ProductFileName(int slot, const QString &name, bool reducedRate)
{
    return SlotKey(slot) + name + (reducedRate ? ReducedRateMark() : QString());
}

QStringList ProductFileLines(const QString &unitPriceLine, const QString &remarks)
{
    return {unitPriceLine, remarks, QString(), QString(), QString()};
}

QString StoredProductText(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            kept.append(c);
    }
    return WidenUnsafeText(kept);
}

ProductCatalogue::ProductCatalogue(const QString &folder)
{
    m_slotIndex.fill(-1);
    if (!folder.isEmpty())
        setFolder(folder);
}

void ProductCatalogue::setFolder(const QString &folder)
{
    m_folder = folder;
    reload();
}

bool ProductCatalogue::reload()
{
    m_files.clear();
    const QDir dir(m_folder);
    const bool readable = !m_folder.isEmpty() && dir.exists();
    if (readable) {
        m_files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
        m_files.removeIf([](const QString &name) { return IsSafeWriteTemporaryName(name); }); // a save under way
        std::sort(m_files.begin(), m_files.end());
    }
    indexSlots();
    return readable;
}

void ProductCatalogue::indexSlots()
{
    m_slotIndex.fill(-1);
    // The last file of each number in name order holds the slot.
    for (int i = 0; i < m_files.size(); ++i) {
        const int slot = SlotOfName(m_files.at(i));
        if (ValidSlot(slot))
            m_slotIndex[static_cast<std::size_t>(slot)] = i;
    }
}

QString ProductCatalogue::slotFile(int slot) const
{
    if (!ValidSlot(slot))
        return {};
    const int index = m_slotIndex[static_cast<std::size_t>(slot)];
    return index < 0 ? QString() : m_files.at(index);
}

QString ProductCatalogue::entryText(int slot) const
{
    const QString file = slotFile(slot);
    return file.isEmpty() ? SlotKey(slot) : file;
}

QStringList ProductCatalogue::entryTexts() const
{
    QStringList texts;
    texts.reserve(ProductSlotCount);
    for (int slot = 0; slot < ProductSlotCount; ++slot)
        texts << entryText(slot);
    return texts;
}

std::optional<RegisteredProduct> ProductCatalogue::product(int slot) const
{
    if (!ValidSlot(slot))
        return std::nullopt;
    RegisteredProduct product;
    product.slot = slot;
    product.unitPrice = QStringLiteral("0");
    const QString file = slotFile(slot);
    if (file.isEmpty())
        return product;
    const TextFileContent content = ReadTextLines(pathOf(file));
    if (!content.opened)
        return std::nullopt;
    QString name = file.mid(3);
    if (name.endsWith(ReducedRateMark())) {
        name.chop(ReducedRateMark().size());
        product.reducedRate = true;
    }
    product.name = name;
    product.unitPrice = PlainNumberText(LeadingNumber(content.lines.value(0)));
    product.remarks = content.lines.value(1);
    return product;
}

bool ProductCatalogue::writeEmptySlot(int slot)
{
    QFile file(pathOf(SlotKey(slot)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(kEmptySlotBytes) == kEmptySlotBytes.size();
}

bool ProductCatalogue::createEmpty()
{
    if (!QDir().mkpath(m_folder))
        return false;
    bool all = true;
    for (int slot = 0; slot < ProductSlotCount; ++slot)
        all = writeEmptySlot(slot) && all;
    reload();
    return all;
}

int ProductCatalogue::check()
{
    // Numbers are checked one after another, each against the folder as the one before left it. A file
    // belongs to one number only, so the listing read once and kept up to date gives the same result as
    // listing the folder again for every number.
    std::array<QList<int>, ProductSlotCount> byNumber;
    for (int i = 0; i < m_files.size(); ++i) {
        const int slot = SlotOfName(m_files.at(i));
        if (ValidSlot(slot))
            byNumber[static_cast<std::size_t>(slot)].append(i);
    }
    QList<bool> removed(m_files.size(), false);
    QStringList created;
    int changes = 0;
    for (int slot = 0; slot < ProductSlotCount; ++slot) {
        const QList<int> &files = byNumber[static_cast<std::size_t>(slot)];
        if (files.isEmpty()) {
            if (writeEmptySlot(slot)) {
                created << SlotKey(slot);
                ++changes;
            }
            continue;
        }
        qsizetype remaining = files.size();
        for (int index : files) {
            if (remaining <= 1)
                break;
            if (QFile::remove(pathOf(m_files.at(index)))) {
                removed[index] = true;
                --remaining;
                ++changes;
            }
        }
    }
    if (changes == 0)
        return 0;
    QStringList kept;
    kept.reserve(m_files.size() + created.size());
    for (int i = 0; i < m_files.size(); ++i) {
        if (!removed.at(i))
            kept << m_files.at(i);
    }
    kept << created;
    std::sort(kept.begin(), kept.end());
    m_files = kept;
    indexSlots();
    return changes;
}

RegisterResult ProductCatalogue::registerProduct(const RegisteredProduct &product)
{
    RegisterResult result;
    if (!ValidSlot(product.slot)) {
        result.message = QStringLiteral("登録する商品Noをクリックしてから下さい");
        return result;
    }
    RegisteredProduct stored = product;
    stored.name = StoredProductText(product.name);
    stored.remarks = StoredProductText(product.remarks);
    stored.unitPrice = PlainNumberText(LeadingNumber(product.unitPrice));
    result.stored = stored;
    for (const QString &text : {stored.name, stored.remarks}) {
        const QString bad = FirstUnencodable(text);
        if (!bad.isEmpty()) {
            result.message = QStringLiteral("「%1」は使用できない文字です").arg(bad);
            return result;
        }
    }

    const QString oldName = slotFile(product.slot);
    const QString newName = ProductFileName(product.slot, stored.name, stored.reducedRate);
    // Another program (a second import at the same time) may write this number too: under the folder's
    // lock the file is written and every other file of the number on disk removed, so the later write wins
    // and one file stays. Without the lock (a read-only folder) the write fails on its own.
    const archive_store::Folder folder = archive_store::Folder::openPath(m_folder, false, nullptr);
    archive_store::FolderLock lock(folder, QStringLiteral(".pelmo-catalogue.lock.tmp"));
    if (folder.isOpen()) lock.acquire(10000, nullptr);
    QStringList others;
    for (const QString &name : QDir(m_folder).entryList({SlotKey(product.slot) + u'*'}, QDir::Files, QDir::Name))
        if (name != newName && SlotOfName(name) == product.slot) others << name;
    if (!oldName.isEmpty() && oldName != newName && !others.contains(oldName)) others << oldName;
    QString error;
    const QStringList lines = ProductFileLines(stored.unitPrice, stored.remarks);
    if (!WriteTextLines(pathOf(newName), lines, &error)) {
        result.message = QStringLiteral("商品No%1を登録できませんでした。\n%2")
                             .arg(SlotKey(product.slot), error.isEmpty() ? newName : FileErrorReason(error));
        return result;
    }
    for (const QString &other : others) {
        if (!QFile::remove(pathOf(other)) && QFileInfo::exists(pathOf(other))) {
            // Two files for one number would leave the slot to whichever sorts last: keep the old product.
            QFile::remove(pathOf(newName));
            result.message = QStringLiteral("商品No%1を登録できませんでした。\n%2 を削除できません")
                                 .arg(SlotKey(product.slot), other);
            return result;
        }
    }
    if (oldName != newName || !others.isEmpty()) {
        for (const QString &other : others)
            m_files.removeOne(other);
        if (!m_files.contains(newName))
            m_files.insert(std::lower_bound(m_files.begin(), m_files.end(), newName), newName);
        indexSlots();
    }
    result.ok = true;
    return result;
}

void PrepareCatalogue(const QString &dataRoot, ProductCatalogue &catalogue)
{
    const QString folder = CatalogueFolder(dataRoot);
    // 1. A missing folder is created with its 1000 empty slots.
    catalogue.setFolder(folder);
    if (!QFileInfo(folder).isDir())
        catalogue.createEmpty();
    // 2. The list shows the folder.
    catalogue.reload();
    // 3. The older version's folder: its files come over with a "0" in front, then it is put aside.
    const QString legacy = LegacyCatalogueFolder(dataRoot);
    if (QFileInfo(legacy).isDir()) {
        const QStringList names = QDir(legacy).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString &name : names) {
            const QString target = folder + QStringLiteral("/0") + name;
            QFile::remove(target);
            QFile::copy(legacy + u'/' + name, target);
        }
        QDir().rename(legacy, RetiredLegacyCatalogueFolder(dataRoot));
        catalogue.reload();
        catalogue.check();
    }
    // 4. A folder that does not hold exactly 1000 files is checked.
    if (catalogue.files().size() != ProductSlotCount)
        catalogue.check();
}
