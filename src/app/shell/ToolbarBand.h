#pragma once

#include "app/shell/Command.h"

#include <QWidget>

#include <array>
#include <map>

class CommandButton;
class QCheckBox;
class QLabel;
class QRadioButton;

// The toolbar band across the top of the main window: the command buttons, the copy boxes, the row
// layout options and the version caption.
class ToolbarBand : public QWidget
{
    Q_OBJECT

public:
    explicit ToolbarBand(QWidget *parent);

    static constexpr double HeightMm = 19.0;

    // The command buttons of the band.
    const std::map<Command, CommandButton *> &images() const { return m_images; }

    std::array<QCheckBox *, 3> copyBoxes{};
    std::array<QRadioButton *, 3> rowLayoutButtons{};
    QLabel *versionLabel = nullptr;
    QLabel *groupPrintCaption = nullptr; // caption of the continuous-print mode, hidden until that mode

    // Width follows the window; the version caption and groupPrintCaption take the whole width.
    void setInnerWidth(int width);

private:
    std::map<Command, CommandButton *> m_images;
};
