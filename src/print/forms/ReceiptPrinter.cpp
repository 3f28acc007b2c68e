/*
 * Prints a receipt and, optionally, its （控） copy onto an already open surface. Every form position
 * is scaled by the zoom from ReceiptZoom and shifted by an origin. PrintReceipt sets the page
 * (landscape for a reduced receipt), runs one ReceiptCopyPrinter for copy 0 and, with the copy
 * option, copy 1. It then turns the page back to portrait without ending the document. The
 * printer's vertical origin accumulates across print calls, so copies have to be printed once
 * each, in the order 0 then 1. SetReceiptSeal stores a seal picture and its default place beside
 * the issuer lines.
 */
#include "print/forms/ReceiptPrinter.h"

#include "core/Numbers.h"
#include "parties/SealPlacement.h"
#include "print/surfaces/PageSurface.h"
#include "print/fonts/PrintFonts.h"
#include "print/forms/QualifiedMarks.h"
#include "print/forms/ReceiptFormGeometry.h"
#include "print/forms/SealGeometry.h"
#include "print/forms/SlipNumberFormat.h"
#include "print/forms/SlipPageLayout.h"
#include "receipt/ReceiptDocument.h"
#include "storage/SlipFileName.h"

#include <cmath>

namespace {

namespace R = ReceiptForm;

constexpr double CopyPitch = 148.5; // the copy stands half a sheet (times the zoom) below the receipt

class ReceiptCopyPrinter
{
public:
    ReceiptCopyPrinter(PageSurface &surface, const ReceiptDocument &receipt,
                       const ReceiptPrintOptions &options)
        : s(surface), doc(receipt), opt(options), z(ReceiptZoom(receipt.Reduced))
    {
        // With zoom 1 and both adjustments "0", the origin is ox = 5.766 and oy = -2.117. The
        // extra 10 * z on x is taken off again for the seal.
        oy = LeadingNumber(opt.verticalAdjust) - 2.117;
        ox = LeadingNumber(opt.horizontalAdjust) + 10.0 * z - 4.234;
    }

    void print(int copy)
    {
        // The shift is added to the stored oy: nothing for copy 0 and 148.5 * z for copy 1. A
        // repeated or out-of-order call would therefore move the copy twice.
        oy += CopyPitch * z * copy;
        // The seal prints only when it is both shown and present.
        if (opt.sealShown && !opt.seal.isNull())
            seal(copy);
        frame();
        labels(copy);
        party();
        font(R::ProvisoFont(), Qt::black);
        text(R::Proviso().left, R::Proviso().top, doc.Proviso);
        font(R::DateFont(), Qt::black);
        text(R::Date().left, R::Date().top, doc.Date);
        totals();
        amountLine();
        qualifiedMarks(copy);
    }

private:
    // The seal at its place beside the issuer lines and its printed size, scaled with the receipt; made
    // smaller when it would leave the sheet or reach into the other copy's half.
    void seal(int copy)
    {
        const QSizeF size = SealSizeMm(opt.seal);
        const bool landscape = s.orientation() == PageSurface::Orientation::Landscape;
        // The sheet's width and height follow the surface's current orientation.
        const QRectF sheet(0, 0, landscape ? PageSurface::A4HeightMm : PageSurface::A4WidthMm,
                           landscape ? PageSurface::A4WidthMm : PageSurface::A4HeightMm);
        const double half = CopyPitch * z;
        // Each copy's seal is limited to its own half: copy 0 from 0 to half, copy 1 from half to
        // twice half, clipped to the sheet.
        const QRectF room = sheet.intersected(QRectF(0, half * copy, sheet.width(), half));
        const QRectF box = SealOnPage(
            QRectF(opt.sealLeft, opt.sealTop, size.width(), size.height()), IssuerLinesOf(R::Party),
            [this](const QRectF &r) {
                // The 10 * z in ox is removed here, so the seal's window position maps with only
                // the adjustments and the zoom.
                return QRectF(ox - 10.0 * z + r.left() * z, oy + r.top() * z, r.width() * z, r.height() * z);
            },
            room);
        if (!box.isEmpty())
            s.PaintPicture(opt.seal, box.left(), box.top(), box.width(), box.height());
    }

