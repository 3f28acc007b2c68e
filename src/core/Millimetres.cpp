/*
 * Verifies at compile time that 72 points convert to exactly 25.4 mm.
 */
#include "core/Millimetres.h"

static_assert(PointsToMm(72.0) == 25.4);
