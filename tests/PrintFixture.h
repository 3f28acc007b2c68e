/*
 * Builds filled slip and receipt documents for printing tests and benchmarks. SampleSlip fills all
 * ten party lines and each live row of the given layout. SampleReceipt fills only some party
 * lines.
 */
#pragma once

#include "core/SlipDocument.h"
#include "receipt/ReceiptDocument.h"

#include <QString>

// A filled slip for printing tests and benchmarks: parties, number, date, every live row used.
inline SlipDocument SampleSlip(RowLayout layout, const QString &date = QStringLiteral("2019/10/01"))
{
    SlipDocument d;
    d.SlipKind = QStringLiteral("納品書");
    d.SlipNumber = QStringLiteral("000123");
    d.SlipDate = date;
    d.Honorific = QStringLiteral("様");
    d.Layout = layout;
    d.TaxMode = TaxMode::Exclusive;
    d.Party[0] = QStringLiteral("100-0001");
    d.Party[1] = QStringLiteral("東京都千代田区千代田1-1");
    d.Party[2] = QStringLiteral("みどりビル3F");
    d.Party[3] = QStringLiteral("株式会社サンプル商事");
    d.Party[4] = QStringLiteral("TEL 03-1234-5678");
    d.Party[5] = QStringLiteral("〒530-0001");
    d.Party[6] = QStringLiteral("大阪府大阪市北区梅田2-2");
    d.Party[7] = QStringLiteral("梅田センタービル");
    d.Party[8] = QStringLiteral("有限会社テスト工房");
    d.Party[9] = QStringLiteral("TEL 06-9876-5432");
    // Row i gets quantity i+1 at 1250 each, so its amount is (i+1)*1250; for example, i = 2 gives
    // 3 × 1250 = 3750. Remarks go on every third row starting with the first (i % 3 == 0), and odd
    // rows carry the reduced-rate mark.
    for (int i = 0; i < LiveRows(layout); ++i) {
        SlipRow &r = d.row(i);
        r.ProductName = QStringLiteral("商品") + QString::number(i + 1);
        r.Quantity = QString::number(i + 1);
        r.UnitPrice = QStringLiteral("1250");
        r.Amount = QString::number((i + 1) * 1250);
        r.Remarks = i % 3 == 0 ? QStringLiteral("備考") + QString::number(i + 1) : QString();
        r.ReducedRate = i % 2;
    }
    // These totals are set directly and are not computed from the rows. Row 2 is the sum of rows 0
    // and 1: 10000+25000 = 35000, 1000+2000 = 3000, 11000+27000 = 38000.
    d.totals(0) = {QStringLiteral("10000"), QStringLiteral("1000"), QStringLiteral("11000")};
    d.totals(1) = {QStringLiteral("25000"), QStringLiteral("2000"), QStringLiteral("27000")};
    d.totals(2) = {QStringLiteral("35000"), QStringLiteral("3000"), QStringLiteral("38000")};
    d.Message = QStringLiteral("毎度ありがとうございます。");
    return d;
}

// A receipt for 12,345 yen with its totals, as printouts of the receipt are tested with.
inline ReceiptDocument SampleReceipt(bool reduced = false)
{
    ReceiptDocument r;
    r.Party[0] = QStringLiteral("100-0001");
    r.Party[3] = QStringLiteral("山田商店");
    r.Party[4] = QStringLiteral("TEL 03-1234-5678");
    r.Party[8] = QStringLiteral("Qavo商会");
    r.Honorific = QStringLiteral("御中");
    r.Prefix = QStringLiteral("金");
    r.Amount = QStringLiteral("12,345");
    r.Suffix = QStringLiteral("也");
    r.Proviso = QStringLiteral("お品代として");
    r.Date = QStringLiteral("2024/05/01");
    // Only the standard-rate row and the combined row are filled, and they are equal (11223 + 1122
    // = 12345), so the whole amount is at one rate; Reduced is set separately below.
    r.Totals[0] = {QStringLiteral("11223"), QStringLiteral("1122"), QStringLiteral("12345")};
    r.Totals[2] = {QStringLiteral("11223"), QStringLiteral("1122"), QStringLiteral("12345")};
    r.Reduced = reduced;
    return r;
}
