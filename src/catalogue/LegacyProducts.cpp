/*
 * Migrates legacy product pairs in two passes. The first pass drops pairs outside old numbers 0 to
 * 39, deletes each old two-digit file, and sets aside pairs with an empty name or already
 * registered; the rest wait. The second pass places waiting pairs on their own number when that
 * slot is free, then the rest on the lowest free slots. notice reports the pairs that moved or
 * failed.
 */
#include "catalogue/LegacyProducts.h"

#include "catalogue/ProductCatalogue.h"
#include "core/Numbers.h"
#include "storage/SlipFileFormat.h"

#include <QFile>

#include <algorithm>

namespace {

constexpr int LegacyPairCount = 40;

QString OldNumber(int slot)
{
    return QStringLiteral("%1").arg(slot, 2, 10, QLatin1Char('0'));
}

bool IsFree(const ProductCatalogue &catalogue, int slot)
{
    // A file name other than the bare number carries a name or the mark, so the slot is taken
    // whatever the file holds; a slot with no file passes here and reads as the empty product.
    if (catalogue.slotFile(slot) != SlotKey(slot) && !catalogue.slotFile(slot).isEmpty())
        return false; // a name or a mark in the file name
    const std::optional<RegisteredProduct> product = catalogue.product(slot);
    return product && product->name.isEmpty() && !product->reducedRate && product->unitPrice == QStringLiteral("0")
           && product->remarks.isEmpty();
}

// Some slot holds this product already (with or without the mark).
bool AlreadyRegistered(const ProductCatalogue &catalogue, const QString &storedName, const QString &unitPrice)
{
    for (int slot = 0; slot < ProductSlotCount; ++slot) {
        const QString file = catalogue.slotFile(slot);
        // The text after the three-digit number must equal the stored name, with or without the
        // mark, and the price must match too, so the same name at another price is registered
        // again.
        if (file.size() <= 3 || (file.mid(3) != storedName && file.mid(3) != storedName + ReducedRateMark()))
            continue;
        const std::optional<RegisteredProduct> product = catalogue.product(slot);
        if (product && product->unitPrice == unitPrice)
            return true;
    }
    return false;
}

} // namespace

QString LegacyProductName(const LegacyProduct &product)
{
    QString name = product.Name;
    name.remove(FieldSeparator());
    return name;
}

LegacyMigration MigrateLegacyProducts(ProductCatalogue &catalogue, const QList<LegacyProduct> &products)
{
    LegacyMigration migration;
    QList<LegacyProductPlacement> waiting;
    for (const LegacyProduct &legacy : products) {
        if (legacy.Slot < 0 || legacy.Slot >= LegacyPairCount)
            continue;
        // Removed for every pair in range before the name is checked, so a pair with an empty name
        // loses its old file too.
        QFile::remove(catalogue.pathOf(OldNumber(legacy.Slot)));
        const QString storedName = StoredProductText(LegacyProductName(legacy));
        if (storedName.isEmpty())
            continue;
        if (AlreadyRegistered(catalogue, storedName, PlainNumberText(LeadingNumber(legacy.Line)))) {
            ++migration.alreadyThere;
            continue;
        }
        waiting.append({legacy, -1, {}});
    }

    const auto place = [&](LegacyProductPlacement &entry, int slot) {
        RegisteredProduct product;
        product.slot = slot;
        product.name = LegacyProductName(entry.product);
        product.unitPrice = entry.product.Line;
        const RegisterResult result = catalogue.registerProduct(product);
        if (result.ok) {
            entry.slot = slot;
            migration.placed.append(entry);
        } else {
            entry.reason = result.message;
            migration.failed.append(entry);
        }
    };

    // First the pairs whose old number is free, so that no pair moved elsewhere takes another's number.
    QList<LegacyProductPlacement> moving;
    for (LegacyProductPlacement &entry : waiting) {
        // IsFree reads the catalogue as it stands now, so of two pairs with the same old number
        // the second finds the slot taken and moves.
        if (IsFree(catalogue, entry.product.Slot))
            place(entry, entry.product.Slot);
        else
            moving.append(entry);
    }
    // next only moves forward, and it passes each slot it tries whether or not the registration
    // there succeeds.
    int next = 0;
    for (LegacyProductPlacement &entry : moving) {
        while (next < ProductSlotCount && !IsFree(catalogue, next))
            ++next;
        if (next == ProductSlotCount) {
            entry.reason = QStringLiteral("空いている商品Noがありません");
            migration.failed.append(entry);
            continue;
        }
        place(entry, next++);
    }
    // Placement puts own-number pairs first; sorting by old number restores file order for placed,
    // while failed stays in the order of failure.
    std::sort(migration.placed.begin(), migration.placed.end(),
              [](const LegacyProductPlacement &a, const LegacyProductPlacement &b) {
                  return a.product.Slot < b.product.Slot;
              });
    if (!products.isEmpty())
        catalogue.reload();
    return migration;
}

QString LegacyMigration::notice() const
{
    QStringList moved;
    // For example, old 05 placed at slot 12 is listed as "05 name → 商品No 012"; pairs that kept
    // their number are not listed.
    for (const LegacyProductPlacement &entry : placed)
        if (entry.slot != entry.product.Slot)
            moved << QStringLiteral("%1 %2 → 商品No %3")
                         .arg(OldNumber(entry.product.Slot), LegacyProductName(entry.product), SlotKey(entry.slot));
    QStringList lost;
    for (const LegacyProductPlacement &entry : failed)
        lost << QStringLiteral("%1 %2（%3）")
                    .arg(OldNumber(entry.product.Slot), LegacyProductName(entry.product),
                         QString(entry.reason).replace(u'\n', u' '));
    QString text;
    if (!moved.isEmpty())
        text += QStringLiteral("以前のバージョンの登録商品を移しました。次の商品は同じ番号がすでに使われているため、"
                               "空いている商品Noに登録しました：\n")
                + moved.join(u'\n');
    if (!lost.isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text += QStringLiteral("以前のバージョンの登録商品のうち、次の商品は登録できませんでした：\n") + lost.join(u'\n');
    }
    return text;
}
