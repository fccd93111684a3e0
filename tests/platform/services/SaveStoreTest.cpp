/*
 * Runs the save store against real files, and where no file is needed against in-memory stores,
 * and checks both what it returns and what it logs. Helpers build a proper store, or edit one
 * through a separate SQLite connection, and the tests then open it and compare values, moved-aside
 * files and the number of captured lines. Most file tests close the store and open it again, so
 * that they judge the file and not the live object. Two tests fork a child that saves until
 * SIGKILL ends it, and the parent then reads what was committed. A log capture sees only what
 * happens during its life, so where it is created decides what is counted.
 */
#include "platform/services/SaveStore.h"

#include "SaveStoreFolder.h"
#include "platform/core/LogCapture.h"
#include "platform/services/SaveBatch.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <random>
#include <regex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>

using namespace Platform;
using namespace SaveStoreSupport;

namespace {

constexpr int32_t Min32 = std::numeric_limits<int32_t>::min();
constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();

// Edits a file behind the store's back, as a player with the sqlite3 tool would.
void ExecuteRaw(const std::filesystem::path& file, const std::string& sql) {
    // Uses a connection of its own and closes it before returning, so the edit is committed and no
    // lock remains when the store next reads. Freeing a null message is allowed, so success needs
    // no separate path.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(result, SQLITE_OK) << (message != nullptr ? message : "") << " in " << sql;
    sqlite3_free(message);
    sqlite3_close(db);
}

std::string RandomBytes(std::size_t count) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xff);
    }
    return bytes;
}

std::string Marks(int32_t applicationId, int32_t version) {
    // SQLite keeps both numbers in the file's header, so a file can carry the store's marks
    // without having its table.
    return "PRAGMA application_id = " + std::to_string(applicationId) +
           "; PRAGMA user_version = " + std::to_string(version) + ";";
}

std::string UtcStamp(std::time_t time) {
    // Gives the stamp used in moved-aside names, always in UTC: time 0 becomes "19700101T000000Z".
    // That is 16 characters, well within the buffer, and it fits the pattern MovedAside searches
    // for.
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    return std::string(text, std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc));
}

// Opens a store that must open; failures show the store's own reason.
std::unique_ptr<SaveStore> OpenStore(const std::filesystem::path& file) {
    std::string error;
    std::unique_ptr<SaveStore> store = SaveStore::Open(file, &error);
    // ASSERT cannot be used in a function that returns a value, so a null store is reported here
    // and still returned. Callers must check it before use.
    EXPECT_NE(store, nullptr) << error;
    return store;
}

// A real store with enough keys to span several pages.
void MakeStore(const std::filesystem::path& file, int keys) {
    std::unique_ptr<SaveStore> store = OpenStore(file);
    ASSERT_NE(store, nullptr);
    for (int index = 0; index < keys; ++index) {
        // The value can be worked out from the key: KEY27 holds forty times 'b', since 27 % 26 is
        // 1. The damage test uses this to check salvaged keys. With a count of 0 the loop writes
        // nothing and leaves an empty but valid store.
        store->SaveText("KEY" + std::to_string(index), std::string(40, static_cast<char>('a' + index % 26)));
    }
}

// Gives each test a folder of its own under the system's temporary directory, so files that were
// moved aside in one test cannot be counted in another.
class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        // create_directory returns false when the name is already there, perhaps left by an
        // earlier process with the same id. The loop then tries the next number instead of sharing
        // that folder.
        do {
            _dir = base / ("fuse-save-store-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        } while (!std::filesystem::create_directory(_dir));
    }

    void TearDown() override {
        std::error_code ignored;
        // Tests here take permissions away, and one that stops early may not give them back, so
        // the owner's rights are added again before the folder is removed.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(_dir, ignored)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
        std::filesystem::remove_all(_dir, ignored);
    }

    std::filesystem::path File() const { return _dir / "save.db"; }

    std::filesystem::path _dir;
};

