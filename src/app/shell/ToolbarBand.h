#pragma once

#include "app/shell/Command.h"

#include <QWidget>

#include <array>
#include <map>

class CommandButton;
class QCheckBox;
class QLabel;
class QRadioButton;

// The toolbar band PictureV(0) across the top of the main window: the command images, the copy boxes
// CheckOHikae(0..2), the row layout options OptionEx(0..2) and the version caption LabelVVer(0).
class ToolbarBand : public QWidget
{
    Q_OBJECT

public:
    explicit ToolbarBand(QWidget *parent);

    static constexpr double HeightMm = 19.0;

    // The images of the band, by their index in Image1.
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
