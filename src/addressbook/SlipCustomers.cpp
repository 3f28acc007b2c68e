/*
 * Turns the slip files of one folder into address book records. Each readable slip gives its five
 * party fields and its honorific, and the record is keyed by its trimmed name joined to its
 * trimmed first address line. Keys found in the existing list are skipped. A later slip whose key
 * was seen before overwrites that earlier record in place. The result therefore keeps the order in
 * which keys first appeared, with the contents of the last slip read for each.
 */
#include "addressbook/SlipCustomers.h"

#include "core/SlipDocument.h"
#include "storage/SlipFileReader.h"
#include "storage/SlipHistory.h"

#include <QHash>
#include <QSet>

namespace {

QString customerKey(const QString &name, const QString &address1)
{
    // The LF keeps the two parts apart, so ("AB", "C") and ("A", "BC") give different keys.
    return name.trimmed() + u'\n' + address1.trimmed();
}

} // namespace

QList<AddressRecord> CustomersFromSlips(const QString &slipFolder, const QList<AddressRecord> &existing,
                                        QStringList *problems)
{
    QSet<QString> known;
    for (const AddressRecord &r : existing)
        known.insert(customerKey(r.name, r.address1));
    // Holds each key's position in found, so a repeated customer replaces its record instead of
    // adding a second one.
    QHash<QString, qsizetype> index;
    QList<AddressRecord> found;
    for (const QString &name : ListSlipFileNames(slipFolder)) {
        SlipDocument doc;
        const SlipReadResult read = ReadSlipFile(slipFolder + u'/' + name, doc);
        if (!read.ok) {
            if (problems) *problems << name + QStringLiteral(": ") + read.message();
            continue;
        }
        ReplaceUndecodable(doc);
        AddressRecord record;
        // Party index 0 is the postal code, 1 and 2 the address lines, 3 the name and 4 the phone.
        record.postalCode = doc.Party[0];
        record.address1 = doc.Party[1];
        record.address2 = doc.Party[2];
        record.name = doc.Party[3];
        record.phone = doc.Party[4];
        record.honorific = doc.Honorific;
        if (record.name.trimmed().isEmpty()) continue;
        const QString key = customerKey(record.name, record.address1);
        if (known.contains(key)) continue;
        const auto at = index.constFind(key);
        if (at != index.constEnd()) {
            // A later slip in file-name order wins, but the record keeps the place where its key
            // first appeared.
            found[*at] = record;
        } else {
            index.insert(key, found.size());
            found << record;
        }
    }
    return found;
}
