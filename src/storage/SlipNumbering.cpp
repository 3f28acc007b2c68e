#include "storage/SlipNumbering.h"

#include "core/Numbers.h"
#include "core/SlipDocument.h"
#include "storage/SlipFileName.h"

#include <QSet>

#include <cmath>

namespace {

constexpr qsizetype NumberStart = 7; // characters 8-13
constexpr qsizetype NumberLength = 6;
constexpr qsizetype CustomerStart = 14; // from character 15 on

} // namespace

double FileNameNumber(const QString &fileName)
{
    return LeadingNumber(fileName.mid(NumberStart, NumberLength));
}

QString NextSlipNumber(const QStringList &sortedNames, const QString &customerName, int shift)
{
    const QString name = shift == 1 ? QStringLiteral("-") : FileCustomerPart(customerName);
    double next = 1;
    if (name != QStringLiteral("-")) {
        QSet<double> taken; // the numbers this customer has filed
        for (qsizetype i = sortedNames.size() - 1; i >= 0; --i) {
            const QString &entry = sortedNames.at(i);
            if (QStringView(entry).mid(CustomerStart) != name) continue;
            if (taken.isEmpty()) next = FileNameNumber(entry) + 1;
            taken.insert(std::trunc(FileNameNumber(entry)));
        }
        // Never a number the customer already has (numbers restarted, or a slip re-dated into the past).
        while (taken.contains(std::trunc(next)))
            next = std::trunc(next) + 1;
    } else if (!sortedNames.isEmpty()) {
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
    customer = CustomerCommaRewritten(customer);
    doc.SlipNumber = NextSlipNumber(sortedNames, customer, shift);
}
