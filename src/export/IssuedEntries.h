#pragma once

#include "storage/IssuedArchive.h"

struct CombinedInvoice;
struct ReceiptDocument;
struct SlipDocument;

// The archive entry of each kind of issued document: its date as yyyymmdd, the customer, the amount the
// customer pays, the document's title and its number.

// A date as shown ("2026/12/13", "2026/1/5", "令和8年1月5日", any form ParseSlipDate reads) as yyyymmdd; empty
// when it is not a date.
QString ArchiveDateKey(const QString &shownDate);

// The slip: its date, customer, gross total, slip kind and slip number.
ArchiveEntry ArchiveEntryOfSlip(const SlipDocument &slip);
// The combined invoice: the given date (the day it is printed), customer, billed amount, "請求書".
ArchiveEntry ArchiveEntryOfInvoice(const CombinedInvoice &invoice, const QString &date);
// The receipt: its date, customer, amount, "領収証".
ArchiveEntry ArchiveEntryOfReceipt(const ReceiptDocument &receipt);
