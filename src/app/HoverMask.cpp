/*
 * Draws hover highlights. A HoverMask is a hidden, mouse-transparent widget that ANDs a fill
 * colour over what lies beneath and outlines itself. HoverHighlighter creates masks on demand, one
 * per index, keeps them in m_masks until each is destroyed, and moves a mask to whichever
 * container next needs it. Images map to masks 0 to 6 by MaskForImage and button i uses mask 30 +
 * i over its contents; HoverMaskIndex holds the last mask shown, so a mouse move over any widget
 * given to addBackground hides it.
 */
#include "app/HoverMask.h"

#include "app/ImageButton.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

HoverMask::HoverMask(int index, QRgb color, bool dashed, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
    , m_color(color)
    , m_dashed(dashed)
{
    setObjectName(QStringLiteral("ShapeCMask_%1").arg(index));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void HoverMask::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Mask-pen drawing: the result is what lies below ANDed with the mask colour.
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter.fillRect(rect(), m_color);
    // A dashed mask gets a black dashed outline; a solid one an outline 170% darker than its fill.
    QPen pen(m_dashed ? QColor(Qt::black) : m_color.darker(170));
    pen.setStyle(m_dashed ? Qt::DashLine : Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

HoverHighlighter::HoverHighlighter(QObject *parent)
    : QObject(parent)
{
}

// For example image 22 gives mask 3 and image 30 gives mask 4, while any image not listed, such as
// 7, gives mask 0.
int HoverHighlighter::MaskForImage(int image)
{
    switch (image) {
    case 9: case 10: case 12: case 21:
        return 1; // open panel
    case 5:
        return 2; // settings caption band
    case 22: case 23: case 24: case 25:
        return 3; // totals panel
    case 30:
        return 4; // continuous-print band
    case 31:
        return 5; // party records panel
    case 6: case 13: case 14: case 26:
        return 6; // slip sheet
    default:
        return 0; // toolbar band
    }
}

HoverMask *HoverHighlighter::mask(int index) const
{
    const auto it = m_masks.find(index);
    return it == m_masks.end() ? nullptr : it->second;
}

HoverMask *HoverHighlighter::maskIn(int index, QWidget *container)
{
    HoverMask *m = mask(index);
    if (!m) {
        // Masks 0 to 5 are pale yellow and solid; 6, 30 and 31 paler and dashed.
        const bool pale = index >= 6;
        m = new HoverMask(index, pale ? qRgb(0xFF, 0xFF, 0xC0) : qRgb(0xFF, 0xFF, 0x80), pale, container);
        m_masks[index] = m;
        // The entry is dropped when the mask is destroyed, so mask() never returns a deleted
        // widget.
        connect(m, &QObject::destroyed, this, [this, index] { m_masks.erase(index); });
    } else if (m->parentWidget() != container) {
        // An existing mask is moved into the new container instead of creating another for the
        // same index.
        m->setParent(container);
    }
    return m;
}

void HoverHighlighter::showForImage(ImageButton *image)
{
    showMaskOver(MaskForImage(image->index()), image);
}

// The mask is a sibling of the widget, in its parent, so the widget's geometry covers it exactly.
// The previous mask is not hidden here.
void HoverHighlighter::showMaskOver(int index, QWidget *widget)
{
    HoverMaskIndex = index;
    HoverMask *m = maskIn(index, widget->parentWidget());
    m->setGeometry(widget->geometry());
    m->raise();
    m->show();
}

// Unlike showMaskOver, the previous mask is hidden first; this mask is a child of the button and
// covers its contents rectangle.
void HoverHighlighter::showForButton(int i, QWidget *button)
{
    hideCurrent();
    HoverMaskIndex = 30 + i;
    HoverMask *m = maskIn(30 + i, button);
    m->setGeometry(button->contentsRect());
    m->raise();
    m->show();
}

void HoverHighlighter::hideCurrent()
{
    if (HoverMask *m = mask(HoverMaskIndex))
        m->hide();
}

void HoverHighlighter::addBackground(QWidget *widget)
{
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

bool HoverHighlighter::eventFilter(QObject *watched, QEvent *event)
{
    // Any mouse move over a registered widget hides the last mask shown; the event is still passed
    // on.
    if (event->type() == QEvent::MouseMove)
        hideCurrent();
    return QObject::eventFilter(watched, event);
}
