#pragma once
// A folder of the test's own for save store files, and the game's record as the game keeps it: its
// start-up (every missing key filled in, then the record loaded) and its save, one batch.

#include "platform/services/ISaveStore.h"
#include "platform/services/SaveBatch.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace SaveStoreSupport {

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Files the store moved aside from `file`, without their companions.
inline std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& file) {
    const std::regex name(std::regex_replace(file.filename().string(), std::regex(R"([.])"), R"(\.)") +
                          R"(\.damaged-\d{8}T\d{6}Z(-\d+)?)");
    std::vector<std::filesystem::path> moved;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ignored)) {
        if (std::regex_match(entry.path().filename().string(), name)) {
            moved.push_back(entry.path());
        }
    }
    std::sort(moved.begin(), moved.end());
    return moved;
}

// The seven keys, the settings as integers and the coins as text.
struct Record {
    int32_t level = 0;
    int32_t difficulty = 0;
    std::string currency = "0";
    int32_t soundOn = 0;
    int32_t musicOn = 0;
    int32_t vibrationOn = 0;

    bool operator==(const Record&) const = default;
};

inline constexpr std::array<std::string_view, 7> RecordKeys = {
    "LEVEL", "DIFFICULTY", "CURRENCY", "SOUNDON", "MUSICON", "DEVICESUPPORTSHAPTIC", "VIBRATIONON"};

// The game's start-up: fills in what is missing, then loads.
inline Record LoadLikeTheGame(Platform::ISaveStore& store) {
    for (std::string_view key : RecordKeys) {
        if (!store.HasKey(key)) {
            if (key == "CURRENCY") {
                store.SaveText(key, "0");
            } else {
                store.SaveInt(key, 0);
            }
        }
    }
    Record record;
    record.difficulty = store.LoadInt("DIFFICULTY");
    record.level = store.LoadInt("LEVEL");
    record.currency = store.LoadText("CURRENCY", "0");
    record.vibrationOn = store.LoadInt("VIBRATIONON");
    record.soundOn = store.LoadInt("SOUNDON");
    record.musicOn = store.LoadInt("MUSICON");
    return record;
}

// The game's save: one batch, in the game's order.
inline void SaveLikeTheGame(Platform::ISaveStore& store, const Record& record) {
    Platform::SaveBatch batch(store);
    store.SaveText("CURRENCY", record.currency);
    store.SaveInt("LEVEL", record.level);
    store.SaveInt("DIFFICULTY", record.difficulty);
    store.SaveInt("VIBRATIONON", record.vibrationOn);
    store.SaveInt("SOUNDON", record.soundOn);
    store.SaveInt("MUSICON", record.musicOn);
}

// A record a player would have: level 5 (LEVEL 4), 123 coins, music off.
inline Record PlayersRecord() {
    return {4, 3, "123", 0, 1, 0};
}

class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // Memory-backed where there is one: the stores sync every commit, and the tests make many.
        std::error_code ignored;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ignored)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        do {
            _dir = base / ("fuse-save-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        } while (!std::filesystem::create_directory(_dir));
    }

    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }

    std::filesystem::path File() const { return _dir / "save.db"; }

    std::filesystem::path _dir;
};

} // namespace SaveStoreSupport
