#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ui {

// One line of a headless script: a command, its numbers or its text.
struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<double> numbers;
    std::string text;
};

// A whole script, checked before anything runs. Commands (coordinates in
// screen points; TEXT is the rest of the line):
//   tap X Y | drag X1 Y1 X2 Y2 ... | down X Y | move X Y | up X Y | cancel
//   tap-text TEXT | tap-outlet NAME | tap-row S R | back | scroll DY | pull
//   type TEXT | wait SECONDS | settle | screenshot NAME | dump NAME | quit
// tap-row taps the middle of row R of section S (item R, for a grid) of the
// top screen's table or grid, scrolled into view first; scroll drags that
// table or grid with a finger moving DY points down (up when negative); pull
// drags it down far enough to fire its refresh control.
// Blank lines and lines starting with # are ignored.
struct Script {
    std::vector<ScriptCommand> commands;

    // On a bad line returns nothing and sets `error` to one line naming it.
    static std::optional<Script> parse(const std::string& text, std::string& error);
};

}  // namespace ui
