/*
 * Prints a combined invoice on A4 portrait paper, one pass per copy. PrintInvoice sets up the page
 * and builds one InvoiceCopyPrinter. It calls print for copy 0 and, when secondCopy is set, for
 * copy 1, then ends the document. Each pass draws the frame, then the seal, captions, party lines,
 * registration number, amounts, breakdown and message, all at form positions shifted by the
 * InvoiceOrigin computed once in the constructor. It then hands the current sheet to
 * PrintInvoiceDetails. Font state lives on the PageSurface, so each step sets its own font before
 * writing.
 */
#include "print/forms/InvoicePrinter.h"

#include "core/Numbers.h"
#include "print/surfaces/PageSurface.h"
#include "print/fonts/PrintFonts.h"
#include "print/forms/QualifiedMarks.h"
#include "print/forms/SealGeometry.h"
#include "print/forms/SlipNumberFormat.h"
#include "print/forms/SlipPageLayout.h"

#include <cmath>

using namespace InvoiceForm;

namespace {

const QColor White(255, 255, 255);
constexpr double RegistrationLineHeight = 4.233; // the height of an issuer line

bool whiteRules(const InvoicePrintOptions &o)
{
    // Only the RGB values are compared, so any white rule colour counts. Captions on the band then
    // switch to whiteRuleTextColor, because white text would not show on a white band.
    return o.ruleColour.rgb() == White.rgb();
}

void font(PageSurface &s, const QString &name, double size, bool bold, const QColor &colour)
{
    // All four properties are set on every call, so no font choice from an earlier step carries
    // over.
    s.FontName = name;
    s.FontSize = size;
    s.FontBold = bold;
    s.ForeColor = colour;
}

void text(PageSurface &s, double x, double y, const QString &t)
{
    s.CurrentX = x;
    s.CurrentY = y;
    s.printText(t);
}

class InvoiceCopyPrinter
{
public:
    // The printer keeps references to the surface, invoice and options, so they must outlive it.
    // The origin and the rule ink are worked out once and shared by both copies.
    InvoiceCopyPrinter(PageSurface &surface, const CombinedInvoice &invoice,
                       const InvoicePrintOptions &options)
        : s(surface), inv(invoice), opt(options), o(InvoiceOrigin::from(options)),
          ink(RuleInk(options.ruleColour, options.whiteRuleTextColor))
    {
    }

    void print(int copy)
    {
        // Copy 0 uses the sheet that is already open. A later copy starts a fresh sheet after any
        // sheets the previous copy's details added.
        if (copy > 0) s.NewPage();
        DrawInvoiceFrame(s, o, opt);
        if (!opt.seal.isNull()) seal();
        captions();
        party();
        registration();
        amounts();
        breakdown();
        message();
        // The detail list comes last because it starts on the current sheet and may add sheets of
        // its own.
        PrintInvoiceDetails(s, inv, opt, o, copy);
    }

private:
    // The seal at its place beside the issuer lines and its printed size; made smaller when it would
    // leave the sheet.
    void seal()
    {
        const QSizeF size = SealSizeMm(opt.seal);
        // The requested seal rectangle is in form coordinates. The lambda shifts a form rectangle
        // by the origin, and the A4 sheet is the limit the result must fit inside.
        const QRectF box = SealOnPage(
            QRectF(opt.sealLeft, opt.sealTop, size.width(), size.height()), InvoiceIssuerLines(opt.fonts),
            [this](const QRectF &r) { return QRectF(o.X + r.left(), o.Y + r.top(), r.width(), r.height()); },
            QRectF(0, 0, PageSurface::A4WidthMm, PageSurface::A4HeightMm));
        // An empty result means no room was found, and then nothing is painted.
        if (!box.isEmpty())
            s.PaintPicture(opt.seal, box.left(), box.top(), box.width(), box.height());
    }

    void captions()
    {
        const FieldFont &label = opt.fonts.label;
        const QColor onBand = whiteRules(opt) ? opt.whiteRuleTextColor : White;
        for (int i = 0; i < InvoiceLabelCount; ++i) {
            // Caption slots 11 to 13 are never printed here.
            if (i >= 11 && i <= 13) continue;
            const QString &caption = inv.Captions[static_cast<std::size_t>(i)];
            // Slot 6 is also dropped when the first party line is empty.
            if (caption.isEmpty() || (i == 6 && inv.Party[0].isEmpty())) continue;
            if (i == int(InvoiceSlot::ClosingMonth) && !inv.Period.isEmpty()) continue; // the period says it
            // Slots 0 to 3 sit on the filled band: bold, 2 pt larger, in the band text colour.
            // Slot 10 is 2 pt smaller and printed at a fixed y of 100.5 instead of its table y.
            // With a 9 pt label font, band captions print at 11 pt and slot 10 at 7 pt.
            const bool band = i <= 3;
            const double size = band ? label.size + 2 : (i == 10 ? label.size - 2 : label.size);
            font(s, label.name, size, band, band ? onBand : ink);
            const Point p = Caption[static_cast<std::size_t>(i)];
            text(s, o.X + p.x, o.Y + (i == 10 ? 100.5 : p.y), caption);
        }
        // Whose tax the breakdown states, left of the breakdown.
        font(s, label.name, label.size - 2, false, ink);
        // Each tax basis line prints TaxBasisLinePitch below the one before it.
        double y = TaxBasisNote.y;
        for (const QString &line : TaxBasisLines(inv.TaxBasis)) {
            text(s, o.X + TaxBasisNote.x, o.Y + y, line);
            y += TaxBasisLinePitch;
        }
    }

