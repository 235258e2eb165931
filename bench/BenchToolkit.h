#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/ApplicationClasses.h"
#include "platform/core/Bundle.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/RunLoop.h"
#include "platform/template/ToolkitClasses.h"

// Sets the toolkit up as the application does, once: the shipped resources
// and fonts, every class, and a virtual clock. `program` names the bench in
// messages.
inline void setUpBenchToolkit(const char* program) {
    static bool done = false;
    if (done) return;
    done = true;
    ui::Bundle::mainBundle().setRoot(TENLINES_RESOURCES);
    for (const auto& problem :
         ui::FontRegistry::shared().registerFontsIn(std::filesystem::path(TENLINES_RESOURCES) / "fonts"))
        std::fprintf(stderr, "%s: %s\n", program, problem.c_str());
    ui::registerToolkitClasses();
    registerApplicationClasses();
    ui::RunLoop::shared().setClock(std::make_shared<ui::VirtualClock>());
}
