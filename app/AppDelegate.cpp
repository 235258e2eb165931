#include "app/AppDelegate.h"

bool AppDelegate::didFinishLaunchingWithOptions(ui::Application&, const std::optional<ui::LaunchOptions>&) {
    return true;
}
