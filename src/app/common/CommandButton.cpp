/*
 * Draws a command's picture and caption, and turns mouse input into the released and hovered
 * signals. describe stores the caption, picture, tool tip and hover area and repaints. paintEvent
 * shifts the picture by one pixel while pressed and fades it while disabled. A release emits
 * released only when a press on this button came first and the pointer is still inside it.
 */
#include "app/common/CommandButton.h"

#include "app/common/CommandIcons.h"

#include <QMouseEvent>
#include <QPainter>

CommandButton::CommandButton(Command command, QWidget *parent)
    : QWidget(parent)
    , m_command(command)
{
    setObjectName(QStringLiteral("commandButton") + commandName(command));
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    // Hover attribute events are switched off. With mouse tracking on, every move reaches
    // mouseMoveEvent, which emits hovered instead.
    setAttribute(Qt::WA_Hover, false);
}

void CommandButton::describe(const CommandDescription &description)
{
    m_caption = description.caption;
    m_picture = description.picture;
    m_hoverArea = description.hoverArea;
    setToolTip(description.toolTip);
    update();
}

QSize CommandButton::sizeHint() const
{
    return {40, 40};
}

void CommandButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRect area = rect();
    // While pressed, the picture moves one pixel right and down, so it looks pushed in.
    if (m_pressed)
        area.translate(1, 1);
    if (!isEnabled())
        painter.setOpacity(0.4);
    PaintCommandIcon(painter, m_picture, area, m_caption, palette().color(QPalette::WindowText));
}

void CommandButton::mousePressEvent(QMouseEvent *event)
{
    // A press only changes how the button is drawn; the command waits for the release.
    m_pressed = true;
    update();
    event->accept();
}

void CommandButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The pressed flag is cleared before the check, so the next release without a new press emits
    // nothing.
    const bool wasPressed = m_pressed;
    m_pressed = false;
    update();
    event->accept();
    // The command runs on release of any button, as long as the pointer is still over the button.
    if (wasPressed && rect().contains(event->position().toPoint())) {
        emit released(m_command, event->modifiers(), event->button());
    }
}

void CommandButton::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    // Because mouse tracking is on, this also fires when no button is held.
    emit hovered(m_command);
}