TEST_F(SaveStoreTest, ValuesRoundTripAndSurviveReopening) {
    using Value = std::variant<int32_t, std::string>;
    struct Case {
        std::string key;
        Value value;
    };
    // Each row aims at a way a value could be changed: the ends of the integer range, text that
    // looks like a number, quotes and SQL in keys and values, an empty key. The text with a NUL
    // inside is built with an explicit length, or it would end after "a".
    const Case cases[] = {
        {"LEVEL", 0},
        {"ONE", 1},
        {"MINUS ONE", -1},
        {"SMALLEST", Min32},
        {"LARGEST", Max32},
        {"CURRENCY", std::string("1234567")},
        {"EMPTY", std::string()},
        {"LEADING ZERO", std::string("0150")}, // a number-like text stays the text it was
        {"EXPONENT", std::string("1e3")},
        {"UNICODE", std::string("Größe — 得分 🎾")},
        {"QUOTES", std::string("O'Brien said \"hi\"; --")},
        {"NUL INSIDE", std::string("a\0b", 3)},
        {"it's a \"key\"", 42},
        {"'); DROP TABLE entries; --", std::string("still here")},
        {"", 7},
        {"clé ünïcödé", std::string("v")},
    };

    // Runs on the live store and again on the reopened one. The fallbacks 99 and "fallback" are
    // stored by no row, so a missed read cannot pass for a hit.
    auto expectAll = [&](const SaveStore& store) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_TRUE(store.HasKey(c.key));
            if (const int32_t* number = std::get_if<int32_t>(&c.value)) {
                EXPECT_EQ(store.LoadInt(c.key, 99), *number);
                // An integer must also be readable as text, in its plain decimal form.
                EXPECT_EQ(store.LoadText(c.key, "fallback"), std::to_string(*number));
            } else {
                EXPECT_EQ(store.LoadText(c.key, "fallback"), std::get<std::string>(c.value));
            }
        }
        // The count shows that no two keys were merged into one, and that the key made of SQL did
        // not touch the table.
        EXPECT_EQ(store.Entries().size(), std::size(cases));
    };

    LogCapture log;
    {
        std::unique_ptr<SaveStore> store = OpenStore(File());
        ASSERT_NE(store, nullptr);
        for (const Case& c : cases) {
            if (const int32_t* number = std::get_if<int32_t>(&c.value)) {
                store->SaveInt(c.key, *number);
            } else {
                store->SaveText(c.key, std::get<std::string>(c.value));
            }
        }
        expectAll(*store);
    }
    // The first store was closed at the end of its block, so these values can only come from the
    // file.
    std::unique_ptr<SaveStore> reopened = OpenStore(File());
    ASSERT_NE(reopened, nullptr);
    expectAll(*reopened);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST_F(SaveStoreTest, LastWriteWinsWhateverItsType) {
    std::unique_ptr<SaveStore> store = SaveStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
    // The key goes from integer to text and back to integer. Each write must replace both value
    // and type in the same row, which the single entry at the end confirms.
    store->SaveInt("K", 5);
    store->SaveText("K", "five");
    EXPECT_EQ(store->LoadText("K"), "five");
    store->SaveInt("K", -6);
    EXPECT_EQ(store->LoadInt("K"), -6);
    EXPECT_EQ(store->Entries().size(), 1u);
}

