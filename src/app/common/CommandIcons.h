#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

// The picture of a command: a small symbol drawn with QPainter on a 24 × 24 grid (the painter is scaled
// to the button). The program ships no bitmaps for them.
using CommandPicture = void (*)(QPainter &);

// The symbols a command description can name as its picture.
namespace CommandPictures {
void newSlip(QPainter &p);          // a blank page with a star
void openFolder(QPainter &p);       // a folder
void openChosenFolder(QPainter &p); // a folder with an arrow out of it
void disk(QPainter &p);             // saving
void printing(QPainter &p);         // a printer with a sheet
void printerWithStack(QPainter &p); // continuous printing
void notePad(QPainter &p);          // text output
void gridSheet(QPainter &p);        // CSV output
void transferForm(QPainter &p);     // the money-transfer form
void ledger(QPainter &p);           // bookkeeping
void addressCard(QPainter &p);      // the address book
void gear(QPainter &p);             // settings
void manualBook(QPainter &p);       // the manual
void globe(QPainter &p);            // the home page
void closeCross(QPainter &p);       // closing a panel
void backArrow(QPainter &p);
void forwardArrow(QPainter &p);
void postalSearch(QPainter &p);     // the postal-code search
void wasteBin(QPainter &p);         // deleting
void numberBadge(QPainter &p);      // the next slip number
void calendar(QPainter &p);         // today's date
void sigma(QPainter &p);            // totals
void checkedList(QPainter &p);      // select all
void zeroDisc(QPainter &p);         // back to zero
void sealedSlip(QPainter &p);       // a receipt
void plainSquare(QPainter &p);      // a command without a symbol of its own
} // namespace CommandPictures

// Draws a command button: its picture (a plain square when null), with the caption (when not empty) in a
// line under it.
void PaintCommandIcon(QPainter &painter, CommandPicture picture, const QRect &area, const QString &caption,
                      const QColor &captionColor);
