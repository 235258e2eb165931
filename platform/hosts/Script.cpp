#include "platform/hosts/Script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace ui {

namespace {
enum class Arguments { None, Point, Points, Number, Count, Text, Name };

struct Syntax {
    Arguments arguments;
    int count;  // numbers for Count
};

const std::map<std::string, Syntax>& syntaxes() {
    static const std::map<std::string, Syntax> table{
        {"tap", {Arguments::Point, 2}},      {"drag", {Arguments::Points, 0}},   {"down", {Arguments::Point, 2}},
        {"move", {Arguments::Point, 2}},     {"up", {Arguments::Point, 2}},      {"cancel", {Arguments::None, 0}},
        {"tap-text", {Arguments::Text, 0}},  {"tap-outlet", {Arguments::Name, 0}}, {"tap-row", {Arguments::Count, 2}},
        {"back", {Arguments::None, 0}},      {"scroll", {Arguments::Count, 1}},  {"pull", {Arguments::None, 0}},
        {"type", {Arguments::Text, 0}},      {"wait", {Arguments::Number, 1}},   {"settle", {Arguments::None, 0}},
        {"screenshot", {Arguments::Name, 0}}, {"dump", {Arguments::Name, 0}},    {"quit", {Arguments::None, 0}},
    };
    return table;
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
        auto syntax = syntaxes().find(command.name);
        if (syntax == syntaxes().end()) return fail("unknown command \"" + command.name + "\"");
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
        switch (syntax->second.arguments) {
        case Arguments::None:
            if (!rest.empty()) return fail(usage + " takes no argument");
            break;
        case Arguments::Point:
        case Arguments::Count:
            if (!allNumbers || static_cast<int>(numbers.size()) != syntax->second.count)
                return fail(usage + " needs " + std::to_string(syntax->second.count) + " number(s)");
            if (command.name == "tap-row")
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
            if (command.name == "tap-outlet" ? rest.empty() || rest.find_first_of(" \t") != std::string::npos
                                             : !isPlainName(rest))
                return fail(usage + " needs a plain name (letters, digits, - _ .)");
            command.text = rest;
            break;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

}  // namespace ui