    double px(double x) const { return ox + x * z; }
    double py(double y) const { return oy + y * z; }

    void font(const FieldFont &f, const QColor &colour, double size = 0)
    {
        s.FontName = f.name;
        // A size of 0 means the field font's own size. Either way the size is multiplied by the
        // zoom.
        s.FontSize = (size > 0 ? size : f.size) * z;
        s.FontBold = false;
        s.ForeColor = colour;
    }

    void text(double left, double top, const QString &t)
    {
        s.CurrentX = px(left);
        s.CurrentY = py(top);
        s.printText(t);
    }

    void line(double x1, double y1, double x2, double y2,
              PageSurface::LineKind kind = PageSurface::LineKind::Line)
    {
        s.Line(px(x1), py(y1), px(x2), py(y2), opt.colour, kind);
    }

    // The receipt's frame: the rules under the name, the date and behind the amount; the totals box with its
    // row and column rules.
    void frame()
    {
        s.DrawWidth = 1;
        s.DrawStyle = PageSurface::LineStyle::Solid;
        // Rule 0 is skipped because it belongs to the screen only.
        for (int i = 1; i < R::RuleCount; ++i) {
            const R::Rule r = R::FormRule(i);
            line(r.x1, r.y1, r.x2, r.y2);
        }
        line(R::TotalsBoxLeft, R::TotalsBoxTop, R::TotalsBoxRight, R::TotalsBoxBottom,
             PageSurface::LineKind::Box);
        for (double y : R::TotalsRowTops)
            line(R::TotalsBoxLeft, y, R::TotalsBoxRight, y);
        for (double x : R::TotalsColumnRules)
            line(x, R::TotalsBoxTop, x, R::TotalsBoxBottom);
    }

    void labels(int copy)
    {
        for (const R::Label &label : R::Labels(opt.rates)) {
            font(label.font, opt.colour);
            // Only the title slot 1 changes on the copy, gaining （控）.
            const QString caption =
                label.index == 1 && copy > 0 ? label.caption + QStringLiteral("（控）") : label.caption;
            text(label.left, label.top, caption);
        }
    }

    void party()
    {
        for (int i = 0; i < PartyLineCount; ++i) {
            QString t = i == PartyBlock::CustomerPostalCode ? PostalCodeAfterMark(doc.Party[i]) : doc.Party[i];
            if (i == PartyBlock::CustomerName && !t.isEmpty()) t += QLatin1Char(' ') + doc.Honorific;
            if (i == PartyBlock::CustomerLastLine && opt.suppressTelephone) continue;
            // Customer lines print in black, issuer lines in the receipt colour.
            font(R::PartyFont(i), i <= PartyBlock::CustomerLastLine ? QColor(Qt::black) : opt.colour);
            const FieldBox box = R::Party(i);
            text(box.left, box.top, t);
        }
    }

    // The three totals rows, enlarged by 1.4 while every gross text is shorter than 8 characters.
    void totals()
    {
        bool shortGross = true;
        for (const TotalsRow &t : doc.Totals)
            shortGross = shortGross && t.Gross.size() < 8;
        // When every gross text is under 8 characters, the font grows to 9 * 1.4 = 12.6 pt before
        // zoom and the rows rise 0.8 mm. width(14) then gives 10 characters and width(11) gives 8.
        const double e = shortGross ? 1.4 : 1.0;
        const double d = shortGross ? 0.8 : 0.0;
        const auto width = [e](double w) { return static_cast<int>(std::lround(w / e)); };
        font(R::TotalsFont(), Qt::black, 9.0 * e);
        const QString mark = PrintedYen(opt.currencyMark.isEmpty() ? QStringLiteral("\\") : opt.currencyMark);
        for (int j = 0; j < TotalsRowCount; ++j) {
            const TotalsRow &t = doc.Totals[static_cast<std::size_t>(j)];
            const double top = R::TotalsRowTops[static_cast<std::size_t>(j)] + 1.5 - d;
            text(R::TotalsField(TotalsColumn::Base, j).left, top,
                 RightAligned(TotalsFormat(t.Base), width(14)));
            text(R::TotalsField(TotalsColumn::Tax, j).left, top,
                 RightAligned(TotalsFormat(t.Tax), width(11)));
            text(R::TotalsField(TotalsColumn::Gross, j).left, top,
                 RightAligned(mark + TotalsFormat(t.Gross), width(14)) + QLatin1Char('-'));
        }
    }

