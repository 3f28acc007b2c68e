/*
 * HoverHighlighter creates one HoverMask per area on first use, caches it and moves it into
 * whichever container holds the widget being highlighted. Showing places the mask over the button
 * and raises it; a button release or a mouse move over a registered background hides the mask of
 * currentArea. The mask lets mouse events through, so the button under it keeps its hover and
 * clicks.
 */
#include "app/common/HoverMask.h"

#include "app/common/CommandButton.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

HoverMask::HoverMask(HoverArea area, QRgb color, bool dashed, QWidget *parent)
    : QWidget(parent)
    , m_area(area)
    , m_color(color)
    , m_dashed(dashed)
{
    setObjectName(QStringLiteral("hoverMask%1").arg(static_cast<int>(area)));
    // Without this the mask would take the pointer and the button below would lose its hover.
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
    // The dashed masks get a black border, the solid ones a darker shade of their own colour.
    QPen pen(m_dashed ? QColor(Qt::black) : m_color.darker(170));
    pen.setStyle(m_dashed ? Qt::DashLine : Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Shrinking by one pixel keeps the right and bottom lines inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

HoverHighlighter::HoverHighlighter(QObject *parent)
    : QObject(parent)
{
}

HoverMask *HoverHighlighter::mask(HoverArea area) const
{
    const auto it = m_masks.find(area);
    return it == m_masks.end() ? nullptr : it->second;
}

HoverMask *HoverHighlighter::maskIn(HoverArea area, QWidget *container)
{
    HoverMask *m = mask(area);
    if (!m) {
        // The masks of the toolbar and the panels are pale yellow and solid; those over the slip sheet and
        // the party-record buttons paler and dashed.
        const bool pale = area >= HoverArea::SlipSheet;
        m = new HoverMask(area, pale ? qRgb(0xFF, 0xFF, 0xC0) : qRgb(0xFF, 0xFF, 0x80), pale, container);
        m_masks[area] = m;
        // A container that deletes its mask also removes it from the cache, so mask never returns
        // a dangling pointer.
        connect(m, &QObject::destroyed, this, [this, area] { m_masks.erase(area); });
    } else if (m->parentWidget() != container) {
        // Reparenting puts the mask in the container's coordinates, where the widget's geometry is
        // given.
        m->setParent(container);
    }
    return m;
}

void HoverHighlighter::addButton(CommandButton *button)
{
    connect(button, &CommandButton::hovered, this, [this, button] { showForButton(button); });
    connect(button, &CommandButton::released, this, &HoverHighlighter::hideCurrent);
}

void HoverHighlighter::showForButton(CommandButton *button)
{
    showMaskOver(button->hoverArea(), button);
}

void HoverHighlighter::showMaskOver(HoverArea area, QWidget *widget)
{
    currentArea = area;
    // The mask is a sibling of the widget, so the widget's geometry in its parent places it
    // exactly over the widget.
    HoverMask *m = maskIn(area, widget->parentWidget());
    m->setGeometry(widget->geometry());
    m->raise();
    m->show();
}

void HoverHighlighter::showForRecordButton(int i, QWidget *button)
{
    // hideCurrent only hides the mask of currentArea, so it has to run before currentArea changes.
    hideCurrent();
    // Any index other than 0 means the recall button.
    currentArea = i == 0 ? HoverArea::SaveRecordButton : HoverArea::RecallRecordButton;
    // Here the mask is a child of the button, so the button's contentsRect is in the right
    // coordinates.
    HoverMask *m = maskIn(currentArea, button);
    m->setGeometry(button->contentsRect());
    m->raise();
    m->show();
}

void HoverHighlighter::hideCurrent()
{
    if (HoverMask *m = mask(currentArea))
        m->hide();
}

void HoverHighlighter::addBackground(QWidget *widget)
{
    widget->setMouseTracking(true);
    // Mouse tracking makes MouseMove arrive without a pressed button.
    widget->installEventFilter(this);
}

bool HoverHighlighter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove)
        hideCurrent();
    // The move is not consumed; the background still receives it.
    return QObject::eventFilter(watched, event);
}
