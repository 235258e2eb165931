#pragma once

#include <functional>
#include <string_view>

namespace ui {

// The program's line-oriented output. Lines go to standard output (warnings to
// standard error), one write and one flush per line, serialised across
// threads. Tests replace standard output with a sink of their own.
class Console {
public:
    using Sink = std::function<void(std::string_view line)>;

    // Thread-safe. Writes the line and a newline, then flushes. The line may
    // itself hold newlines; it is still written in one piece.
    static void printLine(std::string_view line);
    // The same for standard error, where the program's warnings go. The sink
    // does not take these lines.
    static void printErrorLine(std::string_view line);

    // Sends every later line to the sink instead of standard output; an empty
    // function restores standard output. The sink is called with the console
    // lock held, so lines reach it one at a time and in order; it must not
    // print to the console itself.
    static void setSink(Sink sink);
};

}  // namespace ui
