/*
 * Draws one slip and its copies onto a PageSurface. PrintSlip sets the page to A4 in the surface's
 * current orientation and builds one SlipCopyPrinter per slip, which prints copy 0 (the original)
 * and then each counted copy. For each copy, print places the copy's origin and draws the ruled
 * frame and the seal. It then prints the captions, party lines, registration number, stamp box
 * (original only), rows, header, totals, message and optional line numbers. All text goes through
 * font() and text(), which set the surface's shared current font, colour and position, so every
 * step sets its own font before printing. Form positions are millimetres that the SlipOrigin turns
 * into page coordinates.
 */
#include "print/forms/SlipPrinter.h"

#include "core/Numbers.h"
#include "core/SlipDates.h"
#include "core/SlipDocument.h"
#include "core/Millimetres.h"
#include "print/surfaces/PageSurface.h"
#include "print/fonts/PrintFonts.h"
#include "print/forms/QualifiedMarks.h"
#include "print/forms/SealGeometry.h"
#include "print/forms/SlipFormGeometry.h"
#include "print/forms/SlipNumberFormat.h"
#include "print/forms/SlipPageLayout.h"
#include "print/forms/SlipPrintOptions.h"
#include "receipt/RevenueStamp.h"

#include <QRegularExpression>

#include <cmath>

namespace {

using namespace SlipFormGeometry;

// Labels whose totals-area position prints 5 mm lower than on screen.
bool droppedLabel(int i) { return (i >= 6 && i <= 9) || (i >= 13 && i <= 16); }

// Holds references to the surface, slip and options, so it must not outlive them. The two-rate
// regime and the rule ink are worked out once per slip and shared by every copy.
class SlipCopyPrinter
{
public:
    SlipCopyPrinter(PageSurface &surface, const SlipDocument &slip, const SlipPrintOptions &options)
        : s(surface), doc(slip), opt(options), layout(slip.Layout), twoRate(TwoRateRegime(slip.SlipDate)),
          ink(RuleInk(options))
    {
    }

    void print(int copy)
    {
        // Everything below is placed relative to this origin, which differs per copy according to
        // the layout.
        SlipOrigin o = PlaceSlipCopy(s, layout, copy, opt);
        DrawSlipFrame(s, o, layout, doc.SlipDate, opt);
        if (opt.sealShown && !opt.seal.isNull())
            seal(o, copy);
        // The frame and seal are already drawn at the unshifted origin; only the texts after this
        // move 1.5 mm up in this layout.
        if (layout == RowLayout::ThirdSheet7)
            o.y -= 1.5;
        labels(o);
        party(o);
        registration(o);
        // Only the original (copy 0) gets the stamp box, and only when the slip needs one.
        if (copy == 0 && RevenueStampNeeded(doc))
            revenueStamp(o);
        rows(o);
        header(o, copy);
        totals(o);
        message(o);
        lineNumbers(o);
    }

private:
    // Sets the surface's current font and colour, which stay in force for every later text until
    // the next call.
    void font(const FieldFont &f, double size, bool bold, const QColor &colour)
    {
        s.FontName = f.name;
        s.FontSize = size;
        s.FontBold = bold;
        s.ForeColor = colour;
    }

    void text(double x, double y, const QString &t)
    {
        s.CurrentX = x;
        s.CurrentY = y;
        s.printText(t);
    }

    // Captions 5 and 12 are never printed, and 6, 14 and 15 are printed only under the two-rate
    // regime.
    bool labelShown(int i) const
    {
        if (i == 5 || i == 12)
            return false;
        if (i == 6 || i == 14 || i == 15)
            return twoRate;
        return true;
    }

    // The seal at its place beside the issuer lines and its printed size (the rows' vertical compression
    // moves it but does not shrink it); made smaller when it would leave the sheet or the copy's part.
    void seal(const SlipOrigin &o, int copy)
    {
        const QSizeF size = SealSizeMm(opt.seal);
        const SheetPart part = SlipCopyPart(layout, copy);
        // In landscape the A4 width and height swap, so the sheet rectangle always matches the
        // page as drawn.
        const bool landscape = s.orientation() == PageSurface::Orientation::Landscape;
        const QRectF sheet(0, 0, landscape ? PageSurface::A4HeightMm : PageSurface::A4WidthMm,
                           landscape ? PageSurface::A4WidthMm : PageSurface::A4HeightMm);
        // The room is the copy's vertical band clipped to the sheet, and SealOnPage fits the seal
        // into it.
        const QRectF room = sheet.intersected(QRectF(0, part.top, sheet.width(), part.bottom - part.top));
        const QRectF box = SealOnPage(
            QRectF(opt.sealLeft, opt.sealTop, size.width(), size.height()), IssuerLinesOf(Party),
            [&o](const QRectF &r) { return QRectF(o.pageX(r.left()), o.pageY(r.top()), r.width(), r.height()); },
            room);
        // An empty box, where the seal cannot be placed, paints nothing.
        if (!box.isEmpty())
            s.PaintPicture(opt.seal, box.left(), box.top(), box.width(), box.height());
    }

