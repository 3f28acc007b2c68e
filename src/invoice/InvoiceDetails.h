#pragma once

#include "core/SlipDocument.h"
#include "invoice/CombinedInvoice.h"

#include <QList>
#include <QString>
#include <QStringList>

// The detail grid of the invoice: every filled row of every selected slip, read from the slip files.
// A row counts as filled when its name, quantity, unit price or amount line holds more than the bare ">".
// The first grid line of a slip carries its date and number, the last its gross total; a slip without a
// filled row still gets one line. A current-format row shows "※" (marked) or "　" in the mark column; an
// older slip's rows leave it empty.

// Appends the grid lines of one slip file (its lines, split at CR LF). Returns false, adding nothing, when
// the file ends before the lines the grid needs.
bool AppendSlipDetails(const QStringList &fileLines, QList<InvoiceDetailRow> &grid);

struct InvoiceDetailsResult
{
    QList<InvoiceDetailRow> rows;
    QString failedFile; // the first slip that could not be read; the grid stops before it
};

// The grid lines of the named slips in the slip folder, in the given order. The filling stops at the first
// file that cannot be opened or is too short; the lines of the slips before it stay.
InvoiceDetailsResult FillInvoiceDetails(const QString &folder, const QStringList &names);

// The customer block (lines 0..4) and honorific of a slip file, as the hand-over copies them: lines 2-6 and
// 279 of a current file, 1-5 and 55 of an older one; "様" when the honorific is empty. False when the file
// cannot be read.
bool ReadSlipCustomer(const QString &path, PartyBlock &party, QString &honorific);
