#pragma once

#include "core/SlipDocument.h"
#include "export/SlipExport.h"
#include "print/forms/SlipPrintOptions.h"

// Slips for the export tests: a two-rate slip and a slip dated before the reduced rate began, with a
// row left out for its empty amount, a gap row, a reduced-rate mark, a doubled postal mark and a
// two-line message.
inline SlipDocument ExportSlipFixture(bool twoRate)
{
    SlipDocument d;
    d.SlipKind = QStringLiteral("納品書");
    d.SlipNumber = QStringLiteral("000012");
    d.SlipDate = twoRate ? QStringLiteral("2019/10/01") : QStringLiteral("2019/09/30");
    d.Honorific = twoRate ? QStringLiteral("御中") : QString();
    d.Layout = RowLayout::HalfSheet7;
    d.TaxMode = twoRate ? TaxMode::Exclusive : TaxMode::Inclusive;
    d.Party[0] = QStringLiteral("〒100-0001");
    d.Party[1] = QStringLiteral("東京都千代田区千代田1-1");
    d.Party[2] = QStringLiteral("みどりビル3F");
    d.Party[3] = QStringLiteral("山田商店");
    d.Party[4] = QStringLiteral("TEL 03-1234-5678");
    d.Party[8] = QStringLiteral("Qavo商会");
    d.row(0) = {QStringLiteral("りんご"), QStringLiteral("2"), QStringLiteral("500"), QStringLiteral("1000"), QStringLiteral("青森産"), 0};
    d.row(1) = {QStringLiteral("お茶"), QStringLiteral("3"), QStringLiteral("100"), QStringLiteral("300"), QString(), 1};
    d.row(2) = {QStringLiteral("見本"), QStringLiteral("1"), QString(), QString(), QString(), 0};
    d.row(4) = {QStringLiteral("箱"), QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("50"), QString(), 0};
    if (twoRate) {
        d.totals(0) = {QStringLiteral("1050"), QStringLiteral("105"), QStringLiteral("1155")};
        d.totals(1) = {QStringLiteral("300"), QStringLiteral("24"), QStringLiteral("324")};
        d.totals(2) = {QStringLiteral("1350"), QStringLiteral("129"), QStringLiteral("1479")};
    } else {
        d.totals(2) = {QStringLiteral("1250"), QStringLiteral("100"), QStringLiteral("1350")};
    }
    d.Message = QStringLiteral("毎度ありがとうございます。\r\nまたのご利用をお待ちしております。");
    return d;
}

inline ExportCaptions DesignedExportCaptions()
{
    ExportCaptions c;
    c.label = DefaultSlipLabelCaptions();
    c.exclusiveTaxCaption = QStringLiteral("外　　税");
    return c;
}
