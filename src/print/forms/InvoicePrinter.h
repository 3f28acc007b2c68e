#pragma once

#include "invoice/CombinedInvoice.h"
#include "print/forms/InvoiceForm.h"

class PageSurface;

// The origin of the invoice printout: the print position adjustments of the main window's settings moved
// by (-4.234, -2.117) mm. A point (x, y) of the form prints at (X + x, Y + y).
struct InvoiceOrigin
{
    double X = 0;
    double Y = 0;
    static InvoiceOrigin from(const InvoicePrintOptions &options);
};

// Prints the invoice on A4: for each copy (two when "控１を印刷する" is ticked, the second from a new sheet)
// the frame, the seal, captions, party lines, amounts, breakdown and message, then its detail list; ends
// the document.
void PrintInvoice(PageSurface &surface, const CombinedInvoice &invoice, const InvoicePrintOptions &options);

// The frame of the first sheet of a copy: the band behind the four amount captions, the box around the
// amounts with its two rules, and the breakdown box with its row and column rules.
void DrawInvoiceFrame(PageSurface &surface, const InvoiceOrigin &origin, const InvoicePrintOptions &options);

// The detail list of one copy (copy 0 or 1), 39 lines a sheet, starting on the current sheet; adds sheets
// as it needs and does not end the document.
void PrintInvoiceDetails(PageSurface &surface, const CombinedInvoice &invoice,
                         const InvoicePrintOptions &options, const InvoiceOrigin &origin, int copy);
