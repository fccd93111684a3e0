#pragma once
// The save store on the desktop: one SQLite file holding one table of keys and values. Every
// write outside a batch is its own committed transaction under SQLite's rollback journal with full
// sync, and a batch is one transaction, so a crash at any moment leaves the old values or the new.
//
// Damage: a file that is not a readable store, found at opening (a full integrity check) or met at
// run time, is moved aside to NAME.damaged-<UTC time>, never overwritten, and a fresh store is
// started with the keys of the damaged one that still read; one warning says so. A place that is not
// a regular file (a folder, a device, a pipe) is refused and never opened, moved or written.
//
// Failures at run time are logged, one line for each, and answered with the caller's fallback;
// nothing is thrown. A batch that cannot be written (the file held by another program past the busy
// time-out, a full disk) is dropped whole, with one line. A read that fails for any reason but damage
// is never taken for a missing key: the store says so once and from then on writes nothing, so that
// the record it could not read is never overwritten by one that was never loaded.

#include "platform/services/ISaveStore.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform {

class SaveStore final : public ISaveStore {
public:
    // Marks our files, so that another program's SQLite database is recognised as foreign.
    static constexpr int32_t ApplicationId = 0x46525356; // "FRSV"
    static constexpr int32_t SchemaVersion = 1;
    // How long a read or a save waits for another program that holds the file.
    static constexpr int BusyTimeoutMs = 2000;

    // Opens or creates the store at `file`, creating its parent directories. ":memory:" opens a
    // store that lives only as long as the object. Returns null when the file cannot be used
    // (not a regular file, permissions, an unwritable directory, a failed move, a full disk), having
    // left nothing behind that it made; the reason goes to `error`, or to the log when `error` is null.
    [[nodiscard]] static std::unique_ptr<SaveStore> Open(const std::filesystem::path& file,
                                                         std::string* error = nullptr);
    [[nodiscard]] static std::unique_ptr<SaveStore> OpenInMemory();

    ~SaveStore() override;
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    bool HasKey(std::string_view key) const override;
    void SaveInt(std::string_view key, int32_t value) override;
    void SaveText(std::string_view key, std::string_view value) override;
    // A text value is used when it is wholly an integer; other values give `fallback` with a
    // warning. Values outside the 32-bit range are clamped, with a warning.
    int32_t LoadInt(std::string_view key, int32_t fallback = 0) const override;
    // An integer value reads as its decimal text.
    std::string LoadText(std::string_view key, std::string_view fallback = "") const override;
    void BeginBatch() override;
    void CommitBatch() override;
    void DeleteAll() override;
    std::vector<std::pair<std::string, std::string>> Entries() const override;

    const std::filesystem::path& Path() const { return _path; }
    // True once a read has failed (or the store could not go on after damage): it writes nothing more.
    bool RefusesWrites() const { return _state != State::Open; }

private:
    enum class State { Open, Withdrawn, Broken };
    // A write of the batch under way, kept to be written again into a store started afresh.
    struct PendingWrite {
        enum class Kind { Int, Text, EraseAll } kind;
        std::string key;
        int32_t number = 0;
        std::string text;
    };

    SaveStore(std::filesystem::path path, sqlite3* db);
    bool Prepare(std::string* error);
    void Close();
    // Runs `attempt` (one use of the store, answering a SQLite result); when it meets damage, the store
    // is repaired once and it runs again. The result of the last run.
    template <class Attempt>
    int Run(Attempt attempt);
    // Moves the damaged file aside and starts a fresh store with what still reads of it, then writes
    // the batch under way again; false, with one line, when the store cannot go on.
    bool Repair(const std::string& reason);
    // One line, and no more writes: the record could not be read.
    void Withdraw(const std::string& what, int result);
    void Break(const std::string& reason);
    // The bound lookup of `key` stepped; SQLITE_ROW when it holds a row to read.
    int Lookup(std::string_view key);
    bool Find(std::string_view key) const;
    int Apply(const PendingWrite& write);
    void Write(PendingWrite write);
    int Execute(const char* sql);
    // Drops the batch under way with one line.
    void FailBatch(const std::string& what, int result);
    void LogFailure(const std::string& what) const;

    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    sqlite3_stmt* _selectAll = nullptr;
    State _state = State::Open;
    int _batchDepth = 0;
    bool _batchFailed = false;        // the batch under way writes nothing more and is rolled back
    std::vector<PendingWrite> _batch; // its writes so far
};

} // namespace Platform
