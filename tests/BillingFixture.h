#pragma once

#include "core/SlipDocument.h"
#include "storage/SlipFileFormat.h"
#include "storage/TextFile.h"

#include <QDir>
#include <QString>
#include <QStringList>

// Slip files for the billing tests: current-format files written by the program's own writer, and
// older-format files laid out line by line.

inline SlipDocument BillingSlip(const QString &customer, const QString &date, const QString &number,
                                const TotalsRow &standard, const TotalsRow &reduced)
{
    SlipDocument d;
    d.SlipKind = QStringLiteral("納品書");
    d.SlipNumber = number;
    d.SlipDate = date;
    d.Honorific = QStringLiteral("様");
    d.Party[0] = QStringLiteral("100-0001");
    d.Party[1] = QStringLiteral("東京都千代田区1-1");
    d.Party[3] = customer;
    d.Party[4] = QStringLiteral("TEL 03-1111-2222");
    d.Party[8] = QStringLiteral("Qavo商会");
    d.totals(0) = standard;
    d.totals(1) = reduced;
    d.totals(2) = TotalsRow{QString::number(standard.Base.toDouble() + reduced.Base.toDouble()),
                            QString::number(standard.Tax.toDouble() + reduced.Tax.toDouble()),
                            QString::number(standard.Gross.toDouble() + reduced.Gross.toDouble())};
    return d;
}

inline bool WriteSlipTo(const QString &folder, const QString &name, const SlipDocument &doc)
{
    return WriteTextLines(QDir(folder).filePath(name), SlipFileLines(doc));
}

// An older-format file: parties on lines 1-10, seven rows of five lines, tax mode, date, one line, kind,
// number, the one rate's tax, base and gross (51-53), message, honorific, layout, one line, and on line 58
// the extension marker followed by rows 8-28 when `rows` has more than seven.
inline QStringList OlderSlipLines(const PartyBlock &party, const QList<SlipRow> &rows, const QString &date,
                                  const QString &number, const TotalsRow &totals, const QString &honorific = {})
{
    QStringList l;
    for (int i = 0; i < PartyLineCount; ++i)
        l << EncodeFieldLine(party[i]);
    auto addRow = [&](int i) {
        const SlipRow r = i < rows.size() ? rows.at(i) : SlipRow();
        l << EncodeFieldLine(r.ProductName) << EncodeFieldLine(r.Quantity) << EncodeFieldLine(r.UnitPrice)
          << EncodeFieldLine(r.Amount) << EncodeFieldLine(r.Remarks);
    };
    for (int i = 0; i < 7; ++i)
        addRow(i);
    l << QStringLiteral(" 1") << EncodeFieldLine(date) << QStringLiteral(">") << EncodeFieldLine(QStringLiteral("納品書"))
      << EncodeFieldLine(number) << EncodeFieldLine(totals.Tax) << EncodeFieldLine(totals.Base)
      << EncodeFieldLine(totals.Gross) << QStringLiteral(">") << EncodeFieldLine(honorific) << QStringLiteral(" 0")
      << QStringLiteral(">");
    if (rows.size() > 7) {
        l << ExtensionMarker();
        for (int i = 7; i < SlipRowCount; ++i)
            addRow(i);
    } else {
        l << QString();
    }
    return l;
}
