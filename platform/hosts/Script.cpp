/*
 * Turns the text of a script into a list of commands, refusing the whole script at the first bad
 * line. Each line is trimmed, split into a command name and the rest, and looked up in kSyntaxes,
 * whose row decides which checks the rest must pass. Numbers go through number and within into
 * ScriptCommand::numbers; texts, names and keys stay as written in ScriptCommand::text. The same
 * table feeds commandNames, so a new command needs a row there.
 */
#include "platform/hosts/Script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <string_view>

#include "platform/core/Utf8.h"
#include "platform/views/KeyCommand.h"

namespace ui {

namespace {
// Numbers takes a fixed count, Points an even count from four up; Text keeps its inner spaces,
// Name is one word, and Key must be readable by KeyPress::fromName.
enum class Arguments { None, Numbers, Points, Text, Name, Key };

using Kind = ScriptCommand::Kind;

// What a command's numbers may be: finite, from `lowest` to `highest`, and
// whole when `whole`; `meaning` names one of them in a refusal.
struct Bounds {
    double lowest;
    double highest;
    bool whole;
    std::string_view meaning;
};

constexpr Bounds kCoordinate{-Script::kPointLimit, Script::kPointLimit, false, "a coordinate in points"};
constexpr Bounds kDistance{-Script::kPointLimit, Script::kPointLimit, false, "a distance in points"};
constexpr Bounds kIndex{0, std::numeric_limits<int>::max(), true, "a whole number"};
constexpr Bounds kSeconds{0, Script::kLongestWait, false, "a number of seconds"};

struct Syntax {
    Kind kind;
    std::string_view name;
    Arguments arguments;
    // For Numbers and Points: how many (Numbers), what they are in a
    // refusal, and their bounds.
    int count = 0;
    std::string_view needs{};
    Bounds bounds{};
};

// Every command: its name in scripts and what follows it.
constexpr Syntax kSyntaxes[] = {
    {Kind::Tap, "tap", Arguments::Numbers, 2, "two numbers: X Y", kCoordinate},
    {Kind::Drag, "drag", Arguments::Points, 0, "at least two points: X1 Y1 X2 Y2 ...", kCoordinate},
    {Kind::Down, "down", Arguments::Numbers, 2, "two numbers: X Y", kCoordinate},
    {Kind::Move, "move", Arguments::Numbers, 2, "two numbers: X Y", kCoordinate},
    {Kind::Up, "up", Arguments::Numbers, 2, "two numbers: X Y", kCoordinate},
    {Kind::Cancel, "cancel", Arguments::None},
    {Kind::TapText, "tap-text", Arguments::Text},
    {Kind::TapOutlet, "tap-outlet", Arguments::Name},
    {Kind::TapRow, "tap-row", Arguments::Numbers, 2, "two numbers: a section and a row", kIndex},
    {Kind::Back, "back", Arguments::None},
    {Kind::Scroll, "scroll", Arguments::Numbers, 1, "one number: DY", kDistance},
    {Kind::Pull, "pull", Arguments::None},
    {Kind::Type, "type", Arguments::Text},
    {Kind::Key, "key", Arguments::Key},
    {Kind::Wait, "wait", Arguments::Numbers, 1, "one number of seconds", kSeconds},
    {Kind::Settle, "settle", Arguments::None},
    {Kind::Screenshot, "screenshot", Arguments::Name},
    {Kind::Dump, "dump", Arguments::Name},
    {Kind::SavePicture, "save-picture", Arguments::None},
    {Kind::Quit, "quit", Arguments::None},
};

// The match is exact and case-sensitive; the pointer leads into the constant table, so it stays
// valid for the whole run.
const Syntax* syntaxNamed(std::string_view name) {
    for (const Syntax& syntax : kSyntaxes)
        if (syntax.name == name) return &syntax;
    return nullptr;
}

// The value of a word written as a number; NaN for one too large (or too
// small) for a double. Nothing when the word is not a number.
std::optional<double> number(const std::string& word) {
    double value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, error] = std::from_chars(word.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12pt" leaves ptr short of end and
    // is refused, as is "+5", since it takes no leading plus.
    if (word.empty() || ptr != end) return std::nullopt;
    // "1e999" is a number, only too large: the NaN then fails within, and the refusal states the
    // range instead of the usage.
    if (error == std::errc::result_out_of_range) return std::numeric_limits<double>::quiet_NaN();
    if (error != std::errc()) return std::nullopt;
    return value;
}

bool within(double value, const Bounds& bounds) {
    // isfinite also stops the "inf" and "nan" that from_chars accepts. With kIndex, 3 passes, 2.5
    // fails the floor test and -1 the lower bound.
    return std::isfinite(value) && value >= bounds.lowest && value <= bounds.highest &&
           (!bounds.whole || value == std::floor(value));
}

// "a whole number from 0 to 2147483647": the bounds are whole numbers.
std::string describe(const Bounds& bounds) {
    return std::string(bounds.meaning) + " from " + std::to_string(static_cast<long long>(bounds.lowest)) + " to " +
           std::to_string(static_cast<long long>(bounds.highest));
}

// A name for an output file: letters, digits, '-', '_' and '.', not starting
// with '.', so it cannot leave the output folder.
bool isPlainName(const std::string& name) {
    if (name.empty() || name[0] == '.' || name.size() > 200) return false;
    // The cast is needed because isalnum is undefined for negative values, which a char holding a
    // non-ASCII byte may be.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) return false;
    return true;
}

// The carriage return goes too, so a script with CRLF line ends parses like one with LF; getline
// removes only the line feed.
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
        // Counted before blank and comment lines are skipped, so an error gives the line's place
        // in the whole text.
        ++lineNumber;
        std::string line = trimRight(raw);
        auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        line = line.substr(start);
        auto space = line.find_first_of(" \t");
        ScriptCommand command;
        command.line = lineNumber;
        command.name = line.substr(0, space);
        // The trimmed line cannot end in a blank, so once a space is found something follows it
        // and find_first_not_of cannot return npos, on which substr would throw.
        std::string rest = space == std::string::npos ? "" : line.substr(line.find_first_not_of(" \t", space));
        // The message may quote the line, which may hold any bytes.
        auto fail = [&](const std::string& message) {
            error = escapedForTerminal("script line " + std::to_string(lineNumber) + ": " + message);
            return std::nullopt;
        };
        const Syntax* syntax = syntaxNamed(command.name);
        if (!syntax) return fail("unknown command \"" + command.name + "\"");
        command.kind = syntax->kind;
        const std::string usage = command.name;

