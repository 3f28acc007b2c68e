#pragma once

#include <QString>
#include <QStringList>

struct SlipDocument;

// The next slip number from the slip file names in name order (the history list). For a customer name,
// the customer's most recent file (the last whose customer part equals the name) plus 1, passing over any
// number the customer already has filed; for no name
// ("-"), or when shift is 1 (Shift alone), the largest number of all files plus 1. "000001" when nothing
// matches. Numbers are read from characters 8-13 of the names.
QString NextSlipNumber(const QStringList &sortedNames, const QString &customerName, int shift);

// The number, or the first one after it that the customer has not filed (numbers read from the names as
// NextSlipNumber reads them).
QString NumberFreeForCustomer(const QStringList &names, const QString &customerName, const QString &number);

// Sets the document's slip number to the next number. Rewrites "，" to "," in the customer name first.
void AssignSlipNumber(SlipDocument &doc, const QStringList &sortedNames, int shift);

// The number in a slip file name (characters 8-13), read with LeadingNumber.
double FileNameNumber(const QString &fileName);