TEST_F(SaveStoreTest, MissingKeysGiveTheFallbackSilently) {
    LogCapture log;
    std::unique_ptr<SaveStore> store = OpenStore(File());
    ASSERT_NE(store, nullptr);
    store->SaveInt("PRESENT", 3);

    EXPECT_FALSE(store->HasKey("ABSENT"));
    EXPECT_FALSE(store->HasKey("present")); // keys are case-sensitive
    EXPECT_TRUE(store->HasKey("PRESENT"));
    // The fallbacks here differ from 0 and from empty text, so the test can tell that the caller's
    // own value came back.
    EXPECT_EQ(store->LoadInt("ABSENT", -17), -17);
    EXPECT_EQ(store->LoadText("ABSENT", "none"), "none");
    EXPECT_EQ(store->LoadText("ABSENT"), "");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveStoreTest, AnEmptyTextIsAValue) {
    std::unique_ptr<SaveStore> store = SaveStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
    LogCapture log;
    store->SaveText("EMPTY LITERAL", "");
    // A default string_view has a null data pointer, and SQLite binds a null pointer as NULL, not
    // as empty text. The store must still keep an empty value that HasKey finds. The next line
    // asks the same of a key.
    store->SaveText("EMPTY VIEW", std::string_view()); // a view with no storage at all
    store->SaveText(std::string_view(), "empty key");
    for (std::string_view key : {"EMPTY LITERAL", "EMPTY VIEW"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(store->HasKey(key));
        EXPECT_EQ(store->LoadText(key, "fallback"), "");
    }
    EXPECT_EQ(store->LoadText(""), "empty key");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SaveStoreTest, EntriesListEveryKeySortedWithValuesAsText) {
    std::unique_ptr<SaveStore> store = SaveStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
    store->SaveInt("b", -4);
    store->SaveText("ä", "umlaut");
    store->SaveText("a", "x");
    store->SaveInt("C", Max32);
    store->SaveText("a0", "");

    // The order is by bytes, not by alphabet: 'C' comes before 'a', "a" before "a0", and "ä" last
    // because its UTF-8 form starts above every ASCII letter.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"C", "2147483647"}, {"a", "x"}, {"a0", ""}, {"b", "-4"}, {"ä", "umlaut"}};
    EXPECT_EQ(store->Entries(), expected);
}

TEST_F(SaveStoreTest, DeleteAllEmptiesTheFileAndTheStoreStaysUsable) {
    {
        std::unique_ptr<SaveStore> store = OpenStore(File());
        ASSERT_NE(store, nullptr);
        store->SaveInt("LEVEL", 4);
        store->SaveText("CURRENCY", "150");
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("LEVEL"));
        EXPECT_FALSE(store->HasKey("CURRENCY"));
        EXPECT_TRUE(store->Entries().empty());

        store->SaveInt("LEVEL", 2);
        EXPECT_EQ(store->LoadInt("LEVEL"), 2);
    }
    // The file must hold only the key saved after DeleteAll; a CURRENCY that came back here would
    // mean the deletion never reached the disk.
    std::unique_ptr<SaveStore> reopened = OpenStore(File());
    ASSERT_NE(reopened, nullptr);
    const std::vector<std::pair<std::string, std::string>> expected = {{"LEVEL", "2"}};
    EXPECT_EQ(reopened->Entries(), expected);
}

TEST_F(SaveStoreTest, OpeningCreatesMissingFolders) {
    // Two levels of folders are missing, so creating only the direct parent would not be enough.
    const std::filesystem::path file = _dir / "deep" / "er" / "save.db";
    {
        std::unique_ptr<SaveStore> store = OpenStore(file);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->Path(), file);
        store->SaveInt("LEVEL", 1);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    std::unique_ptr<SaveStore> reopened = OpenStore(file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->LoadInt("LEVEL"), 1);
}

TEST_F(SaveStoreTest, InMemoryStoresAreSeparate) {
    std::unique_ptr<SaveStore> first = SaveStore::OpenInMemory();
    std::unique_ptr<SaveStore> second = SaveStore::OpenInMemory();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->SaveInt("LEVEL", 3);
    EXPECT_EQ(first->LoadInt("LEVEL"), 3);
    // A key saved in one in-memory store must not show up in another, although both report the
    // same path.
    EXPECT_FALSE(second->HasKey("LEVEL"));
    EXPECT_EQ(first->Path(), ":memory:");
}

TEST_F(SaveStoreTest, AnEmptyFileBecomesAStoreWithoutFuss) {
    // A file of zero bytes counts as a new store, not as damage: no line is logged and nothing is
    // moved aside.
    WriteBytes(File(), "");
    LogCapture log;
    std::unique_ptr<SaveStore> store = OpenStore(File());
    ASSERT_NE(store, nullptr);
    store->SaveInt("LEVEL", 1);
    EXPECT_EQ(store->LoadInt("LEVEL"), 1);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(MovedAside(File()).empty());
}

