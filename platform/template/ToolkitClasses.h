#pragma once

namespace ui {

// Registers the toolkit's own classes (View, Label, Button, TextField,
// ImageView, KeyboardManager, NavigationController, StoryboardSegueTemplate,
// the scroll view, tables, grids, their cells and controllers,
// RefreshControl) with the class registry, with their template properties
// and actions.
void registerToolkitClasses();

}  // namespace ui
