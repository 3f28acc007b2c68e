#pragma once

#include <QIcon>

// The program's icon: a slip with a green header band and a red seal, drawn at the usual sizes.
QIcon AppIcon();