    // The registration number under the last issuer line; the revenue stamp box in the free space right of
    // the customer block, under the date, on the receipt handed over only (its （控） needs no stamp).
    void qualifiedMarks(int copy)
    {
        const FieldBox last = R::Party(PartyLineCount - 1);
        // The number sits 0.3 mm below the last issuer box's bottom, at 119.327 + 4.233 + 0.3 =
        // 123.86 form mm. Its size is zoomed here because it does not go through font().
        QualifiedMarks::PrintRegistrationLine(s, px(last.left), py(last.top + last.height + 0.3),
                                              opt.registrationNumber, R::PartyFont(PartyBlock::IssuerFirst + 1).name,
                                              9.0 * z, opt.colour);
        // The stamp box goes on copy 0 only.
        if (opt.revenueStampBox && copy == 0)
            QualifiedMarks::DrawRevenueStampBox(s, px(R::StampBoxLeft), py(R::StampBoxTop), R::StampBoxWidth * z,
                                                R::StampBoxHeight * z, 8.0 * z, opt.colour);
    }

    // The prefix, the amount and the suffix joined, centred over the span from the prefix box to the
    // suffix box (measured at the unscaled 24 pt).
    void amountLine()
    {
        const QString joined = PrintedYen(doc.amountLine());
        s.FontName = R::AmountFont().name;
        s.FontBold = false;
        s.FontSize = R::AmountLineFont().size;
        // The width is measured at the unscaled 24 pt, so it is in form millimetres and gets
        // scaled with the span. A 40 mm line in the 52.917 to 148.431 span starts at form x
        // (201.348 - 40) / 2 = 80.674.
        const double w = s.textWidth(joined);
        s.FontSize = R::AmountLineFont().size * z;
        s.ForeColor = Qt::black;
        s.CurrentX = ox + z * (R::AmountSpanLeft + R::AmountSpanRight - w) / 2.0;
        s.CurrentY = py(R::AmountLineTop);
        s.printText(joined);
    }

    PageSurface &s;
    const ReceiptDocument &doc;
    const ReceiptPrintOptions &opt;
    double z;
    double ox = 0;
    double oy = 0;
};

} // namespace

void SetReceiptSeal(ReceiptPrintOptions &options, const QImage &seal)
{
    options.seal = seal;
    // A null picture also turns the seal off, so print skips it.
    if (seal.isNull()) {
        options.sealShown = false;
        return;
    }
    const IssuerLines lines = IssuerLinesOf(R::Party);
    const QSizeF size = SealSizeMm(seal);
    // The placement is worked out from the window's issuer lines at the picture's real size in
    // millimetres.
    const SealPlacement place = PlaceSeal(lines, size.width(), size.height());
    options.sealShown = place.shown;
    options.sealLeft = place.left;
    options.sealTop = place.top;
}

void PrintReceipt(PageSurface &surface, const ReceiptDocument &receipt, const ReceiptPrintOptions &options)
{
    // A reduced receipt goes on landscape A4. Otherwise the surface keeps its current orientation.
    surface.setPageA4(receipt.Reduced ? PageSurface::Orientation::Landscape : surface.orientation());
    ReceiptCopyPrinter printer(surface, receipt, options);
    // The loop bound is inclusive: 0 prints the receipt alone, and 1 adds the copy.
    const int copies = options.copy ? 1 : 0;
    for (int i = 0; i <= copies; ++i)
        printer.print(i);
    // The page returns to portrait for whatever is printed next, but the document stays open.
    surface.setPageA4(PageSurface::Orientation::Portrait);
}

QString ReceiptDocumentName(const ReceiptDocument &receipt)
{
    return QStringLiteral("領収証_") + FileCustomerPart(receipt.Party[PartyBlock::CustomerName]);
}