TEST_F(SaveStoreTest, ADamagedFileIsMovedAsideWithItsBytesAndAFreshStoreStarts) {
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path& file);
        // False unless a row says otherwise, which means the fresh store must start with no
        // entries at all.
        bool salvages = false; // a store of ours whose readable keys are kept
    };
    const Case cases[] = {
        {"random bytes",
         [](const std::filesystem::path& file) {
             WriteBytes(file, RandomBytes(8192));
         }},
        {"SQLite's magic before random bytes",
         [](const std::filesystem::path& file) {
             std::string bytes = RandomBytes(8192);
             // The 16 bytes include the closing NUL, hence the explicit length. The file now
             // passes for SQLite by its signature, so the damage has to be found further in.
             bytes.replace(0, 16, std::string("SQLite format 3\0", 16));
             WriteBytes(file, bytes);
         }},
        {"a text file",
         [](const std::filesystem::path& file) {
             WriteBytes(file, "LEVEL=3\n");
         }},
        {"a store cut inside its header",
         [](const std::filesystem::path& file) {
             MakeStore(file, 3);
             // SQLite's header is 100 bytes long, so 60 leaves the signature but not a whole
             // header.
             std::filesystem::resize_file(file, 60);
         }},
        {"a store cut in half",
         [](const std::filesystem::path& file) {
             MakeStore(file, 300);
             std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
         }},
        {"a store with a page overwritten",
         [](const std::filesystem::path& file) {
             MakeStore(file, 300);
             std::string bytes = ReadBytes(file);
             // The overwrite below covers bytes 8192 to 12287, the third page. Without this check
             // a smaller store would be written past its end.
             ASSERT_GT(bytes.size(), 3 * 4096u);
             std::fill(bytes.begin() + 2 * 4096, bytes.begin() + 3 * 4096, '\x5a');
             WriteBytes(file, bytes);
         },
         true},
        {"another program's database",
         [](const std::filesystem::path& file) {
             ExecuteRaw(file,
                        "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
         }},
        {"our table without our marks",
         [](const std::filesystem::path& file) {
             ExecuteRaw(file, "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                              "INSERT INTO entries VALUES('LEVEL', 3);");
         }},
        {"our marks with another table",
         [](const std::filesystem::path& file) {
             ExecuteRaw(file,
                        Marks(SaveStore::ApplicationId, SaveStore::SchemaVersion) +
                            "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL, extra);");
         }},
        {"our marks without a table",
         [](const std::filesystem::path& file) {
             ExecuteRaw(file, Marks(SaveStore::ApplicationId, SaveStore::SchemaVersion));
         }},
        {"a store of another version",
         [](const std::filesystem::path& file) {
             MakeStore(file, 3);
             // The table and its rows are sound here and only the version differs. The store must
             // still be set aside, with nothing carried over.
             ExecuteRaw(file, Marks(SaveStore::ApplicationId, SaveStore::SchemaVersion + 1));
         }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case keeps MovedAside from finding another case's file. The
        // description is used as the folder's name, so it must not contain a slash.
        const std::filesystem::path folder = _dir / c.what;
        std::filesystem::create_directory(folder);
        const std::filesystem::path file = folder / "save.db";
        c.make(file);
        const std::string original = ReadBytes(file);
        // An empty file would be opened as a new store and never moved, so a case that wrote
        // nothing would not test damage.
        ASSERT_FALSE(original.empty());

        LogCapture log;
        std::unique_ptr<SaveStore> store = OpenStore(file);
        ASSERT_NE(store, nullptr);

        const std::vector<std::filesystem::path> moved = MovedAside(file);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(ReadBytes(moved[0]), original);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string()));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, moved[0].string()));

        // What was kept is the damaged store's own, key for key.
        const auto entries = store->Entries();
        // Entries must exist exactly when the row expects salvage. How many is left open, since
        // that depends on which keys still read.
        EXPECT_EQ(!entries.empty(), c.salvages);
        for (const auto& [key, value] : entries) {
            // A result of 0 means the key begins with "KEY". The number after it then gives the
            // expected value, as in MakeStore.
            ASSERT_EQ(key.rfind("KEY", 0), 0u) << key;
            const int index = std::stoi(key.substr(3));
            EXPECT_EQ(value, std::string(40, static_cast<char>('a' + index % 26))) << key;
        }
        store->SaveInt("LEVEL", 5);
        store.reset();
        // Clears the one warning about the damage, so that the reopening is judged alone. The
        // replacement must open silently and must not be moved aside in its turn.
        log.Clear();
        std::unique_ptr<SaveStore> reopened = OpenStore(file);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->LoadInt("LEVEL"), 5);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(MovedAside(file).size(), 1u);
    }
}

