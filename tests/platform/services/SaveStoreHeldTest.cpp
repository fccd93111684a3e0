// A store that cannot be written or read for a while: another program holding it, a full disk. A
// save is one transaction or none, one line each; a read that fails is never a missing key, so the
// record the game could not load is never saved over. A place that is not a regular file is refused.

#include "SaveStoreFolder.h"
#include "platform/core/LogCapture.h"
#include "platform/services/SaveStore.h"

#include <chrono>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace Platform;
using namespace SaveStoreSupport;

namespace {

// A second program's connection to the store.
class OtherProgram {
public:
    // A constructor cannot use ASSERT, so a failed open is only reported here. SQLite takes no
    // lock on opening; the lock comes with the SQL given to Run.
    explicit OtherProgram(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &_db), SQLITE_OK);
    }
    // Closing rolls back a transaction that is still open, so the file is released even if a test
    // leaves the block early.
    ~OtherProgram() { sqlite3_close(_db); }
    void Run(const char* sql) {
        EXPECT_EQ(sqlite3_exec(_db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

private:
    sqlite3* _db = nullptr;
};

// The default file system of SQLite, but whose disk fills up when told: every write then fails.
class FullDisk {
    // SQLite's file callbacks are plain function pointers that receive only the file, so they find
    // the full flag through this pointer. That allows one FullDisk at a time.
    static inline FullDisk* _instance = nullptr;

public:
    // Copies the default file system and replaces only its name, file size and open call; the
    // other entries stay the real functions. It becomes the default, so connections opened
    // afterwards without naming a file system go through it, while those already open do not.
    // Create it before the store under test.
    FullDisk() {
        _real = sqlite3_vfs_find(nullptr);
        _vfs = *_real;
        _vfs.zName = "full-disk";
        // SQLite allocates this many bytes for each file it opens: the wrapper first, then room
        // for the real file object behind it.
        _vfs.szOsFile = static_cast<int>(sizeof(File)) + _real->szOsFile;
        _vfs.pNext = nullptr;
        _vfs.xOpen = &Open;
        _vfs.pAppData = this;
        _instance = this;
        sqlite3_vfs_register(&_vfs, 1);
    }
    // Makes the real file system the default again. Stores opened through this object must be
    // closed first, since their writes still read _instance. The tests declare the disk before the
    // store, so the store is destroyed first.
    ~FullDisk() {
        sqlite3_vfs_unregister(&_vfs);
        sqlite3_vfs_register(_real, 1);
        _instance = nullptr;
    }
    // SQLite keeps the address of _vfs while it is registered, and _instance points here too, so a
    // copy would not be the registered object.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool full = false;

private:
    struct File {
        // Must stay the first member: SQLite passes a pointer to base, and the callbacks cast it
        // back to File.
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    // Opens the real file in the space behind the wrapper. The real file system is given its own
    // struct, not the copy, because pAppData was overwritten in the copy.
    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* wrapper = reinterpret_cast<File*>(file);
        wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
        const int result = _instance->_real->xOpen(_instance->_real, name, wrapper->real, flags, outFlags);
        // SQLite calls xClose whenever pMethods is set, even after a failed open. Mirroring the
        // real file's null keeps it from closing a file that never opened.
        wrapper->base.pMethods = wrapper->real->pMethods != nullptr ? &Methods() : nullptr;
        return result;
    }

    // Version 1 tells SQLite to use only the twelve methods filled in here, so the shared-memory
    // and memory-mapping entries after them can stay null.
    static const sqlite3_io_methods& Methods() {
        static const sqlite3_io_methods methods = {
            1,
            [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
            [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
                return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
            },
            [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
                // The refusal comes before the real write, so no part of the data reaches the
                // file. Reads, truncation, syncs and locks keep working on a full disk.
                return _instance->full ? SQLITE_FULL
                                       : Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
            },
            [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
            [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); },
            [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
            [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
            [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
            [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
            [](sqlite3_file* f, int op, void* arg) {
                return Real(f)->pMethods->xFileControl(Real(f), op, arg);
            },
            [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
            [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
            nullptr,
            nullptr,
            nullptr,
            nullptr,
            nullptr,
            nullptr,
        };
        return methods;
    }

    sqlite3_vfs* _real = nullptr;
    sqlite3_vfs _vfs{};
};

class SaveStoreHeld : public SaveFolderTest {
protected:
    // The store closes on return, so each test begins with a finished file. An ASSERT here leaves
    // only this helper, not the calling test.
    void MakeGameStore() {
        std::unique_ptr<SaveStore> store = SaveStore::Open(File());
        ASSERT_NE(store, nullptr);
        LoadLikeTheGame(*store);
        SaveLikeTheGame(*store, PlayersRecord());
    }

    // Reads through a connection of its own, so it shows what was committed and not what the store
    // under test holds. The load fills in missing keys, but after MakeGameStore there are none to
    // write.
    Record OnDisk() {
        std::unique_ptr<SaveStore> store = SaveStore::Open(File());
        EXPECT_NE(store, nullptr);
        return store != nullptr ? LoadLikeTheGame(*store) : Record{};
    }

    // Differs from the player's record in level (7 against 4) and currency ("456" against "123"),
    // so a dropped save and a landed one cannot be confused.
    static Record Later() {
        Record later = PlayersRecord();
        later.level = 7;
        later.currency = "456";
        return later;
    }
};

TEST_F(SaveStoreHeld, ASaveWhileAnotherProgramWritesIsDroppedWholeWithOneLineAfterABoundedWait) {
    MakeGameStore();
    std::unique_ptr<SaveStore> store = SaveStore::Open(File());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(LoadLikeTheGame(*store), PlayersRecord());
    {
        OtherProgram other(File());
        // BEGIN IMMEDIATE takes the write lock and still lets others read. The change to 'theirs'
        // is never committed, so the store must go on reading "123".
        other.Run("BEGIN IMMEDIATE; UPDATE entries SET value = 'theirs' WHERE key = 'CURRENCY';");
        EXPECT_EQ(store->LoadText("CURRENCY"), "123") << "a writer does not stop reads";

        LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        SaveLikeTheGame(*store, Later());
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, File().string()));
        // The save writes six keys. Waiting the full timeout for each would take six timeouts and
        // break this bound of three.
        EXPECT_LT(waited, std::chrono::milliseconds(3 * SaveStore::BusyTimeoutMs))
            << "one wait, not one a key";
        other.Run("ROLLBACK;");
    }
    EXPECT_EQ(OnDisk(), PlayersRecord()) << "none of the dropped save landed";

    // The same store object saves once the lock is gone: a save dropped for a busy file does not
    // make it refuse later ones.
    LogCapture log;
    SaveLikeTheGame(*store, Later());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(store->RefusesWrites());
    store.reset();
    EXPECT_EQ(OnDisk(), Later());
}

TEST_F(SaveStoreHeld, ALoadThatCannotReadIsNeverTakenForMissingKeysAndNothingIsSavedOverTheRecord) {
    MakeGameStore();
    std::unique_ptr<SaveStore> store = SaveStore::Open(File());
    ASSERT_NE(store, nullptr);
    LogCapture log;
    {
        // Just after start-up, another program takes the file for longer than the store waits.
        OtherProgram other(File());
        // Unlike the lock in the test above, an exclusive one stops readers too, so the load
        // itself fails.
        other.Run("BEGIN EXCLUSIVE;");
        const Record loaded = LoadLikeTheGame(*store);
        EXPECT_EQ(loaded, Record{}) << "the game plays on from nothing";
        other.Run("COMMIT;");
    }
    // The refusal outlasts the lock: the file is free again after COMMIT, but this store never saw
    // the record and would write zeros over it.
    EXPECT_TRUE(store->RefusesWrites());
    SaveLikeTheGame(*store, Record{});
    store->SaveInt("LEVEL", 0);
    // One line covers the failed load, the refused batch and the refused single save, as the log
    // has been listening since before the load.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "writing nothing over it"));
    store.reset();
    EXPECT_EQ(OnDisk(), PlayersRecord()) << "the saved level 5 is still there";
}

TEST_F(SaveStoreHeld, AFullDiskCostsOneLineASaveAndKeepsTheSaveBefore) {
    MakeGameStore();
    FullDisk disk;
    std::unique_ptr<SaveStore> store = SaveStore::Open(File());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(LoadLikeTheGame(*store), PlayersRecord());

    disk.full = true;
    // The second round shows that a full disk does not silence the store: each failed save gets
    // its own line.
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        LogCapture log;
        SaveLikeTheGame(*store, Later());
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "full"));
    }
    disk.full = false;
    EXPECT_EQ(OnDisk(), PlayersRecord());
    LogCapture log;
    SaveLikeTheGame(*store, Later());
    EXPECT_TRUE(log.Lines().empty());
    store.reset();
    EXPECT_EQ(OnDisk(), Later());
}

TEST_F(SaveStoreHeld, AStartRefusedForAFullDiskLeavesNothingBehind) {
    FullDisk disk;
    disk.full = true;
    const std::filesystem::path file = _dir / "new" / "folders" / "save.db";
    std::string error;
    EXPECT_EQ(SaveStore::Open(file, &error), nullptr);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(_dir / "new")) << "the folders it made are gone too";
    EXPECT_TRUE(std::filesystem::is_empty(_dir));

    // A damaged store that cannot be replaced stays where it was, under its own name.
    disk.full = false;
    WriteBytes(File(), "not a store");
    disk.full = true;
    EXPECT_EQ(SaveStore::Open(File(), &error), nullptr);
    EXPECT_EQ(ReadBytes(File()), "not a store");
    EXPECT_TRUE(MovedAside(File()).empty());
}

} // namespace

namespace {

class SaveStorePlace : public SaveFolderTest {};

// A device or a pipe at the save path is refused with one line before anything opens it: a device
// is never renamed or written, a pipe never blocks the start.
TEST_F(SaveStorePlace, WhatIsNotARegularFileIsRefusedAndNeverOpenedMovedOrWritten) {
    struct Case {
        const char* what;
        std::filesystem::path place;   // where the store is asked to live
        std::filesystem::path special; // what sits there or beside it
        std::filesystem::file_type type;
    };
    const std::filesystem::path pipe = _dir / "pipe.db";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::filesystem::path device = _dir / "device.db";
    std::filesystem::create_symlink("/dev/null", device);
    const std::filesystem::path journalled = _dir / "journalled.db";
    std::filesystem::path journal = journalled;
    journal += "-journal";
    // SQLite names a database's rollback journal by adding "-journal". Here only that name is
    // taken, by a pipe, and the store's own path is free.
    ASSERT_EQ(::mkfifo(journal.c_str(), 0600), 0);
    const Case cases[] = {
        {"a pipe", pipe, pipe, std::filesystem::file_type::fifo},
        {"a device, through a link", device, "/dev/null", std::filesystem::file_type::character},
        {"a pipe for a journal", journalled, journal, std::filesystem::file_type::fifo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        std::string error;
        EXPECT_EQ(SaveStore::Open(c.place, &error), nullptr);
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
        EXPECT_TRUE(log.Lines().empty());
        // Had the link been followed and its target renamed or replaced, /dev/null would no longer
        // be a character device.
        EXPECT_EQ(std::filesystem::status(c.special).type(), c.type);
        EXPECT_TRUE(MovedAside(c.place).empty());
    }
    EXPECT_TRUE(std::filesystem::is_symlink(device));
    // The refusal for the journal must come before a new database is created at the free path.
    EXPECT_FALSE(std::filesystem::exists(journalled));
}

} // namespace
