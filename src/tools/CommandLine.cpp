/*
 * Checks option texts and turns command line failures into short messages and exit codes. The
 * Check functions follow CLI11's rule for validators, where an empty string accepts the value and
 * other text is the reason for refusal. Whole does the strict number reading behind the seed,
 * skill and size, and what the user typed passes through SafeText before it is quoted back.
 */
#include "tools/CommandLine.h"

#include "platform/core/NumberText.h"
#include "platform/core/SafeText.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <type_traits>

namespace Project::Scripts {

namespace {

// The largest width or height accepted, itself included.
constexpr int MaxPixels = 16384;

// The whole text as a number of T, or nothing: no sign unless T has one, no blanks, no rest.
template <class T>
std::optional<T> Whole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = [&] {
        if constexpr (std::is_floating_point_v<T>) {
            return Platform::NumberText::Parse(text.data(), end, value);
        } else {
            return std::from_chars(text.data(), end, value);
        }
    }();
    // A number that stops short of the end is refused, so "12abc" and "12 " fail instead of
    // reading as 12. An integer too large for T fails through the error code, as
    // 18446744073709551616 does for a seed.
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// Echoed options are cut and escaped: a terminal gets no escape sequence from a typo.
std::string Echo(std::string_view text) {
    return "'" + Platform::SafeText::Of(text) + "'";
}

} // namespace

void CommandLine::UseOneLineErrors(CLI::App& app) {
    app.failure_message([](const CLI::App*, const CLI::Error& error) {
        return "fuse-rally: " + Platform::SafeText::Of(error.what(), Platform::SafeText::PathLimit) + "\n";
    });
}

std::string CommandLine::CheckSeed(const std::string& text) {
    if (!Whole<uint64_t>(text)) {
        return Echo(text) + " is not a seed: a whole number from 0 to 18446744073709551615";
    }
    return {};
}

std::string CommandLine::CheckSkill(const std::string& text) {
    std::string_view number = text;
    // Drops one leading plus, so "+0.5" is read as "0.5". A plus before a minus stays: otherwise
    // "+-0" would reach the parser as "-0", which the range test below can't tell from 0.
    if (number.size() > 1 && number.front() == '+' && number[1] != '-') {
        number.remove_prefix(1);
    }
    std::optional<double> skill = Whole<double>(number);
    // The finite test is needed for NaN, which is neither below 0 nor above 1 and would pass the
    // comparisons.
    if (!skill || !std::isfinite(*skill) || *skill < 0.0 || *skill > 1.0) {
        return Echo(text) + " is not a skill: a number from 0 to 1";
    }
    return {};
}

std::string CommandLine::CheckOut(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    // A bare file name such as "shot.png" has an empty parent, meaning the current folder, and
    // skips this test. The error_code overload answers false on failure instead of throwing, so a
    // folder that can't be examined is refused too.
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        return "cannot write " + Platform::SafeText::Of(path, Platform::SafeText::PathLimit) +
               ": no folder " + Platform::SafeText::Of(folder.string(), Platform::SafeText::PathLimit);
    }
    if (std::filesystem::is_directory(path, error)) {
        return "cannot write " + Platform::SafeText::Of(path, Platform::SafeText::PathLimit) +
               ": it is a folder";
    }
    return {};
}

std::optional<CommandLine::Size> CommandLine::ParseSize(std::string_view text) {
    // Splits at the first 'x': "540x960x2" leaves "960x2" for the height, which Whole refuses, and
    // "x960" fails on its empty width.
    const size_t cross = text.find('x');
    if (cross == std::string_view::npos) {
        return std::nullopt;
    }
    std::optional<int> width = Whole<int>(text.substr(0, cross));
    std::optional<int> height = Whole<int>(text.substr(cross + 1));
    if (!width || !height || *width < 1 || *height < 1 || *width > MaxPixels || *height > MaxPixels) {
        return std::nullopt;
    }
    return Size{*width, *height};
}

void CommandLine::AddSceneChoice(CLI::App& command, bool& demo, bool& icon) {
    CLI::Option* demoFlag =
        command.add_flag("--demo", demo, "show the engine's demo scene instead of the game");
    CLI::Option* iconFlag =
        command.add_flag("--icon", icon, "show the icon character, who serves a bomb at every touch");
    demoFlag->excludes(iconFlag);
}

int CommandLine::Exit(const CLI::App& app, const CLI::ParseError& error, std::ostream& out,
                      std::ostream& err) {
    // CLI11 answers 0 for --help and its own codes for usage errors; a refused command line is our 2.
    int code = app.exit(error, out, err);
    // Scripts can rely on two results: 0 stays 0 and any other code becomes 2.
    return code == 0 ? 0 : 2;
}

} // namespace Project::Scripts
