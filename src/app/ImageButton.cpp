/*
 * Draws one clickable image and turns the mouse into its two signals: a press marks it pressed and
 * redraws it, a release over it while pressed emits released, and each move over it emits hovered.
 * The pressed flag is what lets a release count and also what shifts the picture.
 */
#include "app/ImageButton.h"

#include "app/ToolbarIcons.h"

#include <QMouseEvent>
#include <QPainter>

ImageButton::ImageButton(int index, const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
    , m_caption(caption)
{
    setObjectName(QStringLiteral("Image1_%1").arg(index));
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    // Qt's own hover events are off; the highlight is asked for through hovered on each move,
    // which mouse tracking delivers even with no button held.
    setAttribute(Qt::WA_Hover, false);
}

QSize ImageButton::sizeHint() const
{
    return {40, 40};
}

void ImageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRect area = rect();
    // While pressed the picture is drawn one pixel right and down, so it looks pushed in.
    if (m_pressed)
        area.translate(1, 1);
    PaintImageIcon(painter, m_index, area, m_caption, palette().color(QPalette::WindowText));
}

void ImageButton::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    update();
    event->accept();
}

void ImageButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    // The flag is cleared on every release, so a release outside the image ends the press without
    // running the command.
    m_pressed = false;
    update();
    event->accept();
    // The command runs on release of any button, as long as the pointer is still over the image.
    if (wasPressed && rect().contains(event->position().toPoint())) {
        m_lastButton = event->button();
        emit released(m_index, event->modifiers());
    }
}

void ImageButton::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit hovered(m_index);
}