    void labels(const SlipOrigin &o)
    {
        // This is a local copy, so the per-slip captions set below never change the options shared
        // by the other copies and slips.
        std::array<QString, SlipLabelCount> caption = opt.labelCaptions;
        // Slot 10 is the postal mark, printed only when the customer has a postal code, whatever
        // the label file gave.
        caption[10] = doc.Party[PartyBlock::CustomerPostalCode].isEmpty() ? QString() : QStringLiteral("〒");
        // Slot 13 is the tax-mode note. An empty tax-added caption suppresses it; otherwise the
        // slip's tax mode picks which of the two notes prints.
        caption[13] = opt.exclusiveTaxCaption.isEmpty() ? QString()
                      : doc.TaxMode == TaxMode::Exclusive ? QStringLiteral("外税表示です")
                                                          : QStringLiteral("内税表示です");
        // Header captions take the rule ink when the rule colour is an eco colour, and white
        // otherwise.
        const QColor headerColour = IsEcoColour(opt.ruleColour) ? ink : QColor(Qt::white);
        for (int i = 0; i < SlipLabelCount; ++i) {
            const FieldBox box = Caption(i, layout);
            if (!box.valid || caption[static_cast<std::size_t>(i)].isEmpty())
                continue;
            if (!labelShown(i) && i != 10 && i != 11 && i != 13)
                continue;
            // Captions 0 to 4 are header captions: they print bold, 2 points above the label size,
            // in the header colour.
            const bool header = i <= 4;
            font(opt.fonts.label, opt.fonts.label.size + (header ? 2.0 : 0.0), header, header ? headerColour : ink);
            // Some captions sit PaperShift further right on paper than their box, and the dropped
            // ones print 5 mm lower.
            const double left = box.left + (LabelShiftedOnPaper(i) ? PaperShift : 0.0);
            text(o.pageX(left), o.pageY(box.top + (droppedLabel(i) ? 5.0 : 0.0)), caption[static_cast<std::size_t>(i)]);
        }
    }

    void party(const SlipOrigin &o)
    {
        for (int i = 0; i < PartyLineCount; ++i) {
            // The postal code line prints only what follows the mark. The name gets a space and
            // the honorific only when it is non-empty, so a blank name stays blank and is skipped
            // below.
            QString t = i == PartyBlock::CustomerPostalCode ? PostalCodeAfterMark(doc.Party[i]) : doc.Party[i];
            if (i == PartyBlock::CustomerName && !t.isEmpty())
                t += QLatin1Char(' ') + doc.Honorific;
            // With the telephone line suppressed, the customer's last line is left out even if it
            // holds text.
            if (i == PartyBlock::CustomerLastLine && opt.suppressTelephone)
                continue;
            if (t.isEmpty())
                continue;
            const FieldFont &f = opt.fonts.party[static_cast<std::size_t>(i)];
            // Customer lines print in black and issuer lines in the rule ink.
            font(f, f.size, false, i <= PartyBlock::CustomerLastLine ? QColor(Qt::black) : ink);
            const FieldBox box = Party(i);
            text(o.pageX(box.left), o.pageY(box.top), t);
        }
    }

    // The registration number in two lines right of the issuer lines, level with their last line's bottom,
    // between the issuer block and the table's right edge (clear of the seal, which stands inside the block).
    void registration(const SlipOrigin &o)
    {
        const FieldBox last = Party(PartyLineCount - 1);
        // The number starts 1 mm right of the issuer lines, and the room passed on is what remains
        // up to the table's right edge.
        const double left = last.left + IssuerLineWidth + 1.0;
        QualifiedMarks::PrintRegistrationBeside(s, o.pageX(left), o.pageY(last.top + last.height),
                                                SlipFrameGeometry::TableRight - left, opt.registrationNumber,
                                                opt.fonts.party[PartyBlock::IssuerFirst + 1].name, ink);
    }

