#include "EditorScale.h"

#include <cmath>

// A scale that is no number, or none above zero, leaves whatever was there.
void EditorScale::setHostScale (double scale)
{
    if (std::isfinite (scale) && scale > 0.0)
        hostScale = scale;
}