    void party()
    {
        for (int i = 0; i < PartyLineCount; ++i) {
            // With suppressTelephone set, the customer's last line is skipped entirely.
            if (i == PartyBlock::CustomerLastLine && opt.suppressTelephone) continue;
            QString line = i == PartyBlock::CustomerPostalCode ? PostalCodeAfterMark(inv.Party[i]) : inv.Party[i];
            // An empty customer name skips the line, so the honorific never prints alone.
            // Otherwise the name is followed by a space and the honorific.
            if (i == PartyBlock::CustomerName) {
                if (line.isEmpty()) continue;
                line += QLatin1Char(' ') + inv.Honorific;
            }
            const FieldFont &f = opt.fonts.party[static_cast<std::size_t>(i)];
            // Lines before IssuerFirst (the customer's) print in black. Issuer lines use the rule
            // ink.
            font(s, f.name, f.size, f.bold, i < PartyBlock::IssuerFirst ? QColor(Qt::black) : ink);
            const Point p = Party[static_cast<std::size_t>(i)];
            text(s, o.X + p.x, o.Y + p.y, line);
        }
    }

    // The registration number in two lines right of the issuer lines, level with their last line's bottom,
    // inside the frame's right edge and above the amounts band.
    void registration()
    {
        // The number starts 1 mm right of the last issuer line's width. Its bottom is that line's
        // top plus one line height. It may use the width up to FrameRight, so a long number
        // shrinks rather than crossing the frame.
        const Point last = Party[PartyLineCount - 1];
        const double left = last.x + SlipFormGeometry::IssuerLineWidth + 1.0;
        QualifiedMarks::PrintRegistrationBeside(s, o.X + left, o.Y + last.y + RegistrationLineHeight,
                                                FrameRight - left, opt.registrationNumber,
                                                opt.fonts.party[PartyBlock::IssuerFirst + 1].name, ink);
    }

    void amounts()
    {
        // Field widths in characters for RightAligned, one per amount.
        static constexpr int Widths[4] = {14, 14, 13, 23};
        const FieldFont &f = opt.fonts.row;
        for (std::size_t i = 0; i < 4; ++i) {
            // Amount 2 uses 1.2 times the row font, is wrapped in parentheses and sits 0.4 mm
            // lower than the others. Amount 0 is moved 2 mm right. With a 10 pt row font, the
            // other amounts print at 14 pt and amount 2 at 12 pt.
            font(s, f.name, f.size * (i == 2 ? 1.2 : 1.4), false, Qt::black);
            QString t = RightAligned(TotalsFormat(inv.Amounts[i]), Widths[i]);
            if (i == 2) t = QLatin1Char('(') + t + QLatin1Char(')');
            text(s, o.X + AmountLeft[i] + (i == 0 ? 2.0 : 0.0), o.Y + AmountTop + (i == 2 ? 2.0 : 1.6), t);
        }
    }

    void breakdown()
    {
        // The figures are enlarged only when every gross text is shorter than 8 characters.
        bool narrow = true;
        for (const TotalsRow &row : inv.Totals)
            narrow = narrow && row.Gross.size() < 8;
        const double k = narrow ? 1.4 : 1.0;
        // An empty currency mark falls back to a backslash before PrintedYen converts it.
        const QString mark = PrintedYen(opt.currencyMark.isEmpty() ? QStringLiteral("\\") : opt.currencyMark);
        // Character widths shrink as the font grows, so the columns keep about the same span. At k
        // = 1.4, lround(14 / 1.4) = 10 and lround(11 / 1.4) = 8. At k = 1.0 they stay 14 and 11.
        const int baseWidth = static_cast<int>(std::lround(14 / k));
        const int taxWidth = static_cast<int>(std::lround(11 / k));
        for (std::size_t r = 0; r < TotalsRowCount; ++r) {
            const TotalsRow &row = inv.Totals[r];
            font(s, opt.breakdown.name, opt.breakdown.size * k, false, Qt::black);
            // The enlarged figures stand 0.8 mm higher, as on the slip and the receipt, so that they stay
            // inside their row.
            const double y = o.Y + BreakdownTop[r] + 1.5 - (narrow ? 0.8 : 0.0);
            // Each column prints only while its caption is non-empty, so a blanked caption hides
            // the whole column.
            if (!inv.Captions[InvoiceSlot::BaseColumn].isEmpty())
                text(s, o.X + BreakdownLeft[0], y, RightAligned(TotalsFormat(row.Base), baseWidth));
            if (!inv.Captions[InvoiceSlot::TaxColumn].isEmpty())
                text(s, o.X + BreakdownLeft[1], y, RightAligned(TotalsFormat(row.Tax), taxWidth));
            if (!inv.Captions[InvoiceSlot::GrossColumn].isEmpty())
                text(s, o.X + BreakdownLeft[2], y,
                     RightAligned(mark + TotalsFormat(row.Gross), baseWidth) + QLatin1Char('-'));
        }
    }

