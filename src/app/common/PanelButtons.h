#pragma once

#include "app/common/Command.h"
#include "app/common/CommandButton.h"
#include "app/common/ScreenUnits.h"

#include <map>

// The command buttons of a panel or band, by command: the panel places them with addCommandButton (where
// they stand is the panel's; what they show comes from their commands' descriptions), the window hands
// them to the command table through images().
class PanelButtons
{
public:
    const std::map<Command, CommandButton *> &images() const { return m_images; }

protected:
    // A command button on panel, placed in millimetres.
    CommandButton *addCommandButton(QWidget *panel, Command command, double left, double top, double width,
                                    double height)
    {
        auto *image = new CommandButton(command, panel);
        PlaceMm(image, left, top, width, height);
        m_images[command] = image;
        return image;
    }

private:
    std::map<Command, CommandButton *> m_images;
};
