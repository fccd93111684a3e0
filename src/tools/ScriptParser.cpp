/*
 * Turns a script's text into a list of commands, or into one message for the first bad line. Parse
 * cuts the text into lines, drops comments and blanks, looks the first word up in the Verbs table
 * and leaves the rest to ReadArguments, which fills in the command. It then holds the command
 * against three flags carried from line to line, so that an order that cannot work is refused
 * before the script runs. The checking helpers answer with a message, and an empty one means no
 * problem.
 */
#include "tools/ScriptParser.h"

#include "flow/DebugOptions.h"
#include "flow/MoreSettings.h"
#include "platform/core/NumberText.h"
#include "platform/core/SafeText.h"
#include "platform/services/DebugValue.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace Project::Scripts {

namespace {

// The carriage return counts as a blank, so lines ending in \r\n read like those ending in \n. The
// newline is not needed here, as Parse has already cut the text at it.
constexpr std::string_view Blanks = " \t\r";

// The result is a view into the caller's text, which must outlive it; text made of blanks alone
// gives an empty one.
std::string_view Trim(std::string_view text) {
    size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    size_t last = text.find_last_not_of(Blanks);
    // A character that is not blank was found above, so the search from the end finds one too.
    return text.substr(first, last - first + 1);
}

// Splits at runs of blanks and yields no empty word. Parse passes a trimmed line that is not
// empty, so it gets at least one word and may take the front one untested.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (true) {
        size_t start = text.find_first_not_of(Blanks, at);
        if (start == std::string_view::npos) {
            break;
        }
        size_t end = text.find_first_of(Blanks, start);
        words.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        at = end;
    }
    return words;
}

