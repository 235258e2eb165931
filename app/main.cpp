/*
 * Registers the classes first, because the application loop is given its delegate by name.
 */
#include "app/AppDelegate.h"
#include "app/ApplicationClasses.h"
#include "platform/hosts/Application.h"

int main(int argc, char** argv) {
    registerApplicationClasses();
    return ui::ApplicationMain(argc, argv, std::nullopt, ui::StringFromClass<AppDelegate>());
}
