#pragma once

namespace ui {

// Registers the toolkit's own classes (View, Label, Button, TextField,
// ImageView, KeyboardManager) with the class registry, with their template properties.
void registerToolkitClasses();

}  // namespace ui
