#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ui {

// One line of a headless script: a command, its numbers or its text.
struct ScriptCommand {
    // What the line asks for. Script.cpp's syntax table gives each its name
    // and arguments; README.md documents them (a test checks the two agree).
    enum class Kind {
        Tap, Drag, Down, Move, Up, Cancel,
        TapText, TapOutlet, TapRow, Back, Scroll, Pull,
        Type, Key, Wait, Settle, Screenshot, Dump, SavePicture, Quit,
    };

    int line = 0;
    Kind kind = Kind::Quit;
    std::string name;  // the command's name in the script
    std::vector<double> numbers;
    std::string text;
};

// A whole script, checked before anything runs: one command per line, its
// arguments after it (coordinates in screen points; TEXT is the rest of the
// line), as in the README's script table.
// tap-row taps the middle of row R of section S (item R, for a grid) of the
// top screen's table or grid, scrolled into view first; scroll drags that
// table or grid with a finger moving DY points down (up when negative); pull
// drags it down far enough to fire its refresh control. key presses a key
// by its KeyPress name ("ctrl+z", "return"), which is checked here.
// Blank lines and lines starting with # are ignored.
// Numbers are bounded, so no command runs for ever or converts out of
// range: coordinates and scroll distances lie within kPointLimit of 0,
// sections and rows are whole, from 0 to INT_MAX, and waits last from 0 to
// kLongestWait seconds.
struct Script {
    static constexpr double kPointLimit = 100000;
    static constexpr double kLongestWait = 3600;

    std::vector<ScriptCommand> commands;

    // On a bad line returns nothing and sets `error` to one line naming it,
    // safe to print: what it quotes of the line has its control bytes and
    // invalid UTF-8 escaped (see escapedForTerminal).
    static std::optional<Script> parse(const std::string& text, std::string& error);
    // The name of every command a script may give.
    static std::vector<std::string> commandNames();
};

}  // namespace ui
