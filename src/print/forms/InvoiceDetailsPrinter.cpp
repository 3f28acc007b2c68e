// The detail list of the invoice: the rows of the detail grid as a ruled list, 39 lines a sheet.
#include "print/forms/InvoicePrinter.h"

#include "print/surfaces/PageSurface.h"
#include "print/forms/SlipNumberFormat.h"
#include "print/forms/SlipPageLayout.h"

using namespace InvoiceForm;

namespace {

// Prints one copy's detail rows. header() draws each sheet's captions, title, party lines, page
// number, frame and rules; row() draws one detail row; figure() draws one amount. Every font
// change goes through the surface's fields, so each step sets the font it needs.
class DetailListPrinter
{
public:
    DetailListPrinter(PageSurface &surface, const CombinedInvoice &invoice,
                      const InvoicePrintOptions &options, const InvoiceOrigin &origin, int copy)
        : s(surface), inv(invoice), opt(options), o(origin), copy(copy),
          ink(RuleInk(options.ruleColour, options.whiteRuleTextColor))
    {
    }

    void print()
    {
        s.FontBold = false;
        s.DrawStyle = PageSurface::LineStyle::Solid;
        // j is the line on the current sheet, from 0 to LinesPerSheet − 1.
        int j = 0;
        const qsizetype count = inv.Details.size();
        for (qsizetype i = 0; i < count; ++i) {
            if (j == 0) header();
            row(inv.Details.at(i), j);
            // A sheet breaks only after its last line and only if more rows follow. A full final
            // sheet therefore leaves j at LinesPerSheet, and "以上" goes on the foot line rather
            // than on a new sheet.
            if (j == LinesPerSheet - 1 && i + 1 < count) {
                rowFont();
                put(o.X + ListLeft + 40, o.Y + FootLineTop, QStringLiteral("　次　　頁　へ"));
                s.NewPage();
                j = 0;
            } else {
                ++j;
            }
        }
        if (count == 0) header();
        rowFont();
        // Example: after 5 rows on a sheet, j is 5 and the mark stands at 105 + 4 × 5 = 125 mm.
        const double y = j == LinesPerSheet ? FootLineTop : FirstLineTop + LinePitch * j;
        put(o.X + ListLeft + 40, o.Y + y, QStringLiteral("　以　　上"));
    }

private:
    void setFont(const QString &name, double size, const QColor &colour)
    {
        s.FontName = name;
        s.FontSize = size;
        s.FontBold = false;
        s.ForeColor = colour;
    }

    void put(double x, double y, const QString &t)
    {
        s.CurrentX = x;
        s.CurrentY = y;
        s.printText(t);
    }

    void rowFont() { setFont(opt.fonts.row.name, opt.monthSize, Qt::black); }

    void header()
    {
        const FieldFont &label = opt.fonts.label;
        setFont(label.name, label.size, ink);
        // A billing period's label ends in its own words; the month alone is followed by "締分".
        if (inv.Period.isEmpty() && !inv.Captions[5].isEmpty())
            put(o.X + Caption[5].x, o.Y + Caption[5].y, inv.Captions[5]);
        // Caption 6 prints only when the customer's first party line has text.
        if (!inv.Party[0].isEmpty() && !inv.Captions[6].isEmpty())
            put(o.X + Caption[6].x, o.Y + Caption[6].y, inv.Captions[6]);
        setFont(label.name, opt.title.size, ink);
        // Copy 1 is the second copy, and only that copy gets "（控）" added to its title.
        put(o.X + Title.x, o.Y + Title.y, inv.Title + (copy == 1 ? QStringLiteral("（控）") : QString()));
        for (int i = 0; i <= PartyBlock::CustomerLastLine; ++i) {
            if (i == PartyBlock::CustomerLastLine && opt.suppressTelephone) continue;
            // The postal-code line goes through PostalCodeAfterMark. An empty name line is
            // skipped; otherwise the honorific is added after a space.
            QString line = i == PartyBlock::CustomerPostalCode ? PostalCodeAfterMark(inv.Party[i]) : inv.Party[i];
            if (i == PartyBlock::CustomerName) {
                if (line.isEmpty()) continue;
                line += QLatin1Char(' ') + inv.Honorific;
            }
            const FieldFont &f = opt.fonts.party[static_cast<std::size_t>(i)];
            setFont(f.name, f.size, Qt::black);
            put(o.X + Party[static_cast<std::size_t>(i)].x, o.Y + Party[static_cast<std::size_t>(i)].y, line);
        }
        const FieldFont &last = opt.fonts.party[PartyBlock::CustomerLastLine];
        // page counts the headers drawn, so the first sheet is 1. It prints at a fixed point that
        // ignores the origin.
        ++page;
        setFont(last.name, last.size, Qt::black);
        put(180.0, 7.0, QString::number(page) + QStringLiteral(" 頁"));
        setFont(last.name, opt.monthSize, Qt::black);
        // A billing period, when set, takes the place of the closing month.
        put(o.X + Month.x, o.Y + Month.y, inv.Period.isEmpty() ? inv.Month : inv.Period);
        if (const QString issued = IssueDateLine(inv.IssueDate); !issued.isEmpty())
            put(o.X + InvoiceForm::IssueDate.x, o.Y + InvoiceForm::IssueDate.y, issued);

        s.DrawStyle = PageSurface::LineStyle::Solid;
        s.DrawWidth = 5;
        s.Line(o.X + FrameLeft, o.Y + FrameTop, o.X + FrameRight, o.Y + FrameBottom, ink,
               PageSurface::LineKind::Box);
        s.DrawWidth = 3;
        for (double x : ColumnRules)
            s.Line(o.X + x, o.Y + FrameTop, o.X + x, o.Y + FrameBottom, ink);
        s.DrawWidth = 1;
        s.DrawStyle = PageSurface::LineStyle::Dot;
        for (int k = 1; k <= LinesPerSheet; ++k) {
            // Each dotted rule sits half a millimetre below its line's pitch: k = 1 at 108.5 mm
            // and k = 39 at 260.5 mm.
            const double y = FrameTop + 0.5 + LinePitch * k;
            s.Line(o.X + FrameLeft, o.Y + y, o.X + FrameRight, o.Y + y, ink);
        }
        s.DrawStyle = PageSurface::LineStyle::Solid;

        setFont(label.name, opt.monthSize, ink);
        for (std::size_t c = 0; c < InvoiceGridColumns; ++c)
            if (!inv.GridHeadings[c].isEmpty())
                put(o.X + ListLeft + ColumnOffset[c], o.Y + HeadingTop, inv.GridHeadings[c]);
    }

