#include "platform/hosts/Script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

namespace ui {

namespace {
enum class Arguments { None, Point, Points, Number, Count, Text, Name };

using Kind = ScriptCommand::Kind;

struct Syntax {
    Kind kind;
    std::string_view name;
    Arguments arguments;
    int count;  // numbers for Point and Count
};

// Every command: its name in scripts and what follows it.
constexpr Syntax kSyntaxes[] = {
    {Kind::Tap, "tap", Arguments::Point, 2},
    {Kind::Drag, "drag", Arguments::Points, 0},
    {Kind::Down, "down", Arguments::Point, 2},
    {Kind::Move, "move", Arguments::Point, 2},
    {Kind::Up, "up", Arguments::Point, 2},
    {Kind::Cancel, "cancel", Arguments::None, 0},
    {Kind::TapText, "tap-text", Arguments::Text, 0},
    {Kind::TapOutlet, "tap-outlet", Arguments::Name, 0},
    {Kind::TapRow, "tap-row", Arguments::Count, 2},
    {Kind::Back, "back", Arguments::None, 0},
    {Kind::Scroll, "scroll", Arguments::Count, 1},
    {Kind::Pull, "pull", Arguments::None, 0},
    {Kind::Type, "type", Arguments::Text, 0},
    {Kind::Wait, "wait", Arguments::Number, 1},
    {Kind::Settle, "settle", Arguments::None, 0},
    {Kind::Screenshot, "screenshot", Arguments::Name, 0},
    {Kind::Dump, "dump", Arguments::Name, 0},
    {Kind::Quit, "quit", Arguments::None, 0},
};

const Syntax* syntaxNamed(std::string_view name) {
    for (const Syntax& syntax : kSyntaxes)
        if (syntax.name == name) return &syntax;
    return nullptr;
}

std::optional<double> number(const std::string& word) {
    double value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, error] = std::from_chars(word.data(), end, value);
    if (word.empty() || error != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A name for an output file: letters, digits, '-', '_' and '.', not starting
// with '.', so it cannot leave the output folder.
bool isPlainName(const std::string& name) {
    if (name.empty() || name[0] == '.' || name.size() > 200) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) return false;
    return true;
}

std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
    return s;
}
}  // namespace

std::optional<Script> Script::parse(const std::string& text, std::string& error) {
    Script script;
    std::istringstream lines(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(lines, raw)) {
        ++lineNumber;
        std::string line = trimRight(raw);
        auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        line = line.substr(start);
        auto space = line.find_first_of(" \t");
        ScriptCommand command;
        command.line = lineNumber;
        command.name = line.substr(0, space);
        std::string rest = space == std::string::npos ? "" : line.substr(line.find_first_not_of(" \t", space));
        auto fail = [&](const std::string& message) {
            error = "script line " + std::to_string(lineNumber) + ": " + message;
            return std::nullopt;
        };
        const Syntax* syntax = syntaxNamed(command.name);
        if (!syntax) return fail("unknown command \"" + command.name + "\"");
        command.kind = syntax->kind;
        const std::string usage = command.name;

        std::vector<double> numbers;
        bool allNumbers = true;
        {
            std::istringstream words(rest);
            std::string word;
            while (words >> word) {
                auto value = number(word);
                if (!value) allNumbers = false;
                else numbers.push_back(*value);
            }
        }
        switch (syntax->arguments) {
        case Arguments::None:
            if (!rest.empty()) return fail(usage + " takes no argument");
            break;
        case Arguments::Point:
        case Arguments::Count:
            if (!allNumbers || static_cast<int>(numbers.size()) != syntax->count)
                return fail(usage + " needs " + std::to_string(syntax->count) + " number(s)");
            if (command.kind == Kind::TapRow)
                for (double n : numbers)
                    if (n < 0 || n != std::floor(n)) return fail("tap-row needs a section and a row, whole and not negative");
            command.numbers = numbers;
            break;
        case Arguments::Points:
            if (!allNumbers || numbers.size() < 4 || numbers.size() % 2 != 0)
                return fail("drag needs at least two points: X1 Y1 X2 Y2 ...");
            command.numbers = numbers;
            break;
        case Arguments::Number:
            if (!allNumbers || numbers.size() != 1 || numbers[0] < 0)
                return fail(usage + " needs one number of seconds, not negative");
            command.numbers = numbers;
            break;
        case Arguments::Text:
            if (rest.empty()) return fail(usage + " needs a text");
            command.text = rest;
            break;
        case Arguments::Name:
            if (command.kind == Kind::TapOutlet ? rest.empty() || rest.find_first_of(" \t") != std::string::npos
                                             : !isPlainName(rest))
                return fail(usage + " needs a plain name (letters, digits, - _ .)");
            command.text = rest;
            break;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

std::vector<std::string> Script::commandNames() {
    std::vector<std::string> names;
    for (const Syntax& syntax : kSyntaxes) names.emplace_back(syntax.name);
    return names;
}

}  // namespace ui