    void message()
    {
        const FieldFont &f = opt.fonts.message;
        double size = f.size;
        // The message is measured as the window's measuring label shows it: "ＭＳ 明朝" 9 pt.
        font(s, MinchoFontName(), 9.0, false, ink);
        const double height = s.textHeight(inv.Message);
        // The size is cut in proportion to the overflow. For example, a measured height of 30
        // against a MessageMaxHeight of 20 gives the field font two thirds of its size.
        if (height > MessageMaxHeight) size = size * MessageMaxHeight / height;
        font(s, f.name, size, f.bold, ink);
        s.CurrentY = o.Y + MessageTop;
        QString message = inv.Message;
        // CRLF is folded to LF first, so splitting on LF leaves no stray carriage returns.
        message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        for (const QString &line : message.split(QLatin1Char('\n'))) {
            // Each line is set back to the origin's x and prefixed with a tab.
            s.CurrentX = o.X;
            s.printText(QLatin1Char('\t') + line);
        }
    }

    PageSurface &s;
    const CombinedInvoice &inv;
    const InvoicePrintOptions &opt;
    const InvoiceOrigin o;
    const QColor ink;
};

} // namespace

InvoiceOrigin InvoiceOrigin::from(const InvoicePrintOptions &options)
{
    // The origin is the number read from each adjustment setting, moved by fixed offsets. A
    // horizontal adjustment of "3" gives X = 3 - 4.234 = -1.234.
    return {LeadingNumber(options.horizontalAdjust) - 4.234, LeadingNumber(options.verticalAdjust) - 2.117};
}

void DrawInvoiceFrame(PageSurface &s, const InvoiceOrigin &o, const InvoicePrintOptions &options)
{
    const QColor ink = RuleInk(options.ruleColour, options.whiteRuleTextColor);
    // The frame uses width 5 and is reset to 1 at the end, so later drawing is not thick.
    s.DrawWidth = 5;
    s.DrawStyle = PageSurface::LineStyle::Solid;
    const double left = FrameLeft, right = FrameRight, top = 62.294;
    // The filled band runs from the frame's top to y 69.350 in the rule colour itself. Everything
    // else uses the derived ink.
    s.Line(o.X + left, o.Y + top, o.X + right, o.Y + 69.350, options.ruleColour,
           PageSurface::LineKind::FilledBox);
    s.Line(o.X + left, o.Y + top, o.X + right, o.Y + AmountsRule, ink, PageSurface::LineKind::Box);
    for (double x : {60.383, 128.117})
        s.Line(o.X + x, o.Y + top, o.X + x, o.Y + AmountsRule, ink);
    const double bLeft = 64.617, bRight = 149.431, bTop = 77.375, bBottom = 98.425;
    s.Line(o.X + bLeft, o.Y + bTop, o.X + bRight, o.Y + bBottom, ink, PageSurface::LineKind::Box);
    // One horizontal rule is drawn at each breakdown row top.
    for (double y : BreakdownTop)
        s.Line(o.X + bLeft, o.Y + y, o.X + bRight, o.Y + y, ink);
    for (double x : {102.717, 77.317, 123.883})
        s.Line(o.X + x, o.Y + bTop, o.X + x, o.Y + bBottom, ink);
    s.DrawWidth = 1;
}

void PrintInvoice(PageSurface &surface, const CombinedInvoice &invoice, const InvoicePrintOptions &options)
{
    // The page is forced to A4 portrait before anything is drawn.
    surface.setPageA4(PageSurface::Orientation::Portrait);
    InvoiceCopyPrinter printer(surface, invoice, options);
    const int copies = options.secondCopy ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy)
        printer.print(copy);
    // Unlike the receipt printer, this ends the document.
    surface.EndDoc();
}
