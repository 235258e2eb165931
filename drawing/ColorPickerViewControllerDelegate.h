#pragma once

#include "platform/core/Color.h"

// Told of the colour chosen in the colour picker.
class ColorPickerViewControllerDelegate {
public:
    virtual ~ColorPickerViewControllerDelegate() = default;
    virtual void didPickColor(const ui::Color& color) = 0;
};
