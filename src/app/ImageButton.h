#pragma once

#include <QWidget>

// One image of the control array Image1: a picture that acts as a command button. The command runs when
// the mouse button is released over it (any button); moving over it asks for the hover highlight.
class ImageButton : public QWidget
{
    Q_OBJECT

public:
    ImageButton(int index, const QString &caption, QWidget *parent);

    int index() const { return m_index; }
    QString caption() const { return m_caption; }
    // The mouse button of the last release that ran the command (the left button until then).
    Qt::MouseButton lastButton() const { return m_lastButton; }
    QSize sizeHint() const override;

signals:
    void released(int index, Qt::KeyboardModifiers modifiers);
    void hovered(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    int m_index;
    QString m_caption;
    bool m_pressed = false;
    Qt::MouseButton m_lastButton = Qt::LeftButton;
};
