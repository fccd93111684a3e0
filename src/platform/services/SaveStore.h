#pragma once
// The save store on the desktop: one SQLite file holding one table of keys and values. Every
// write outside a batch is its own committed transaction under SQLite's rollback journal with full
// sync, and a batch is one transaction, so a crash at any moment leaves the old values or the new. A file
// that is not a readable store is moved aside to NAME.damaged-<UTC time>, never overwritten, and a fresh
// store is started. Failures at run time are logged and answered with the caller's fallback; nothing is
// thrown.

#include "platform/services/ISaveStore.h"

#include <filesystem>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform {

class SaveStore final : public ISaveStore {
public:
    // Marks our files, so that another program's SQLite database is recognised as foreign.
    static constexpr int32_t ApplicationId = 0x46525356; // "FRSV"
    static constexpr int32_t SchemaVersion = 1;

    // Opens or creates the store at `file`, creating its parent directories. ":memory:" opens a
    // store that lives only as long as the object. Returns null when the file cannot be used
    // (permissions, an unwritable directory, a failed move); the reason goes to `error`, or to
    // the log when `error` is null.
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

private:
    SaveStore(std::filesystem::path path, sqlite3* db);
    bool Prepare(std::string* error);
    // Steps the lookup of `key`, logging a failure; true when it holds a row to read.
    bool Find(std::string_view key) const;
    // Runs the bound upsert as one committed transaction; `bound` is the result of binding.
    void Write(int bound, std::string_view key);
    void LogFailure(const std::string& what) const;

    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    sqlite3_stmt* _selectAll = nullptr;
    int _batchDepth = 0;
};

} // namespace Platform
