#include "catalogue/LegacyProducts.h"

#include "catalogue/ProductCatalogue.h"
#include "storage/Cp932.h"
#include "storage/SlipFileFormat.h"
#include "storage/TextFile.h"

#include <QFile>

QString LegacyProductFileName(const LegacyProduct &product)
{
    QString name = product.Name;
    name.remove(FieldSeparator());
    return QStringLiteral("%1").arg(product.Slot, 2, 10, QLatin1Char('0')) + StoredProductText(name);
}

int WriteLegacyProducts(ProductCatalogue &catalogue, const QList<LegacyProduct> &products)
{
    int written = 0;
    for (const LegacyProduct &product : products) {
        if (product.Slot < 0 || product.Slot > 39)
            continue;
        const QString fileName = LegacyProductFileName(product);
        if (!FirstUnencodable(fileName).isEmpty() || !FirstUnencodable(product.Line).isEmpty())
            continue;
        QFile::remove(catalogue.pathOf(QStringLiteral("%1").arg(product.Slot, 2, 10, QLatin1Char('0'))));
        QStringList lines{product.Line};
        lines << QString() << QString() << QString() << QString();
        if (WriteTextLines(catalogue.pathOf(fileName), lines))
            ++written;
    }
    if (!products.isEmpty())
        catalogue.reload();
    return written;
}