TEST_F(SaveStoreTest, EarlierMovedFilesAreNeverOverwritten) {
    // Decoys under the names of the seconds around the test force the counter suffix.
    const std::time_t now = std::time(nullptr);
    std::vector<std::pair<std::filesystem::path, std::string>> decoys;
    // Eight names, from two seconds ago to five seconds ahead, cover the clock moving on while the
    // test runs.
    for (std::time_t second = now - 2; second <= now + 5; ++second) {
        std::filesystem::path decoy = File();
        decoy += ".damaged-" + UtcStamp(second);
        decoys.emplace_back(decoy, "decoy " + std::to_string(second));
        WriteBytes(decoy, decoys.back().second);
    }

    LogCapture log;
    const std::string damage[] = {"first damage", "second damage"};
    for (const std::string& bytes : damage) {
        // In the second round this overwrites the fresh store made by the first, so the same path
        // is damaged twice, most likely within the same second.
        WriteBytes(File(), bytes);
        std::unique_ptr<SaveStore> store = OpenStore(File());
        ASSERT_NE(store, nullptr);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);

    std::vector<std::string> kept;
    for (const std::filesystem::path& moved : MovedAside(File())) {
        kept.push_back(ReadBytes(moved));
    }
    for (const auto& [decoy, bytes] : decoys) {
        EXPECT_EQ(ReadBytes(decoy), bytes) << decoy;
    }
    EXPECT_EQ(std::count(kept.begin(), kept.end(), damage[0]), 1);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), damage[1]), 1);
    // MovedAside lists the decoys as well, since their names fit its pattern: 8 decoys and 2
    // damaged files make 10. A lower number would mean that one file replaced another.
    EXPECT_EQ(kept.size(), decoys.size() + 2);
}

TEST_F(SaveStoreTest, AJournalBesideADamagedFileMovesWithIt) {
    std::filesystem::path journal = File();
    // SQLite looks for a journal under this name and may roll it back into the database beside it.
    // Left in place, it would belong to the fresh store instead of the damaged one.
    journal += "-journal";
    WriteBytes(File(), "not a store");
    WriteBytes(journal, "journal bytes");

    LogCapture log;
    std::unique_ptr<SaveStore> store = OpenStore(File());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    const std::vector<std::filesystem::path> moved = MovedAside(File());
    ASSERT_EQ(moved.size(), 1u);
    std::filesystem::path movedJournal = moved[0];
    // The companion takes the moved file's new name plus the same ending, so the two still belong
    // together. MovedAside does not list it, which is why one file is expected above.
    movedJournal += "-journal";
    EXPECT_EQ(ReadBytes(movedJournal), "journal bytes");
    store->SaveInt("LEVEL", 1);
    EXPECT_EQ(store->LoadInt("LEVEL"), 1);
}

