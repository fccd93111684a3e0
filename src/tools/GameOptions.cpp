/*
 * Declares the shared options on a CLI11 command and works out where the save file lives. Parsing
 * writes straight into the GameOptions given to AddTo, with each value checked first;
 * ResolveSavePath is called afterwards and falls back on the environment when no path was given.
 */
#include "tools/GameOptions.h"

#include "tools/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace Project::Scripts {

namespace {

// Matches exactly, case included. The option's check and its setter both use this, so they accept
// the same names.
std::optional<DataResetMode> ResetModeNamed(std::string_view name) {
    if (name == "none") {
        return DataResetMode::None;
    }
    if (name == "all") {
        return DataResetMode::All;
    }
    if (name == "all-but-level") {
        return DataResetMode::AllButLevel;
    }
    return std::nullopt;
}

// A variable that isn't set arrives as null, which must be caught before a path is built from it.
bool IsAbsolute(const char* value) {
    return value != nullptr && value[0] != '\0' && std::filesystem::path(value).is_absolute();
}

} // namespace

// The command keeps references to `options`, which must therefore stay in place until parsing is
// done.
void GameOptions::AddTo(CLI::App& command, GameOptions& options, bool withSeed) {
    command
        .add_option("--save", options.save,
                    "the save store's file (default $XDG_DATA_HOME/fuse-rally/save.db)")
        ->check([](const std::string& value) {
            // An empty path is refused because an empty `save` means that the default is wanted.
            return value.empty() ? std::string("an empty path") : std::string();
        });
    // CLI11 runs the check before the setter, so the setter can dereference the result without
    // testing it.
    command
        .add_option_function<std::string>(
            "--reset-mode",
            [&options](const std::string& value) { options.resetMode = *ResetModeNamed(value); },
            "reset of the saved data at start-up: none, all, all-but-level")
        ->check(CLI::Validator(
            [](std::string& value) {
                return ResetModeNamed(value)
                           ? std::string()
                           : "'" + value + "' is not a reset mode: none, all or all-but-level";
            },
            "none|all|all-but-level"));
    command
        .add_option("--debug-level", options.debugLevel,
                    "the 1-based level that --reset-mode all-but-level starts at")
        ->check(CLI::Range(1, 1000000));
    command
        .add_option("--content", options.content,
                    "a folder with levels.toml and outfits.toml to play instead")
        ->check(CLI::ExistingDirectory);
    if (withSeed) {
        command.add_option("--seed", options.seed, "seed of the one random generator, for a repeatable run")
            ->check(CommandLine::CheckSeed, "SEED");
    }
}

GameOptions::SavePath GameOptions::ResolveSavePath() const {
    if (!save.empty()) {
        // Taken as typed: unlike the environment's values, a path from --save may be relative.
        return {std::filesystem::path(save), {}};
    }
    return DefaultSavePath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

// Takes the values as arguments and reads no environment itself. With "data" and "/home/me", the
// first is relative and passed over, giving /home/me/.local/share/fuse-rally/save.db.
GameOptions::SavePath GameOptions::DefaultSavePath(const char* xdgDataHome, const char* home) {
    const std::filesystem::path tail = std::filesystem::path("fuse-rally") / "save.db";
    if (IsAbsolute(xdgDataHome)) {
        return {std::filesystem::path(xdgDataHome) / tail, {}};
    }
    if (IsAbsolute(home)) {
        return {std::filesystem::path(home) / ".local" / "share" / tail, {}};
    }
    return {
        {},
        "no place for the save store: neither XDG_DATA_HOME nor HOME is an absolute path; give --save FILE"};
}

} // namespace Project::Scripts
