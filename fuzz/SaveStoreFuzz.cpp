// The save store's loader: any bytes as the store file, then the game's start-up (every missing key
// filled in, then the record loaded) and a save. The store must always open, say at most one warning
// about damage, never log an error, and reopen holding exactly the record that was saved.

#include "flow/Constants.h"
#include "platform/core/LogCapture.h"
#include "platform/services/SaveBatch.h"
#include "platform/services/SaveStore.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using Platform::LogCapture;
using Platform::LogLevel;
using Platform::SaveStore;
using Project::Scripts::Constants;

namespace {

constexpr std::array<std::string_view, 6> IntKeys = {
    Constants::Level,   Constants::Difficulty,  Constants::SoundOn,
    Constants::MusicOn, Constants::VibrationOn, Constants::DeviceSupportsVibration};

// Stops the run on a broken promise, with what the store said on the way.
void Check(bool condition, const char* promise, const LogCapture& log) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", promise);
        for (const LogCapture::Line& line : log.Lines()) {
            std::fprintf(stderr, "  %s\n", line.text.c_str());
        }
        std::abort();
    }
}

// One folder for the whole run, in memory where there is one: the store syncs every commit.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::error_code ignored;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ignored)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::filesystem::path made = base / ("fuse-save-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    return folder;
}

void Empty(const std::filesystem::path& folder) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        std::filesystem::remove(entry.path(), ignored);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = Folder() / "save.db";
    Empty(Folder());
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    LogCapture log;
    int32_t level = 0;
    {
        std::unique_ptr<SaveStore> store = SaveStore::Open(file);
        Check(store != nullptr, "the store opens", log);
        for (std::string_view key : IntKeys) {
            if (!store->HasKey(key)) {
                store->SaveInt(key, 0);
            }
        }
        if (!store->HasKey(Constants::Currency)) {
            store->SaveText(Constants::Currency, "0");
        }
        for (std::string_view key : IntKeys) {
            level ^= store->LoadInt(key);
        }
        const std::string coins = store->LoadText(Constants::Currency, "0");
        Platform::SaveBatch batch(*store);
        store->SaveText(Constants::Currency, coins + "1");
        store->SaveInt(Constants::Level, level);
    }
    Check(log.Count(LogLevel::Error) == 0, "no error", log);
    int damageWarnings = 0;
    for (const LogCapture::Line& line : log.Lines()) {
        damageWarnings += line.text.find("is not a readable save store") != std::string::npos ? 1 : 0;
    }
    Check(damageWarnings <= 1, "one warning about damage at most", log);

    log.Clear();
    std::unique_ptr<SaveStore> reopened = SaveStore::Open(file);
    Check(reopened != nullptr, "the saved store opens", log);
    Check(reopened->LoadInt(Constants::Level, level + 1) == level, "the saved level reads back", log);
    Check(reopened->HasKey(Constants::Currency), "the saved coins read back", log);
    Check(log.Lines().empty(), "the saved store reopens silently", log);
    reopened.reset();
    Empty(Folder());
    return 0;
}