// The whole word as a finite decimal number, or nothing. A leading plus is a person's way of
// writing a positive number; a value too small for a double is the zero it rounds to.
std::optional<double> Number(std::string_view word) {
    // In "+-5" the plus stays, as dropping it would let the word through as -5.
    if (word.size() > 1 && word.front() == '+' && word[1] != '-' && word[1] != '+') {
        word.remove_prefix(1);
    }
    double value = 0.0;
    const char* end = word.data() + word.size();
    auto [stop, error] = Platform::NumberText::Parse(word.data(), end, value);
    // Testing stop == end as well keeps a word with other text after the number, such as 1e999x,
    // an error.
    if (error == std::errc::result_out_of_range && stop == end) {
        // Well formed but past a double's range: strtod tells an underflow (tiny or 0) from an overflow.
        value = std::strtod(std::string(word).c_str(), nullptr);
        error = std::errc();
    }
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A word of the script as a message echoes it.
std::string Echo(std::string_view word) {
    return Platform::SafeText::Of(word);
}

// The debug options known before the game runs: a name, and a value of its property's type.
std::string CheckDebug(std::string_view name, std::optional<std::string_view> value) {
    const DebugOptionEntry* entry = DebugOptions::FindEntry(name);
    if (entry == nullptr) {
        std::string known;
        for (const DebugOptionEntry& candidate : DebugOptions::Entries) {
            known += " " + std::string(candidate.name);
        }
        return "no debug option or action named \"" + Echo(name) + "\" (known:" + known + ")";
    }
    if (!entry->type) {
        return value ? std::string(name) + " is an action and takes no value" : std::string();
    }
    // No value at all is accepted, as the line then reads the option and does not set it.
    if (value && !Platform::ParseDebugValue(*entry->type, *value)) {
        return std::string(name) + " takes " + std::string(Platform::DebugValueTypeHint(*entry->type)) +
               ", not \"" + Echo(*value) + "\"";
    }
    return {};
}

struct Verb {
    std::string_view word;
    ScriptVerb verb;
};
// A verb missing from this table cannot be written in a script. The list of known commands in
// Parse's message is separate text and has to be kept in step by hand.
constexpr Verb Verbs[] = {
    {"wait", ScriptVerb::Wait},
    {"tap", ScriptVerb::Tap},
    {"tap-at", ScriptVerb::TapAt},
    {"pause", ScriptVerb::Pause},
    {"resume", ScriptVerb::Resume},
    {"quit", ScriptVerb::Quit},
    {"dump", ScriptVerb::Dump},
    {"store", ScriptVerb::Store},
    {"debug", ScriptVerb::Debug},
    {"joystick", ScriptVerb::Joystick},
    {"autopilot", ScriptVerb::Autopilot},
    {"until", ScriptVerb::Until},
    {"ads", ScriptVerb::Ads},
    {"shot", ScriptVerb::Shot},
    {"setting", ScriptVerb::Setting},
};

// Built from ScriptEventNames, so an event added there shows up in until's messages by itself.
std::string EventList() {
    std::string list;
    for (const ScriptEventName& known : ScriptEventNames) {
        list += (list.empty() ? "" : ", ") + std::string(known.name);
    }
    return list;
}

// The command's arguments, or a message saying what is wrong with them.
std::string ReadArguments(ScriptCommand& command, std::string_view word, std::string_view rest,
                          const std::vector<std::string_view>& words) {
    // The verb itself is words[0], so a command with two arguments has three words. tap and shot
    // use rest, the trimmed text after the verb, which lets a name hold blanks: "tap Play Button"
    // gives the name "Play Button".
    switch (command.verb) {
    case ScriptVerb::Wait: {
        // A wrong number of words leaves this empty, so the one test below covers the count, the
        // syntax and the range.
        std::optional<double> seconds = words.size() == 2 ? Number(words[1]) : std::nullopt;
        if (!seconds || *seconds < 0.0 || *seconds > ScriptParser::MaxWaitSeconds) {
            return "wait takes one number of seconds, from 0 to 86400";
        }
        command.seconds = *seconds;
        return {};
    }
    case ScriptVerb::Tap:
        if (rest.empty()) {
            return "tap takes the name of an object";
        }
        command.name = std::string(rest);
        return {};
    case ScriptVerb::TapAt: {
        std::optional<double> x = words.size() == 3 ? Number(words[1]) : std::nullopt;
        std::optional<double> y = words.size() == 3 ? Number(words[2]) : std::nullopt;
        if (!x || !y) {
            return "tap-at takes two numbers, the canvas point X Y (origin at the centre, y up)";
        }
        command.point = {static_cast<float>(*x), static_cast<float>(*y)};
        return {};
    }
    case ScriptVerb::Setting:
        if (words.size() != 3) {
            return "setting takes a name (" + MoreSettings::Names() + ") and a value";
        }
        // The words are views into the script's text; the command takes its own copies, so it can
        // outlive that text.
        command.name = std::string(words[1]);
        command.value = std::string(words[2]);
        return MoreSettings::Check(command.name, *command.value);
    case ScriptVerb::Debug:
        // The option's type is known only to the running game: the value is checked there.
        if (words.size() != 2 && words.size() != 3) {
            return "debug takes the name of a debug option or action, and for an option maybe a value";
        }
        command.name = std::string(words[1]);
        if (words.size() == 3) {
            command.value = std::string(words[2]);
        }
        // The option's entry gives the type, so a value of the wrong kind already stops the script
        // here.
        return CheckDebug(command.name, command.value);
    case ScriptVerb::Joystick: {
        std::optional<double> x = words.size() == 3 ? Number(words[1]) : std::nullopt;
        std::optional<double> y = words.size() == 3 ? Number(words[2]) : std::nullopt;
        // Both ends of the range are allowed, and the range is tested before the values are
        // narrowed to float.
        if (!x || !y || std::abs(*x) > 1.0 || std::abs(*y) > 1.0) {
            return "joystick takes two numbers from -1 to 1, the axes X (right) and Y (up)";
        }
        command.point = {static_cast<float>(*x), static_cast<float>(*y)};
        return {};
    }
    case ScriptVerb::Autopilot: {
        // Leaves skill unset, which is how Parse tells that the autopilot is being turned off.
        if (words.size() == 2 && words[1] == "off") {
            return {};
        }
        std::optional<double> skill = words.size() == 2 ? Number(words[1]) : std::nullopt;
        if (!skill || *skill < 0.0 || *skill > 1.0) {
            return "autopilot takes a skill from 0 to 1, or off";
        }
        command.skill = static_cast<float>(*skill);
        return {};
    }
    case ScriptVerb::Until: {
        if (words.size() != 2 && words.size() != 3) {
            return "until takes an event (" + EventList() + ") and maybe a time-out in seconds";
        }
        const ScriptEventName* event = nullptr;
        for (const ScriptEventName& known : ScriptEventNames) {
            if (known.name == words[1]) {
                event = &known;
            }
        }
        if (event == nullptr) {
            return "unknown event '" + Echo(words[1]) + "' (known: " + EventList() + ")";
        }
        command.event = event->event;
        command.name = std::string(event->name);
        // Set before the third word is looked at, so that a line without a time-out keeps the
        // default.
        command.seconds = ScriptParser::DefaultUntilSeconds;
        if (words.size() == 3) {
            std::optional<double> seconds = Number(words[2]);
            // Zero is refused here though wait accepts it: "wait 0" passes, "until round-end 0"
            // does not.
            if (!seconds || *seconds <= 0.0 || *seconds > ScriptParser::MaxWaitSeconds) {
                return "until's time-out is a number of seconds, above 0 and up to 86400";
            }
            command.seconds = *seconds;
        }
        return {};
    }
    case ScriptVerb::Ads: {
        std::optional<Platform::AdsStandInMode> mode =
            words.size() == 2 ? Platform::ParseAdsStandInMode(words[1]) : std::nullopt;
        if (!mode) {
            return "ads takes one of ready, never, finish, skip, fail";
        }
        command.adsMode = *mode;
        return {};
    }
    case ScriptVerb::Shot:
        // Something must stand before the ending: "a.png" passes, ".png" fails by its length and
        // "shots/.png" by the last test. The case counts, so "a.PNG" is refused.
        if (rest.size() <= 4 || !rest.ends_with(".png") || rest.ends_with("/.png")) {
            return "shot takes the name of a .png file to write";
        }
        command.name = std::string(rest);
        return {};
    default:
        // Serves the verbs without arguments. A new verb that takes some needs a case of its own,
        // or its arguments are refused here.
        if (words.size() != 1) {
            return Echo(word) + " takes nothing after it";
        }
        return {};
    }
}

} // namespace