    // The dotted box where the revenue stamp goes, on the slip handed over (a （控） needs no stamp): right
    // of the issuer lines from under the date down to just above the registration number's two lines.
    void revenueStamp(const SlipOrigin &o)
    {
        const FieldBox last = Party(PartyLineCount - 1);
        const double top = o.pageY(StampBoxTop);
        // The box ends two BesideSize lines (converted from points) plus 0.6 mm above the issuer
        // block's bottom, leaving room for the registration number printed there.
        const double bottom =
            o.pageY(last.top + last.height) - 2.0 * PointsToMm(QualifiedMarks::BesideSize) - 0.6;
        QualifiedMarks::DrawRevenueStampBox(s, o.pageX(StampBoxLeft), top, StampBoxWidth, bottom - top,
                                            QualifiedMarks::BesideSize, ink);
    }

    // A text squeezed to at most `room` mm: printed smaller and lowered to stay centred on its row.
    void fitted(const SlipOrigin &o, double x, double rowTop, double lift, double room, const QString &t)
    {
        // The text is measured at the row size. If it is wider than the room, the size is scaled
        // by room/w; for example, 10 pt and 80 mm wide in 61 mm becomes 7.625 pt. It is then
        // lowered by half of what the 3 mm row gains, and the row size is restored for the
        // following columns.
        const double size = opt.fonts.row.size;
        s.FontSize = size;
        const double w = s.textWidth(t);
        const double h = s.textHeight(t);
        if (w > room) {
            s.FontSize = size * room / w;
            text(x, o.pageY(rowTop + lift + (3.0 - h * room / w) / 2.0), t);
            s.FontSize = size;
        } else {
            text(x, o.pageY(rowTop + 1.0), t);
        }
    }

    void rows(const SlipOrigin &o)
    {
        font(opt.fonts.row, opt.fonts.row.size, false, Qt::black);
        // Rows run from 0 up to and including LastRow of the layout.
        for (int i = 0; i <= LastRow(layout); ++i) {
            const SlipRow &r = doc.row(i);
            const double top = RowTop(i);
            const double y = o.pageY(top + 1.0);
            // Product names get 61 mm with a 1 mm lift, and remarks (below) get 27 mm with a 2 mm
            // lift.
            fitted(o, o.pageX(RowField(RowColumn::ProductName, i).left + 2.0), top, 1.0, 61.0, r.ProductName);
            // The reduced-rate column is printed only under the two-rate regime: ※ when
            // ReducedRate is 1, and an empty text otherwise.
            if (twoRate)
                text(o.pageX(RowField(RowColumn::ReducedMark, i).left + PaperShift), y,
                     r.ReducedRate == 1 ? QStringLiteral("※") : QString());
            // Quantity, unit price and amount are right-aligned to 10, 11 and 14 characters.
            text(o.pageX(RowField(RowColumn::Quantity, i).left + PaperShift), y, RightAligned(RowFormat(r.Quantity), 10));
            text(o.pageX(RowField(RowColumn::UnitPrice, i).left + PaperShift), y, RightAligned(RowFormat(r.UnitPrice), 11));
            text(o.pageX(RowField(RowColumn::Amount, i).left + PaperShift), y, RightAligned(RowFormat(r.Amount), 14));
            fitted(o, o.pageX(RowField(RowColumn::Remarks, i).left + PaperShift), top, 2.0, 27.0, r.Remarks);
        }
    }

    void header(const SlipOrigin &o, int copy)
    {
        font(opt.fonts.slipDate, opt.fonts.slipDate.size, false, Qt::black);
        text(o.pageX(SlipDate().left + PaperShift), o.pageY(SlipDate().top), doc.SlipDate);

        QString title = doc.SlipKind;
        // Copy k uses the name of copy box k-1. With no name, the kind gets its mark appended; for
        // example, copy 2 prints SlipKind followed by （控2）.
        if (copy > 0) {
            const QString &name = opt.copyNames[static_cast<std::size_t>(copy - 1)];
            static const std::array<QString, 3> marks{QStringLiteral("（控）"), QStringLiteral("（控2）"),
                                                      QStringLiteral("（控3）")};
            title = !name.isEmpty() ? name : doc.SlipKind + marks[static_cast<std::size_t>(copy - 1)];
        }
        font(opt.fonts.slipKind, opt.fonts.slipKind.size, false, ink);
        text(o.pageX(SlipKind().left + PaperShift), o.pageY(SlipKind().top), title);

        font(opt.fonts.slipNumber, opt.fonts.slipNumber.size, false, Qt::black);
        text(o.pageX(SlipNumber().left), o.pageY(SlipNumber().top), doc.SlipNumber);
    }

