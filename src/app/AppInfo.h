#pragma once

#include <QString>

// The program's version text, shown in the version caption.
QString AppVersionText();
