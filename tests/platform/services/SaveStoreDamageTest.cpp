// Damage to a store the game has written: found at opening or met while the game runs, each kind
// ends in one warning, the damaged file kept aside byte for byte, the keys that still read carried
// over, and a store that saves.

#include "SaveStoreFolder.h"
#include "platform/core/LogCapture.h"
#include "platform/services/SaveStore.h"

#include <cstdint>
#include <functional>
#include <iostream>
#include <random>

using namespace Platform;
using namespace SaveStoreSupport;

namespace {

constexpr std::size_t PageSize = 4096;
constexpr std::size_t TablePage = 1; // 0-based: the table of keys and values
constexpr std::size_t IndexPage = 2; // its key index

void MakeGameStore(const std::filesystem::path& file) {
    std::unique_ptr<SaveStore> store = SaveStore::Open(file);
    ASSERT_NE(store, nullptr);
    LoadLikeTheGame(*store);
    SaveLikeTheGame(*store, PlayersRecord());
}

// Tells a connection that still caches the file that it changed, as another program's commit does.
void BumpChangeCounter(std::string& bytes) {
    for (std::size_t offset : {24u, 92u}) {
        bytes[offset + 3] = static_cast<char>(bytes[offset + 3] + 1);
    }
}

class SaveStoreDamage : public SaveFolderTest {
protected:
    // The game's start-up and a save of the next level on the store at File(); what it loaded.
    Record StartAndSave(SaveStore& store) {
        Record loaded = LoadLikeTheGame(store);
        Record next = loaded;
        next.level += 1;
        SaveLikeTheGame(store, next);
        return loaded;
    }

    // The store at File() reopens without a word and holds `expected`.
    void ExpectSavedWhole(const Record& expected) {
        LogCapture log;
        std::unique_ptr<SaveStore> reopened = SaveStore::Open(File());
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(LoadLikeTheGame(*reopened), expected);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    }
};

TEST_F(SaveStoreDamage, DamageFoundAtOpeningIsKeptAsideWithOneWarningAndTheStoreSavesAgain) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        bool keepsRecord; // the damaged store's keys still read and are carried over
    };
    const Case cases[] = {
        // The cut leaves the table's first key one byte short of its index entry.
        {"cut by one byte", [](std::string& bytes) { bytes.pop_back(); }, true},
        {"cut to its header", [](std::string& bytes) { bytes.resize(100); }, false},
        {"cut inside its header", [](std::string& bytes) { bytes.resize(60); }, false},
        {"zeroed", [](std::string& bytes) { std::fill(bytes.begin(), bytes.end(), '\0'); }, false},
        {"a header with a page size that cannot be",
         [](std::string& bytes) {
             bytes[16] = '\x03';
             bytes[17] = '\x03';
         },
         false},
        // Versions that only a newer SQLite could read, or write.
        {"a header asking for a newer reader", [](std::string& bytes) { bytes[19] = '\x03'; }, false},
        {"a header asking for a newer writer", [](std::string& bytes) { bytes[18] = '\x03'; }, true},
        {"a flipped byte in the table page's header",
         [](std::string& bytes) { bytes[TablePage * PageSize] ^= '\xff'; }, false},
        {"a flipped byte in the index page's header",
         [](std::string& bytes) { bytes[IndexPage * PageSize] ^= '\xff'; }, true},
        {"the index page zeroed",
         [](std::string& bytes) { std::fill_n(bytes.begin() + IndexPage * PageSize, PageSize, '\0'); }, true},
        {"the table page overwritten",
         [](std::string& bytes) { std::fill_n(bytes.begin() + TablePage * PageSize, PageSize, '\x5a'); },
         false},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(File());
        for (const std::filesystem::path& moved : MovedAside(File())) {
            std::filesystem::remove(moved);
        }
        MakeGameStore(File());
        std::string bytes = ReadBytes(File());
        ASSERT_GE(bytes.size(), 3 * PageSize);
        c.damage(bytes);
        WriteBytes(File(), bytes);

        LogCapture log;
        std::unique_ptr<SaveStore> store = SaveStore::Open(File());
        ASSERT_NE(store, nullptr);
        const Record loaded = StartAndSave(*store);
        store.reset();

        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Lines().size(), 1u) << log.Lines().back().text;
        const std::vector<std::filesystem::path> moved = MovedAside(File());
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(ReadBytes(moved[0]), bytes);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, moved[0].string()));
        EXPECT_EQ(loaded, c.keepsRecord ? PlayersRecord() : Record{});
        Record saved = loaded;
        saved.level += 1;
        ExpectSavedWhole(saved);
    }
}

