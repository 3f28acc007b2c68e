#pragma once

#include "app/common/CommandDescription.h"

#include <QWidget>

// A picture that acts as a button for one command. The panel that shows it places it; the command table
// gives it its caption, picture, tool tip, hover area and enabled state from the command's description and
// runs the command when the mouse button is released over it (any button). Moving over it asks for the
// hover highlight.
class CommandButton : public QWidget
{
    Q_OBJECT

public:
    CommandButton(Command command, QWidget *parent);

    Command command() const { return m_command; }
    QString caption() const { return m_caption; }
    HoverArea hoverArea() const { return m_hoverArea; }
    // Takes the caption, picture, tool tip and hover area of the command's description.
    void describe(const CommandDescription &description);
    QSize sizeHint() const override;

signals:
    void released(Command command, Qt::KeyboardModifiers modifiers, Qt::MouseButton button);
    void hovered(Command command);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    Command m_command;
    QString m_caption;
    CommandPicture m_picture = nullptr;
    HoverArea m_hoverArea = HoverArea::Toolbar;
    bool m_pressed = false;
};