        std::vector<std::string> words;
        {
            std::istringstream split(rest);
            for (std::string word; split >> word;) words.push_back(word);
        }
        switch (syntax->arguments) {
        case Arguments::None:
            if (!rest.empty()) return fail(usage + " takes no argument");
            break;
        case Arguments::Numbers:
        case Arguments::Points: {
            const std::string needs = usage + " needs " + std::string(syntax->needs);
            // Points come in pairs, at least a start and an end: "drag 0 0 50 80" has four words
            // and passes, "drag 0 0 50" is refused.
            const bool counted = syntax->arguments == Arguments::Numbers
                                     ? static_cast<int>(words.size()) == syntax->count
                                     : words.size() >= 4 && words.size() % 2 == 0;
            if (!counted) return fail(needs);
            for (const std::string& word : words) {
                const auto value = number(word);
                if (!value) return fail(needs);
                if (!within(*value, syntax->bounds))
                    return fail(usage + ": " + word + " is not " + describe(syntax->bounds));
                command.numbers.push_back(*value);
            }
            break;
        }
        case Arguments::Text:
            if (rest.empty()) return fail(usage + " needs a text");
            command.text = rest;
            break;
        case Arguments::Name:
            // An outlet's name need only be free of spaces and tabs, while the other names become
            // files in the output folder and must pass isPlainName.
            if (command.kind == Kind::TapOutlet ? rest.empty() || rest.find_first_of(" \t") != std::string::npos
                                             : !isPlainName(rest))
                return fail(usage + " needs a plain name (letters, digits, - _ .)");
            command.text = rest;
            break;
        case Arguments::Key:
            // Only checks that the name can be read; the parsed key press is dropped and the name
            // itself is stored.
            if (!KeyPress::fromName(rest))
                return fail(usage + " needs a key: return, escape, tab, a letter or a digit, after any of ctrl+ alt+ shift+");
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