    void totals(const SlipOrigin &o)
    {
        // Only when every totals row's gross text is under 8 characters do the totals print 1.4
        // times larger and 0.8 mm higher. The alignment widths are divided by the same factor:
        // width(14) is 10 and width(11) is lround(7.86), which is 8.
        bool shortGross = true;
        for (int j = 0; j < TotalsRowCount; ++j)
            shortGross = shortGross && doc.totals(j).Gross.size() < 8;
        const double e = shortGross ? 1.4 : 1.0;
        const double lift = shortGross ? 0.8 : 0.0;
        const auto width = [e](double w) { return static_cast<int>(std::lround(w / e)); };
        font(opt.fonts.totals, opt.fonts.totals.size * e, false, Qt::black);
        // An empty currency mark passes a backslash to PrintedYen in place of the label file's
        // mark.
        const QString mark = PrintedYen(opt.currencyMark.isEmpty() ? QStringLiteral("\\") : opt.currencyMark);
        for (int j = 0; j < TotalsRowCount; ++j) {
            if (j < 2 && !twoRate)
                continue; // the per-rate rows are hidden outside the two-rate regime
            const TotalsRow &t = doc.totals(j);
            const FieldBox base = TotalsField(TotalsColumn::Base, j, layout);
            const double y = o.pageY(base.top + 6.5 - lift);
            // Each column prints only while its caption is non-empty (8 base, 7 tax, 9 gross), so
            // blanking a caption in the label file hides its amounts. The gross value ends with a
            // dash.
            if (!opt.labelCaptions[8].isEmpty())
                text(o.pageX(base.left), y, RightAligned(TotalsFormat(t.Base), width(14)));
            if (!opt.labelCaptions[7].isEmpty())
                text(o.pageX(TotalsField(TotalsColumn::Tax, j, layout).left), y,
                     RightAligned(TotalsFormat(t.Tax), width(11)));
            if (!opt.labelCaptions[9].isEmpty())
                text(o.pageX(TotalsField(TotalsColumn::Gross, j, layout).left), y,
                     RightAligned(mark + TotalsFormat(t.Gross), width(14)) + QLatin1Char('-'));
        }
    }

    void message(const SlipOrigin &o)
    {
        static const QRegularExpression breaks(QStringLiteral("\r\n|\n"));
        // Both CRLF and LF end a line, so messages stored either way split the same.
        const QStringList lines = doc.Message.split(breaks);
        // Its height in the row font: one em of the row size per line.
        const double h = PointsToMm(opt.fonts.row.size) * static_cast<double>(lines.size());
        double size = opt.fonts.message.size;
        // When the lines need more than MessageHeight, the message size shrinks by the same ratio;
        // at 1.5 times the height, it drops to two thirds.
        if (h > MessageHeight)
            size = size * MessageHeight / h;
        font(opt.fonts.message, size, false, ink);
        // The first line starts 8 mm below the message box's top. Each line resets CurrentX to the
        // copy's left edge and is prefixed by a tab, while CurrentY is left to printText.
        s.CurrentY = o.pageY(Message(layout).top + 8.0);
        for (const QString &line : lines) {
            s.CurrentX = o.x;
            s.printText(QLatin1Char('\t') + line);
        }
    }

    void lineNumbers(const SlipOrigin &o)
    {
        // Numbers are printed 1-based, one for each row the layout has.
        if (!opt.printLineNumbers)
            return;
        font(opt.fonts.lineNumber, opt.fonts.lineNumber.size, opt.fonts.lineNumber.bold, ink);
        for (int i = 0; i <= LastRow(layout); ++i) {
            const FieldBox box = RowField(RowColumn::LineNumber, i);
            text(o.pageX(box.left), o.pageY(box.top), QString::number(i + 1));
        }
    }

    PageSurface &s;
    const SlipDocument &doc;
    const SlipPrintOptions &opt;
    // These four are fixed at construction and shared by every copy of the slip.
    RowLayout layout;
    bool twoRate;
    QColor ink;
};

} // namespace

void PrintSlip(PageSurface &surface, const SlipDocument &slip, const SlipPrintOptions &options)
{
    // The surface is set to A4 in whatever orientation it already has, so the caller chooses the
    // orientation.
    surface.setPageA4(surface.orientation());
    SlipCopyPrinter printer(surface, slip, options);
    // The loop runs copies + 1 passes: pass 0 is the original and passes 1 to copies are the
    // copies.
    const int copies = CopyCount(options.copies);
    for (int k = 0; k <= copies; ++k)
        printer.print(k);
}
