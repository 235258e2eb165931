#include "app/ApplicationClasses.h"

#include "app/AppDelegate.h"
#include "app/ReplacementSegue.h"
#include "app/ViewController.h"
#include "platform/Button.h"
#include "platform/ClassRegistry.h"
#include "platform/ImageView.h"

void registerApplicationClasses() {
    ui::ClassBuilder<AppDelegate>().add();
    ui::ClassBuilder<ViewController>()
        .outlet("beginButton", &ViewController::beginButton)
        .outlet("logoImageView", &ViewController::logoImageView)
        .outlet("handle", &ViewController::handle)
        .add();
    ui::ClassBuilder<ReplacementSegue>().add();
}
