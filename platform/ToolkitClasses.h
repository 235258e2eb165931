#pragma once

namespace ui {

// Registers the toolkit's own classes (View, Label, Button, TextField,
// ImageView, KeyboardManager, NavigationController, StoryboardSegueTemplate)
// with the class registry, with their template properties and actions.
void registerToolkitClasses();

}  // namespace ui
