#pragma once

#include "app/common/PanelButtons.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QRadioButton;

// The toolbar band across the top of the main window: the command buttons, the copy boxes, the row
// layout options and the version caption.
class ToolbarBand : public QWidget, public PanelButtons
{
    Q_OBJECT

public:
    explicit ToolbarBand(QWidget *parent);

    static constexpr double HeightMm = 19.0;

    std::array<QCheckBox *, 3> copyBoxes{};
    std::array<QRadioButton *, 3> rowLayoutButtons{};
    QLabel *versionLabel = nullptr;
    QLabel *groupPrintCaption = nullptr; // caption of the continuous-print mode, hidden until that mode

    // Width follows the window; the version caption and groupPrintCaption take the whole width.
    void setInnerWidth(int width);
};