TEST_F(SaveStoreTest, APlaceThatCannotHoldAStoreIsRefusedAndLeftAlone) {
    struct Case {
        const char* what;
        std::filesystem::path file;
        std::filesystem::path untouched; // must keep its bytes
    };
    // In the first row the parent of the wanted path is a plain file, so no folder can be made
    // there. In the second the path itself is a folder that holds a file.
    const std::filesystem::path blocker = _dir / "blocker";
    WriteBytes(blocker, "a plain file");
    const std::filesystem::path folder = _dir / "folder.db";
    std::filesystem::create_directory(folder);
    WriteBytes(folder / "inside", "kept");
    const Case cases[] = {
        {"a folder where a folder is needed is a file", blocker / "save.db", blocker},
        {"the store's path is a folder", folder, folder / "inside"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = ReadBytes(c.untouched);
        LogCapture log;
        std::string error;
        EXPECT_EQ(SaveStore::Open(c.file, &error), nullptr);
        EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
        // A caller that passes a string for the reason gets it only there. The log stays empty, so
        // the count of 1 below belongs to the second Open alone.
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(ReadBytes(c.untouched), before);
        EXPECT_EQ(MovedAside(c.file).size(), 0u);

        // Without a place for the reason, it goes to the log.
        EXPECT_EQ(SaveStore::Open(c.file), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
}

TEST_F(SaveStoreTest, AFileWithoutPermissionsIsRefusedAndLeftAlone) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    struct Case {
        const char* what;
        std::filesystem::path chmodded;
        mode_t mode;
    };
    // The last row leaves the file itself writable. SQLite still has to create its journal beside
    // the database, which a folder with mode 0555 does not allow.
    const Case cases[] = {
        {"unreadable file", File(), 0},
        {"read-only file", File(), 0444},
        {"unwritable folder", _dir, 0555},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // From the second row on, this reopens the store left by the row before and writes the
        // same three keys again, so that row's permissions must have been restored.
        MakeStore(File(), 3);
        const std::string before = ReadBytes(File());
        ASSERT_EQ(::chmod(c.chmodded.c_str(), c.mode), 0);
        std::string error;
        EXPECT_EQ(SaveStore::Open(File(), &error), nullptr);
        EXPECT_NE(error.find(File().string()), std::string::npos) << error;
        // Rights are given back before the comparison, because an unreadable file would read as
        // empty. Mode 0755 suits both the file and the folder.
        ASSERT_EQ(::chmod(c.chmodded.c_str(), 0755), 0);
        EXPECT_EQ(ReadBytes(File()), before);
        EXPECT_TRUE(MovedAside(File()).empty());
    }
}

TEST_F(SaveStoreTest, HandEditedValuesRecoverWithOneWarning) {
    struct Case {
        const char* stored; // an SQL literal, as typed into the sqlite3 tool
        int32_t expected;   // with the fallback 9
        int warnings;
    };
    // Three outcomes: decimal text with an optional sign and leading zeros is read as the number;
    // whole numbers out of range become the nearest limit with a warning, so 5000000000 gives
    // 2147483647; anything else, such as text with a space or letters, a fraction or a blob, gives
    // the fallback with a warning.
    const Case cases[] = {
        {"'123'", 123, 0},
        {"'-45'", -45, 0},
        {"'+7'", 7, 0},
        {"'007'", 7, 0},
        {"'-2147483648'", Min32, 0},
        {"5000000000", Max32, 1},
        {"-5000000000", Min32, 1},
        {"9223372036854775807", Max32, 1},
        {"'3000000000'", Max32, 1},
        {"'99999999999999999999'", Max32, 1},
        {"'-99999999999999999999'", Min32, 1},
        {"'abc'", 9, 1},
        {"'12abc'", 9, 1},
        {"''", 9, 1},
        {"' 5'", 9, 1},
        {"'+'", 9, 1},
        {"'+-5'", 9, 1},
        {"1.5", 9, 1},
        {"x'0102'", 9, 1},
    };
    // Creates the table and the store's marks first. A file made by raw SQL alone would be taken
    // for damage and moved aside on opening.
    MakeStore(File(), 0);
    std::string sql = "DELETE FROM entries;";
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        sql += "INSERT INTO entries VALUES('K" + std::to_string(index) + "', " + cases[index].stored + ");";
    }
    ExecuteRaw(File(), sql);

    std::unique_ptr<SaveStore> store = OpenStore(File());
    ASSERT_NE(store, nullptr);
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.stored);
        const std::string key = "K" + std::to_string(index);
        // A new capture for each row, so the count is that row's own. Comparing all lines as well
        // shows that nothing was logged at another level.
        LogCapture log;
        EXPECT_EQ(store->LoadInt(key, 9), c.expected);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
        EXPECT_EQ(log.Lines().size(), static_cast<std::size_t>(c.warnings));
        if (c.warnings > 0) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, key));
        }
    }

    LogCapture log;
    // Written by another connection while the store is open, so the read must look at the file
    // again. Read as text the number keeps all its digits, because the 32-bit limit concerns
    // LoadInt only.
    ExecuteRaw(File(), "INSERT OR REPLACE INTO entries VALUES('HUGE', 5000000000);");
    EXPECT_EQ(store->LoadText("HUGE"), "5000000000");
    EXPECT_TRUE(log.Lines().empty());
}

