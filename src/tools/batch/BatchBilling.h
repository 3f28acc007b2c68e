#pragma once

#include <QStringList>

// The billing subcommands of pelmo-batch. args are the arguments after the subcommand's name.

// pelmo-batch totals SLIPFILE...: the summed stored totals, three rows of base, tax and gross.
int RunTotalsCommand(int argc, char *argv[], const QStringList &args);

// pelmo-batch invoice SLIPFILE... -o OUT.pdf [--period YYYY-MM [--closing-day N] | --month M] [--issued DATE]
// [--qualified slips|invoice] [--carried AMOUNT] [--csv OUT.csv]
int RunInvoiceCommand(int argc, char *argv[], const QStringList &args);

// The lines these subcommands add to the tool's usage text.
extern const char *const BillingUsage;
