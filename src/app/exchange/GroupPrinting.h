#pragma once

#include "app/exchange/GroupLists.h"
class PrintService;
class SlipEditor;
class SlipFileActions;
class SlipPrintCommands;

// Continuous printing for an address group: the slip on screen once for every member of the group, each
// with the member's customer lines and the next slip number, each filed as its own slip, all in one print
// document (one PDF named after the group on the PDF printer), every member on a new sheet.
//
// The members go in the given order; entries whose names do not begin with "■" are passed over without using a number. A member
// whose slip cannot be filed stops the run there (the sheets before it are printed) and the user is told
// which.
void PrintGroup(GroupPrintOrder order, SlipEditor &editor, GroupLists &groups, SlipFileActions &slipFiles, PrintService &printing,
                const SlipPrintCommands &slipPrinting);