// A table gone from under the store: each failed save is one line; the first failed read is one line
// more, and from then on the store neither writes nor says anything.
TEST_F(SaveStoreTest, FailuresAtRunTimeAreLoggedNotThrown) {
    std::unique_ptr<SaveStore> store = OpenStore(File());
    ASSERT_NE(store, nullptr);
    store->SaveInt("LEVEL", 3);
    ExecuteRaw(File(), "DROP TABLE entries;");

    struct Case {
        const char* what;
        std::function<void()> run;
        int errors;
    };
    // The order matters. HasKey is the read that stops the store, so the rows before it each cost
    // a line and the rows after it cost none. Moving a load further up would silence the calls
    // that follow it.
    const Case cases[] = {
        {"SaveInt", [&] { store->SaveInt("LEVEL", 4); }, 1},
        {"SaveText", [&] { store->SaveText("LEVEL", "4"); }, 1},
        {"DeleteAll", [&] { store->DeleteAll(); }, 1},
        {"Entries", [&] { EXPECT_TRUE(store->Entries().empty()); }, 1},
        {"HasKey", [&] { EXPECT_FALSE(store->HasKey("LEVEL")); }, 1},
        {"LoadInt", [&] { EXPECT_EQ(store->LoadInt("LEVEL", 8), 8); }, 0},
        {"LoadText", [&] { EXPECT_EQ(store->LoadText("LEVEL", "fallback"), "fallback"); }, 0},
        {"SaveInt after the failed read", [&] { store->SaveInt("LEVEL", 5); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // Even without a table the calls must return normally, and the loads give the caller's
        // fallback.
        EXPECT_NO_THROW(c.run());
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
        EXPECT_EQ(log.Lines().size(), static_cast<std::size_t>(c.errors));
        if (c.errors > 0) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, File().string()));
        }
    }
    EXPECT_TRUE(store->RefusesWrites());
    store.reset();
    LogCapture log;
    // A plain query by another connection shows that the file is still a database SQLite can read
    // after all the failed calls.
    ExecuteRaw(File(), "SELECT count(*) FROM sqlite_master;");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveStoreTest, EveryFinishedSaveOutlivesAKilledProcess) {
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    // The child must never return into the test runner, or the remaining tests would run twice.
    // Whatever happens with the store, it ends in the SIGKILL below.
    if (child == 0) {
        std::unique_ptr<SaveStore> store = SaveStore::Open(File());
        if (store != nullptr) {
            for (int32_t level = 1; level <= 20; ++level) {
                // Outside a batch each save must be committed by the time the call returns, so
                // level 20 and the currency are on disk before the kill.
                store->SaveInt("LEVEL", level);
            }
            store->SaveText("CURRENCY", "150");
        }
        std::raise(SIGKILL); // no destructor, no close: as if the phone killed the game
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Makes sure the child reached the signal. A child that ended in another way would prove
    // nothing about saves that outlive a kill.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    LogCapture log;
    std::unique_ptr<SaveStore> store = OpenStore(File());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->LoadInt("LEVEL"), 20);
    EXPECT_EQ(store->LoadText("CURRENCY"), "150");
    EXPECT_TRUE(log.Lines().empty());
}

