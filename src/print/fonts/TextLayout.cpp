#include "print/fonts/TextLayout.h"

#include <QPaintDevice>
#include <QTextLayout>

namespace {

// A device that only has a resolution: texts are laid out for it as for a 1200 dpi page.
class ResolutionDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return TextLayoutResolution;
        case PdmWidth:
            return 9921;
        case PdmHeight:
            return 14031;
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmNumColors:
            return 256;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }
};

const QPaintDevice &layoutDevice()
{
    static const ResolutionDevice device;
    return device;
}

} // namespace

QList<QGlyphRun> LayOutWithQt(const QString &text, const QFont &font)
{
    return LayOutWithQt(text, font, &layoutDevice());
}

QList<QGlyphRun> LayOutWithQt(const QString &text, const QFont &font, const QPaintDevice *device)
{
    // Laid out as one line without wrapping at the device's resolution, as a painter on the page would.
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    const double ascent = line.ascent();
    QList<QGlyphRun> runs = line.glyphRuns();
    for (QGlyphRun &run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF &p : positions)
            p.ry() -= ascent;
        run.setPositions(positions);
    }
    return runs;
}
