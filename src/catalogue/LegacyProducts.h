#pragma once

#include "storage/SettingsFile.h"

#include <QList>

class ProductCatalogue;

// The product pairs an older version kept in the settings file become product files of the catalogue
// folder: for pair k the file named k in two digits is removed, and the file named k in two digits followed
// by the name (without "#$%&", made safe as every product name is) is written with the pair's second line
// and four empty lines. The name is made safe, so a separator or ".." in it can never lead outside the
// folder. Returns the number of files written; the catalogue's listing follows.
int WriteLegacyProducts(ProductCatalogue &catalogue, const QList<LegacyProduct> &products);

// The file name a legacy pair is written under.
QString LegacyProductFileName(const LegacyProduct &product);
