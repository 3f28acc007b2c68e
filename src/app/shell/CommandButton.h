#pragma once

#include "app/shell/Command.h"

#include <QWidget>

// A picture that acts as a button for one command. The command runs when the mouse button is released over
// it (any button); moving over it asks for the hover highlight.
class CommandButton : public QWidget
{
    Q_OBJECT

public:
    CommandButton(Command command, const QString &caption, QWidget *parent);

    Command command() const { return m_command; }
    QString caption() const { return m_caption; }
    // The mouse button of the last release that ran the command (the left button until then).
    Qt::MouseButton lastButton() const { return m_lastButton; }
    QSize sizeHint() const override;

signals:
    void released(Command command, Qt::KeyboardModifiers modifiers);
    void hovered(Command command);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    Command m_command;
    QString m_caption;
    bool m_pressed = false;
    Qt::MouseButton m_lastButton = Qt::LeftButton;
};