    void row(const InvoiceDetailRow &r, int j)
    {
        rowFont();
        const double y = o.Y + FirstLineTop + LinePitch * j;
        auto x = [this](std::size_t c) { return o.X + ListLeft + ColumnOffset[c]; };
        // Columns 0, 1 and 3 print as they are; column 2 is the name and columns 4 to 7 are
        // figures.
        for (std::size_t c : {0u, 1u, 3u})
            if (!r[c].isEmpty()) put(x(c), y, r[c]);
        if (!r[2].isEmpty()) {
            // Measured as the window's measuring label shows it: "ＭＳ 明朝" 9 pt.
            setFont(MinchoFontName(), 9.0, Qt::black);
            const double width = s.textWidth(r[2]);
            const double height = s.lineHeight();
            rowFont();
            if (width > NameMaxWidth) {
                // Example: a name measuring 76 mm with a month size of 9 prints at 9 × 38 / 76 =
                // 4.5 pt and moves down by (4 − half the measured line height) / 2.
                s.FontSize = opt.monthSize * NameMaxWidth / width;
                put(x(2), y + (LinePitch - height * NameMaxWidth / width) / 2, r[2]);
                rowFont();
            } else {
                put(x(2), y, r[2]);
            }
        }
        // Widths in characters for columns 4, 5 and 6; the totals column 7 is 12 wide.
        static constexpr int Widths[] = {8, 11, 11};
        for (std::size_t c = 4; c <= 6; ++c)
            figure(x(c), y, RowFormat(r[c]), Widths[c - 4]);
        figure(x(7), y, TotalsFormat(r[7]), 12);
    }

    // A figure right-aligned by blanks in a column `width` characters wide. A figure longer than that is
    // printed whole in a smaller type: its right edge where the column's figures end, centred on the line.
    void figure(double x, double y, const QString &t, int width)
    {
        if (t.isEmpty()) return;
        if (t.size() <= width) {
            put(x, y, RightAligned(t, width));
            return;
        }
        // The room is the width of `width` zeros in the row font. The new size scales the figure
        // to that room.
        const double room = s.textWidth(QString(width, QLatin1Char('0')));
        const double height = s.lineHeight();
        s.FontSize = opt.monthSize * room / s.textWidth(t);
        // This textWidth(t) is taken at the shrunk size, so x + room minus it ends the figure
        // where the column's figures end. Half the drop in line height centres it.
        put(x + room - s.textWidth(t), y + (height - s.lineHeight()) / 2, t);
        rowFont();
    }

    PageSurface &s;
    const CombinedInvoice &inv;
    const InvoicePrintOptions &opt;
    const InvoiceOrigin o;
    const int copy;
    const QColor ink;
    int page = 0;
};

} // namespace

void PrintInvoiceDetails(PageSurface &surface, const CombinedInvoice &invoice,
                         const InvoicePrintOptions &options, const InvoiceOrigin &origin, int copy)
{
    // A new printer is made for each call, so page numbering starts again at 1 for every copy.
    DetailListPrinter(surface, invoice, options, origin, copy).print();
}
