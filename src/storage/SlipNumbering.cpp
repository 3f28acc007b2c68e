/*
 * Works out slip numbers from the history list's file names, whose fixed positions hold the number
 * and the customer part; NextSlipNumber picks the candidate and NumberFreeForCustomer moves it
 * past numbers already filed.
 */
#include "storage/SlipNumbering.h"

#include "core/Numbers.h"
#include "core/SlipDocument.h"
#include "storage/SlipFileName.h"

#include <QSet>

#include <cmath>

namespace {

// Zero-based: index 7 is character 8, and index 14 is character 15.
constexpr qsizetype NumberStart = 7; // characters 8-13
constexpr qsizetype NumberLength = 6;
constexpr qsizetype CustomerStart = 14; // from character 15 on

} // namespace

double FileNameNumber(const QString &fileName)
{
    return LeadingNumber(fileName.mid(NumberStart, NumberLength));
}

QString NumberFreeForCustomer(const QStringList &names, const QString &customerName, const QString &number)
{
    const QString name = FileCustomerPart(customerName);
    QSet<double> taken;
    for (const QString &entry : names)
        if (QStringView(entry).mid(CustomerStart) == name) taken.insert(std::trunc(FileNameNumber(entry)));
    double next = std::trunc(LeadingNumber(number));
    // A free number comes back as given, not reformatted.
    if (!taken.contains(next)) return number;
    // Example: the customer has 3 and 4 filed and number is "3": next goes 3, 4, 5, and 5 is
    // formatted.
    while (taken.contains(next))
        next += 1;
    return SlipNumberPart(PlainNumberText(next));
}

QString NextSlipNumber(const QStringList &sortedNames, const QString &customerName, int shift)
{
    // Shift 1 forces the all-files branch by treating the name as "-".
    const QString name = shift == 1 ? QStringLiteral("-") : FileCustomerPart(customerName);
    double next = 1;
    if (name != QStringLiteral("-")) {
        // Scanning from the end finds the customer's last file: its number 12 gives 13.
        for (qsizetype i = sortedNames.size() - 1; i >= 0; --i) {
            const QString &entry = sortedNames.at(i);
            if (QStringView(entry).mid(CustomerStart) == name) {
                next = FileNameNumber(entry) + 1;
                break;
            }
        }
        // Never a number the customer already has (numbers restarted, or a slip re-dated into the past).
        return NumberFreeForCustomer(sortedNames, customerName, SlipNumberPart(PlainNumberText(next)));
    } else if (!sortedNames.isEmpty()) {
        // An empty list skips this and keeps 1.
        double largest = 0;
        for (const QString &entry : sortedNames)
            largest = std::max(largest, std::trunc(FileNameNumber(entry)));
        next = largest + 1;
    }
    return SlipNumberPart(PlainNumberText(next));
}

void AssignSlipNumber(SlipDocument &doc, const QStringList &sortedNames, int shift)
{
    QString &customer = doc.Party[PartyBlock::CustomerName];
    // The document keeps the rewritten name, and the number is matched against it.
    customer = CustomerCommaRewritten(customer);
    doc.SlipNumber = NextSlipNumber(sortedNames, customer, shift);
}
