#pragma once

#include <QString>
#include <QStringList>

struct SlipDocument;

// The slip as the address and money-transfer companions receive it: the customer block, the grand total
// and a free text ending with "[TextEnd]".
//
//   1-3  customer lines 0-2, escaped     5  customer line 3 (the name)      7  customer line 4
//   4, 6, 8-21 empty                     22 the grand total in plain decimal
//   23.. the free text, then "[TextEnd]"
//
// With sendSlipData (the settings option to send the slip's data along) the free text carries the slip
// number and date, every row with a name and a quantity, a rule of 55 "-" and the totals; without it, the
// date and the slip number.
QStringList WriteSlipExchangeBlock(const SlipDocument &doc, bool sendSlipData);

// "add5.sys" for the money-transfer companion: "0", "0", then the block.
QStringList TransferHandOverLines(const SlipDocument &doc, bool sendSlipData);
// "add5r.sys" for the address companion: "[SendData]", then the block.
QStringList AddressSendLines(const SlipDocument &doc, bool sendSlipData);
// "ntok.sys" for the accounting companion: the date; "00" for a receipt kind ("領収"), else "08"; "40";
// "＃" + number + customer name; the grand total text. Texts escaped.
QStringList AccountingEntryLines(const SlipDocument &doc);
