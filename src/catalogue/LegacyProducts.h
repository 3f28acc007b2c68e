#pragma once

#include "storage/SettingsFile.h"

#include <QList>
#include <QString>

class ProductCatalogue;

// The product pairs an older version kept in the settings file (old numbers 00 to 39: a name and a price
// line) become registered products of the catalogue, without ever replacing or removing a product that is
// registered already:
// - the name loses "#$%&" and is stored as every product name is (made safe for a file name, so a separator
//   or ".." in it can never lead outside the folder); the price line is read as a unit price;
// - a pair goes to the slot of its old number (old 05 to 005) when that slot is free, otherwise to the
//   lowest free slot; pairs that keep their number are placed first. A slot is free when it holds no name,
//   no mark, no price and no remarks;
// - a pair that some slot already holds (same name and price: a migration that ran before) is not added
//   again; a pair with an empty name has nothing to show and is left out;
// - the file the oldest version kept for an old number (its two digits alone, which names no slot) is
//   removed.

struct LegacyProductPlacement
{
    LegacyProduct product;
    int slot = -1; // where it was registered; -1 when it could not be (see reason)
    QString reason;
};

struct LegacyMigration
{
    QList<LegacyProductPlacement> placed;  // registered now, in old-number order
    QList<LegacyProductPlacement> failed;  // not registered: no free slot left, or the write failed
    int alreadyThere = 0;                  // pairs found registered already
    // Products that now sit at another number than their old one, or could not be migrated: the user is
    // told. Empty when there is nothing to tell.
    QString notice() const;
};

LegacyMigration MigrateLegacyProducts(ProductCatalogue &catalogue, const QList<LegacyProduct> &products);

// The name a legacy pair is registered under (before registration widens it).
QString LegacyProductName(const LegacyProduct &product);
