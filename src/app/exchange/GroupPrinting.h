#pragma once

class Form1;

// Continuous printing for an address group: the slip on screen once for every member of the group, each
// with the member's customer lines and the next slip number, each filed as its own slip, all in one print
// document (one PDF named after the group on the PDF printer), every member on a new sheet.

// Shows the continuous-print band and its overlay, takes the button-face colour for the sheet, the window
// and the layout, copy and tax options, and hides and empties the customer lines. Nothing leaves the mode.
void ShowContinuousPrintMode(Form1 &form);

// Image 30. mode 1 prints the members in the order of FileG, any other mode in the order of ListNarabi;
// entries whose names do not begin with "■" are passed over without using a number. A member whose slip
// cannot be filed stops the run there (the sheets before it are printed) and the user is told which.
void PrintGroup(Form1 &form, int mode);