TEST_F(SaveStoreDamage, DamageMetWhileTheGameRunsIsKeptAsideOnceAndTheWholeSaveLands) {
    struct Case {
        const char* what;
        bool beforeTheLoad; // else between the load and the save
    };
    for (const Case c : {Case{"before the load", true}, Case{"before the save", false}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(File());
        for (const std::filesystem::path& moved : MovedAside(File())) {
            std::filesystem::remove(moved);
        }
        MakeGameStore(File());
        LogCapture log;
        std::unique_ptr<SaveStore> store = SaveStore::Open(File());
        ASSERT_NE(store, nullptr);

        auto damage = [&] {
            std::string bytes = ReadBytes(File());
            std::fill_n(bytes.begin() + IndexPage * PageSize, PageSize, '\x5a');
            BumpChangeCounter(bytes);
            WriteBytes(File(), bytes);
        };
        if (c.beforeTheLoad) {
            damage();
        }
        const Record loaded = LoadLikeTheGame(*store);
        EXPECT_EQ(loaded, PlayersRecord()) << "the table still reads";
        if (!c.beforeTheLoad) {
            damage();
        }
        Record next = loaded;
        next.level = 9;
        next.currency = "150";
        SaveLikeTheGame(*store, next);
        EXPECT_FALSE(store->RefusesWrites());
        store.reset();

        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Lines().size(), 1u) << log.Lines().back().text;
        EXPECT_EQ(MovedAside(File()).size(), 1u);
        ExpectSavedWhole(next);
    }
}

// Random damage of every sort to a store the game wrote: the game always starts and saves, with at
// most one warning and no error, and the store it leaves reopens silently with that save.
TEST_F(SaveStoreDamage, RandomDamageAlwaysEndsInAStoreThatSaves) {
    MakeGameStore(File());
    const std::string good = ReadBytes(File());
    std::mt19937 random(2024);
    int warned = 0;
    int kept = 0;
    int unseen = 0;
    constexpr int Trials = 400;
    for (int trial = 0; trial < Trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        std::filesystem::remove(File());
        for (const std::filesystem::path& moved : MovedAside(File())) {
            std::filesystem::remove(moved);
        }
        std::string bytes = good;
        auto at = [&](std::size_t size) {
            return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
        };
        switch (trial % 4) {
        case 0: // one flipped byte
            bytes[at(bytes.size())] ^= static_cast<char>(1 + at(255));
            break;
        case 1: // a few
            for (int flip = 0; flip < 4; ++flip) {
                bytes[at(bytes.size())] ^= static_cast<char>(1 + at(255));
            }
            break;
        case 2: // a cut
            bytes.resize(at(bytes.size()));
            break;
        default: { // a run of noise
            const std::size_t start = at(bytes.size() - 32);
            for (std::size_t offset = start; offset < start + 32; ++offset) {
                bytes[offset] = static_cast<char>(at(256));
            }
        }
        }
        WriteBytes(File(), bytes);

        LogCapture log;
        std::unique_ptr<SaveStore> store = SaveStore::Open(File());
        ASSERT_NE(store, nullptr);
        const Record loaded = StartAndSave(*store);
        store.reset();
        ASSERT_EQ(log.Count(LogLevel::Error), 0) << log.Lines().front().text;
        ASSERT_LE(log.Count(LogLevel::Warning), 1) << log.Lines().back().text;
        warned += log.Count(LogLevel::Warning);
        kept += loaded == PlayersRecord() ? 1 : 0;
        // A changed byte inside a value reads as another value: nothing in the file can tell.
        unseen += loaded != PlayersRecord() && log.Lines().empty() ? 1 : 0;
        Record saved = loaded;
        saved.level += 1;
        ExpectSavedWhole(saved);
        if (HasFailure()) {
            break;
        }
    }
    std::cout << "random damage: " << Trials << " trials, " << warned << " warned, " << kept
              << " loaded the record whole, " << unseen << " changed a value unseen\n";
}

} // namespace
