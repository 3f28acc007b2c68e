#pragma once

#include <QObject>
#include <QWidget>

#include <map>

class ImageButton;

// One hover mask ShapeCMask(n): a rectangle laid over an image whose colour is combined with what lies
// below by a bitwise AND, so the image shows tinted. It lets every mouse event through.
class HoverMask : public QWidget
{
    Q_OBJECT

public:
    HoverMask(int index, QRgb color, bool dashed, QWidget *parent);
    int index() const { return m_index; }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_index;
    QColor m_color;
    bool m_dashed;
};

// The hover highlight of the images of Image1 and of the party-record buttons. A mask shown over an image
// stays until the pointer moves over a background (a registered container) or the image is clicked;
// HoverMaskIndex remembers the mask shown last.
class HoverHighlighter : public QObject
{
    Q_OBJECT

public:
    explicit HoverHighlighter(QObject *parent = nullptr);

    // The mask that lies over image i.
    static int MaskForImage(int image);

    int HoverMaskIndex = 0;

    void showForImage(ImageButton *image);
    // Shows mask `index` over a widget, with the widget's size and place (windows with masks of their own).
    void showMaskOver(int index, QWidget *widget);
    void showForButton(int i, QWidget *button);
    void hideCurrent();
    // MouseMove over this widget hides the current mask.
    void addBackground(QWidget *widget);

    HoverMask *mask(int index) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HoverMask *maskIn(int index, QWidget *container);

    std::map<int, HoverMask *> m_masks;
};
