#pragma once

#include "addressbook/AddressRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

// The customers of the filed slips as address book entries: one per distinct customer (the same name and
// first address line), the newest slip winning (slip file names begin with the date, so name order is
// date order). Customers already in existing are left out. Slips without a customer name are passed over;
// slips that cannot be read whole are named in *problems and taken from no further.
QList<AddressRecord> CustomersFromSlips(const QString &slipFolder, const QList<AddressRecord> &existing,
                                        QStringList *problems = nullptr);