// The game's record is saved as one batch; a kill at any moment must leave one whole record, the
// last committed, never a mix of two saves.
TEST_F(SaveStoreTest, ABatchSurvivesKillsAtRandomMomentsWhole) {
    static constexpr std::array<std::string_view, 7> Keys = {
        "CURRENCY", "DEVICESUPPORTSHAPTIC", "DIFFICULTY", "LEVEL", "MUSICON", "SOUNDON", "VIBRATIONON"};
    // Writes the same number under all seven keys, so a record mixed from two saves shows itself
    // as keys that disagree.
    auto saveRecord = [](ISaveStore& store, int32_t generation) {
        SaveBatch batch(store);
        for (std::string_view key : Keys) {
            if (key == "CURRENCY") {
                store.SaveText(key, std::to_string(generation));
            } else {
                store.SaveInt(key, generation);
            }
        }
    };
    {
        std::unique_ptr<SaveStore> store = SaveStore::Open(File());
        ASSERT_NE(store, nullptr);
        // Generation 0 gives every key a value, so there is a whole record to find even if the
        // first child is killed before it commits.
        saveRecord(*store, 0);
    }

    std::mt19937 random(12345);
    // Delays of 0 to 25 milliseconds let a kill fall while the child is opening, within a batch or
    // between two. The seed repeats the delays, but the exact point each kill hits still varies.
    std::uniform_int_distribution<int> delayUs(0, 25000);
    int32_t last = 0;
    bool sawProgress = false;
    for (int kill = 0; kill < 200; ++kill) {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            std::unique_ptr<SaveStore> store = SaveStore::Open(File());
            if (store == nullptr) {
                // Ends at once without the runner's exit handlers. The parent sees a normal exit
                // with status 3 instead of a signal, and reports it.
                std::_Exit(3);
            }
            // Continues from the last committed generation and has no end of its own, so only the
            // parent's kill can stop it.
            for (int32_t generation = store->LoadInt("LEVEL") + 1;; ++generation) {
                saveRecord(*store, generation);
            }
        }
        ::usleep(static_cast<useconds_t>(delayUs(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        // Waiting until the child is gone also means its file locks are released before the parent
        // opens the store.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself, status " << status;

        LogCapture log;
        std::unique_ptr<SaveStore> store = SaveStore::Open(File());
        ASSERT_NE(store, nullptr) << "kill " << kill;
        // The fallback -1 lies below every generation, so a lost LEVEL fails the next check
        // instead of passing for generation 0.
        const int32_t generation = store->LoadInt("LEVEL", -1);
        // Equal is allowed: a child killed before its first commit leaves the record as it was.
        // Going back is not, since that would undo a finished save.
        ASSERT_GE(generation, last) << "kill " << kill << " lost a committed save";
        for (std::string_view key : Keys) {
            ASSERT_EQ(store->LoadText(key), std::to_string(generation)) << "kill " << kill << ", key " << key;
        }
        ASSERT_TRUE(log.Lines().empty()) << "kill " << kill << ": " << log.Lines().front().text;
        sawProgress = sawProgress || generation > last;
        last = generation;
    }
    // Without this the test would also pass if every child died before saving anything.
    EXPECT_TRUE(sawProgress);
    // The children log in their own processes, where the parent cannot see it. Looking for moved
    // files catches a child that took the record for damaged.
    for (const auto& entry : std::filesystem::directory_iterator(File().parent_path())) {
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
    }
}

TEST_F(SaveStoreTest, NestedBatchesCommitOnceAtTheOutermostEnd) {
    std::unique_ptr<SaveStore> store = SaveStore::Open(File());
    ASSERT_NE(store, nullptr);
    // Each call opens a second store on the same file, so it sees only what was committed. A store
    // that fails to open also counts as not seen.
    auto seenByAnotherReader = [this] {
        std::unique_ptr<SaveStore> reader = SaveStore::Open(File());
        return reader != nullptr && reader->HasKey("LEVEL");
    };
    {
        SaveBatch outer(*store);
        {
            SaveBatch inner(*store);
            store->SaveInt("LEVEL", 4);
        }
        // Inside the batch the store reads its own uncommitted value, while the other reader finds
        // nothing yet. The end of the inner batch must therefore not commit.
        EXPECT_EQ(store->LoadInt("LEVEL"), 4);
        EXPECT_FALSE(seenByAnotherReader());
    }
    // The outer batch has now ended, and only this makes the key visible to others.
    EXPECT_TRUE(seenByAnotherReader());
}

} // namespace
