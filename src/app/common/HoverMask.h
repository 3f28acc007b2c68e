#pragma once

#include "app/common/HoverArea.h"

#include <QObject>
#include <QWidget>

#include <map>

class CommandButton;


// One hover highlight: a rectangle laid over a button whose colour is combined with what lies below by a
// bitwise AND, so the button shows tinted. It lets every mouse event through.
class HoverMask : public QWidget
{
    Q_OBJECT

public:
    HoverMask(HoverArea area, QRgb color, bool dashed, QWidget *parent);
    HoverArea area() const { return m_area; }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    HoverArea m_area;
    QColor m_color;
    bool m_dashed;
};

// The hover highlight of the command buttons and of the party-record buttons. A mask shown over a button
// stays until the pointer moves over a background (a registered container) or the button is clicked;
// currentArea remembers the mask shown last.
class HoverHighlighter : public QObject
{
    Q_OBJECT

public:
    explicit HoverHighlighter(QObject *parent = nullptr);

    HoverArea currentArea = HoverArea::Toolbar;

    // The button's hover highlights in this highlighter (the button's hover area, from its command's
    // description); a click on it hides the highlight.
    void addButton(CommandButton *button);
    void showForButton(CommandButton *button);
    // Shows the area's mask over a widget, with the widget's size and place (windows with masks of their own).
    void showMaskOver(HoverArea area, QWidget *widget);
    // The highlight of a party-record button (0 save, 1 recall), inside the button.
    void showForRecordButton(int i, QWidget *button);
    void hideCurrent();
    // MouseMove over this widget hides the current mask.
    void addBackground(QWidget *widget);

    HoverMask *mask(HoverArea area) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HoverMask *maskIn(HoverArea area, QWidget *container);

    std::map<HoverArea, HoverMask *> m_masks;
};
