#pragma once

#include <QStringList>

// pelmo-batch addresses …: the address book from a terminal, with the code of the address book window.
int BatchAddressesCommand(const QStringList &args, int argc, char *argv[]);
// pelmo-batch postal-codes lookup|update …: the postal-code list from a terminal.
int BatchPostalCodesCommand(const QStringList &args, int argc, char *argv[]);

// The lines these subcommands add to the tool's usage text.
extern const char *const AddressesUsage;