ScriptParser::Result ScriptParser::Parse(std::string_view file, std::string_view text) {
    Result result;
    // Left in place, the mark would become part of the first word and make it unknown.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") { // a byte-order mark some editors write first
        text.remove_prefix(3);
    }
    // These three describe the game as the lines read so far leave it, before the current line
    // takes effect.
    bool paused = false;
    bool quit = false;
    bool autopilot = false;
    int lineNumber = 0;
    size_t at = 0;
    // The last line needs no newline: for "quit", of size 4, at becomes 5 and the loop ends. Text
    // that does end in a newline gives one more, empty line, which is skipped.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        std::string_view line =
            text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++lineNumber;

        // The first # starts a comment wherever it stands, so a name cannot hold one. Without a #
        // the whole line is kept.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) {
            continue;
        }
        // Drops the commands read so far, so a failed result carries a message and no half script.
        auto fail = [&](const std::string& message) {
            result.commands.clear();
            result.error = std::string(file) + ":" + std::to_string(lineNumber) + ": " + message;
            return result;
        };

        std::vector<std::string_view> words = Words(line);
        std::string_view word = words.front();
        const Verb* verb = nullptr;
        for (const Verb& candidate : Verbs) {
            if (candidate.word == word) {
                verb = &candidate;
            }
        }
        if (verb == nullptr) {
            return fail("unknown command '" + Echo(word) +
                        "' (known: wait, tap, tap-at, joystick, autopilot, until, ads, pause, resume, quit, "
                        "dump, store, debug, setting, shot)");
        }
        ScriptCommand command;
        command.verb = verb->verb;
        command.line = lineNumber;
        // The line is trimmed and so begins with word; cutting that length off leaves just the
        // arguments.
        std::string problem = ReadArguments(command, word, Trim(line.substr(word.size())), words);
        if (!problem.empty()) {
            return fail(problem);
        }

        bool reads = command.verb == ScriptVerb::Dump || command.verb == ScriptVerb::Store;
        // These tests run before the flags are updated below; otherwise a quit line would refuse
        // itself. A second quit is refused.
        if (quit && !reads) {
            return fail("the game has quit: only dump and store may follow quit");
        }
        if (paused && (command.verb == ScriptVerb::Tap || command.verb == ScriptVerb::TapAt)) {
            return fail("the game is paused: resume it before tapping");
        }
        if (paused && command.verb == ScriptVerb::Until) {
            return fail("the game is paused: resume it before waiting for an event");
        }
        // "autopilot 0.5" and then "joystick 1 0" is refused; with "autopilot off" between them it
        // passes.
        if (autopilot && command.verb == ScriptVerb::Joystick) {
            return fail("the autopilot holds the joystick: turn it off first");
        }
        if (command.verb == ScriptVerb::Autopilot) {
            autopilot = command.skill.has_value();
        }
        // Verbs other than these two leave the flag as it was, and a second pause in a row is
        // accepted.
        paused = command.verb == ScriptVerb::Pause    ? true
                 : command.verb == ScriptVerb::Resume ? false
                                                      : paused;
        // Nothing clears this one: after a quit the rest of the script can only read.
        quit = quit || command.verb == ScriptVerb::Quit;
        result.commands.push_back(std::move(command));
    }
    // Also reached by a script without a single command, which is valid and gives an empty list.
    result.ok = true;
    return result;
}

} // namespace Project::Scripts
