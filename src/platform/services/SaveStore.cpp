/*
 * Keeps keys and values in one SQLite table and decides at opening whether a file can be used.
 * Open checks the folder, then the header, then the database itself; a damaged file is renamed
 * with its companions and a new store takes its place, while other failures leave the file alone
 * and return null. After that, reads and writes share a few prepared statements, which
 * StatementUse resets after each use. Read and write failures are logged rather than thrown, and a
 * failed load gives the fallback.
 */
#include "platform/services/SaveStore.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <sqlite3.h>
#include <system_error>
#include <unistd.h>

namespace Platform {

namespace {

constexpr std::string_view MemoryPath = ":memory:";
constexpr int BusyTimeoutMs = 2000; // a second copy of the game may hold the file for a moment
// Files SQLite keeps beside a database; they belong to it and move with it.
constexpr std::array<std::string_view, 3> CompanionSuffixes = {"-journal", "-wal", "-shm"};

// Clears a statement for its next use however the caller leaves it.
struct StatementUse {
    sqlite3_stmt* statement;
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

// What Open does next hangs on this: Ours is used as it is, Fresh gets its marks and table,
// Damaged is moved aside and replaced, and Unusable makes the opening fail with the file left in
// place.
enum class Verdict { Ours, Fresh, Damaged, Unusable };

struct Inspection {
    Verdict verdict;
    std::string reason;
};

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

bool IsDamage(int result) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff is 11, SQLITE_CORRUPT.
    int primary = result & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// A file that is merely locked or hard to read must not be taken for a ruined one, since Damaged
// gets it moved away. The message belongs to the connection's latest failure, so call this before
// using the connection again.
Inspection Failed(sqlite3* db, int result) {
    return {IsDamage(result) ? Verdict::Damaged : Verdict::Unusable, sqlite3_errmsg(db)};
}

// Runs a query whose first column of its first row is the answer.
int QueryFirst(sqlite3* db, const char* sql, int64_t* number, std::string* text = nullptr) {
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (result == SQLITE_OK) {
        result = sqlite3_step(statement);
        if (result == SQLITE_ROW) {
            *number = sqlite3_column_int64(statement, 0);
            if (text != nullptr) {
                const unsigned char* chars = sqlite3_column_text(statement, 0);
                *text = chars != nullptr ? reinterpret_cast<const char*>(chars) : "";
            }
            // A row or a clean end both count as success, so callers compare with SQLITE_OK alone.
            // Without a row the number is 0 and the text is left as it was.
            result = SQLITE_OK;
        } else if (result == SQLITE_DONE) {
            *number = 0;
            result = SQLITE_OK;
        }
    }
    // Finalizing a null statement does nothing, so a failed prepare can pass through here too.
    sqlite3_finalize(statement);
    return result;
}

Inspection Inspect(sqlite3* db) {
    int64_t applicationId = 0;
    int64_t schemaVersion = 0;
    int64_t objects = 0;
    int result = QueryFirst(db, "PRAGMA application_id", &applicationId);
    if (result == SQLITE_OK) {
        result = QueryFirst(db, "PRAGMA user_version", &schemaVersion);
    }
    if (result == SQLITE_OK) {
        result = QueryFirst(db, "SELECT count(*) FROM sqlite_master", &objects);
    }
    if (result != SQLITE_OK) {
        return Failed(db, result);
    }
    // A database just created has no marks and no objects. All three must be zero: a file with
    // tables but no marks belongs to something else and falls through to the next check.
    if (applicationId == 0 && schemaVersion == 0 && objects == 0) {
        return {Verdict::Fresh, {}};
    }
    if (applicationId != SaveStore::ApplicationId || schemaVersion != SaveStore::SchemaVersion) {
        return {Verdict::Damaged, "application id " + std::to_string(applicationId) + ", version " +
                                      std::to_string(schemaVersion) + " are not ours"};
    }

    int64_t columns = 0;
    int64_t expected = 0;
    result = QueryFirst(db, "SELECT count(*) FROM pragma_table_info('entries')", &columns);
    if (result == SQLITE_OK) {
        result = QueryFirst(db,
                            "SELECT count(*) FROM pragma_table_info('entries') "
                            "WHERE (name = 'key' AND pk = 1) OR (name = 'value' AND pk = 0)",
                            &expected);
    }
    if (result != SQLITE_OK) {
        return Failed(db, result);
    }
    // The first count rules out extra columns, the second confirms the two we need with key as the
    // primary key. A missing table gives 0 for both.
    if (columns != 2 || expected != 2) {
        return {Verdict::Damaged, "no table of keys and values"};
    }

    // A truncated or overwritten page shows only when the tree is walked.
    std::string check;
    int64_t ignored = 0;
    result = QueryFirst(db, "PRAGMA quick_check(1)", &ignored, &check);
    if (result != SQLITE_OK) {
        return Failed(db, result);
    }
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' '); // the warning stays one line
        return {Verdict::Damaged, check};
    }
    return {Verdict::Ours, {}};
}

// Ours here means only that nothing in the first bytes speaks against the file.
Inspection InspectHeader(const std::filesystem::path& file) {
    // The explicit length keeps the terminating zero byte, which is part of the 16-byte signature.
    constexpr std::string_view Magic("SQLite format 3\0", 16);
    std::ifstream in(file, std::ios::binary);
    std::array<char, 100> header{}; // the size of SQLite's file header
    in.read(header.data(), header.size());
    // A short file puts the stream in a failed state, so the byte count is what tells how much was
    // there: 60 bytes is Damaged, 0 is left to SQLite.
    const std::streamsize length = in.gcount();
    if (length == 0) {
        return {Verdict::Ours, {}}; // missing or empty: SQLite starts a database in it
    }
    if (length < static_cast<std::streamsize>(header.size())) {
        return {Verdict::Damaged, "shorter than a database header"};
    }
    if (std::string_view(header.data(), Magic.size()) != Magic) {
        return {Verdict::Damaged, "not an SQLite database"};
    }
    return {Verdict::Ours, {}};
}

// Runs one or more statements and stops at the first that fails; the reason is written only on
// failure.
bool Execute(sqlite3* db, const std::string& sql, std::string* reason) {
    char* message = nullptr;
    const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        *reason = message != nullptr ? message : sqlite3_errstr(result);
    }
    sqlite3_free(message);
    return result == SQLITE_OK;
}

sqlite3* Connect(const std::string& name, std::string* reason) {
    sqlite3* db = nullptr;
    int result = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // A failed open usually still yields a handle, which holds the message and must be closed, so
    // the message is copied first.
    if (result != SQLITE_OK) {
        *reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(result);
        sqlite3_close(db);
        return nullptr;
    }
    // SQLite quietly falls back to read-only access when a file cannot be written, and every later
    // save would fail.
    if (sqlite3_db_readonly(db, "main") == 1) {
        *reason = "the file is read-only";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    // Closing must not checkpoint a write-ahead log into a file we may yet move aside untouched.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return db;
}

bool Initialise(sqlite3* db, std::string* reason) {
    // One transaction, so that a crash never leaves our marks on a file without its table.
    const std::string marks = "PRAGMA application_id = " + std::to_string(SaveStore::ApplicationId) +
                              "; PRAGMA user_version = " + std::to_string(SaveStore::SchemaVersion) + ";";
    // BEGIN IMMEDIATE takes the write lock at the start. If two copies of the game both find the
    // file fresh, the second waits, then finds the table there and sets the same marks again.
    const std::string sql =
        "BEGIN IMMEDIATE;" + marks +
        "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
        "COMMIT;";
    if (!Execute(db, sql, reason)) {
        // Execution stopped at the failing statement, so the transaction may still be open. If
        // BEGIN itself failed, this rollback fails too, and its result is ignored.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

// The stamp has a fixed width and no colons, so it suits a file name and sorts by time.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
    return std::string(text.data(), length);
}

bool Taken(const std::filesystem::path& path) {
    std::error_code ignored;
    // The link itself is examined, not its target, so a dangling link also counts as taken.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// A name is free only if its companion names are free as well, because MoveAside renames onto them
// and a rename can replace an existing file.
std::filesystem::path FreeDamagedName(const std::filesystem::path& file) {
    const std::filesystem::path base = WithSuffix(file, ".damaged-" + UtcStamp());
    auto free = [](const std::filesystem::path& candidate) {
        if (Taken(candidate)) {
            return false;
        }
        for (std::string_view suffix : CompanionSuffixes) {
            if (Taken(WithSuffix(candidate, suffix))) {
                return false;
            }
        }
        return true;
    };
    std::filesystem::path candidate = base;
    for (int counter = 1; !free(candidate); ++counter) {
        // The counter is added to the base, not to the last candidate, so the names run base,
        // base-1, base-2.
        candidate = WithSuffix(base, "-" + std::to_string(counter));
    }
    return candidate;
}

// Moves the database first, then the companions that exist. A false result can mean the database
// has already moved; Open then stops instead of starting a new store beside a leftover journal.
bool MoveAside(const std::filesystem::path& file, const std::filesystem::path& target, std::string* reason) {
    std::error_code failure;
    std::filesystem::rename(file, target, failure);
    if (failure) {
        *reason = "cannot move " + Quoted(file) + " aside to " + Quoted(target) + ": " + failure.message();
        return false;
    }
    // A journal left behind would be applied to, or deleted by, the fresh store.
    for (std::string_view suffix : CompanionSuffixes) {
        const std::filesystem::path companion = WithSuffix(file, suffix);
        if (!Taken(companion)) {
            continue;
        }
        std::filesystem::rename(companion, WithSuffix(target, suffix), failure);
        if (failure) {
            *reason = "moved " + Quoted(file) + " aside to " + Quoted(target) + " but cannot move " +
                      Quoted(companion) + ": " + failure.message();
            return false;
        }
    }
    return true;
}

// Returns the reason the file cannot be used, or an empty string when nothing stands in the way.
// Missing folders are created on the way.
std::string Usable(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code failure;
        std::filesystem::create_directories(folder, failure);
        if (failure) {
            return "cannot create the folder " + Quoted(folder) + ": " + failure.message();
        }
    } else {
        // A bare file name has no parent path and lies in the current directory.
        folder = ".";
    }
    // The folder needs write access as well as the file, since SQLite creates its journal there.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return "cannot write in the folder " + Quoted(folder) + ": " + std::strerror(errno);
    }
    std::error_code ignored;
    // A missing file passes, because Connect creates it.
    if (std::filesystem::exists(file, ignored) && ::access(file.c_str(), R_OK | W_OK) != 0) {
        return "cannot read and write the file: " + std::string(std::strerror(errno));
    }
    return {};
}

// Limits a value to 32 bits: 3000000000 becomes 2147483647, with a warning. The original text
// comes separately so that the log can show a number too large even for 64 bits.
int32_t ClampToInt(std::string_view key, int64_t value, std::string_view shown) {
    constexpr int64_t Min = std::numeric_limits<int32_t>::min();
    constexpr int64_t Max = std::numeric_limits<int32_t>::max();
    if (value >= Min && value <= Max) {
        return static_cast<int32_t>(value);
    }
    const int32_t clamped = static_cast<int32_t>(value < Min ? Min : Max);
    Log::Warning("save store: '" + std::string(key) + "' holds " + std::string(shown) +
                 ", outside the 32-bit range; using " + std::to_string(clamped));
    return clamped;
}

// A view without storage would bind as NULL, which the table refuses.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    const char* chars = text.data() != nullptr ? text.data() : "";
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must stay alive
    // until the statement has run and its bindings are cleared.
    return sqlite3_bind_text64(statement, index, chars, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// The text is fetched before the byte count, so that the count is that of the converted text. The
// length also preserves zero bytes inside a value. The view ends with the next step or reset of
// the statement, so copy what must outlast it.
std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* chars = sqlite3_column_text(statement, column);
    const int length = sqlite3_column_bytes(statement, column);
    if (chars == nullptr) {
        return {};
    }
    return {reinterpret_cast<const char*>(chars), static_cast<std::size_t>(length)};
}

} // namespace

std::unique_ptr<SaveStore> SaveStore::Open(const std::filesystem::path& file, std::string* error) {
    // The caller gets the message if it passed a place for it; otherwise it goes to the log.
    auto fail = [&](const std::string& reason) {
        const std::string message = "save store: cannot open " + Quoted(file) + ": " + reason;
        if (error != nullptr) {
            *error = message;
        } else {
            Log::Error(message);
        }
        return std::unique_ptr<SaveStore>();
    };

    // A store in memory has no folder or header to check and goes straight to Connect, where it is
    // found fresh.
    const bool inMemory = file == MemoryPath;
    std::string reason = inMemory ? std::string() : Usable(file);
    if (!reason.empty()) {
        return fail(reason);
    }
    // SQLite would act on a journal lying beside a file that is not its own: judge the header first.
    Inspection inspection = inMemory ? Inspection{Verdict::Ours, {}} : InspectHeader(file);
    sqlite3* db = nullptr;
    if (inspection.verdict == Verdict::Ours) {
        db = Connect(file.string(), &reason);
        if (db == nullptr) {
            return fail(reason);
        }
        inspection = Inspect(db);
    }
    if (inspection.verdict == Verdict::Unusable) {
        sqlite3_close(db);
        return fail(inspection.reason);
    }
    if (inspection.verdict == Verdict::Damaged) {
        // The connection closes before the files are renamed, so SQLite no longer holds them. The
        // handle is null when the header alone gave the verdict, and closing null does nothing.
        sqlite3_close(db);
        const std::filesystem::path moved = FreeDamagedName(file);
        if (!MoveAside(file, moved, &reason)) {
            return fail(reason);
        }
        Log::Warning("save store: " + Quoted(file) + " is not a readable save store (" + inspection.reason +
                     "); moved it to " + Quoted(moved) + " and started a new store");
        db = Connect(file.string(), &reason);
        if (db == nullptr) {
            return fail(reason);
        }
        // The new file needs the marks and table that Initialise writes below.
        inspection.verdict = Verdict::Fresh;
    }
    if (inspection.verdict == Verdict::Fresh && !Initialise(db, &reason)) {
        sqlite3_close(db);
        return fail(reason);
    }

    // The store owns the connection from here on, so a failed Prepare closes it through the
    // destructor.
    std::unique_ptr<SaveStore> store(new SaveStore(file, db));
    if (!store->Prepare(&reason)) {
        return fail(reason);
    }
    return store;
}

std::unique_ptr<SaveStore> SaveStore::OpenInMemory() {
    return Open(std::filesystem::path(MemoryPath));
}

SaveStore::SaveStore(std::filesystem::path path, sqlite3* db) : _path(std::move(path)), _db(db) {
}

// Statements go first: sqlite3_close refuses a connection that still has one. Closing rolls back a
// batch that is still open.
SaveStore::~SaveStore() {
    sqlite3_finalize(_select);
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_deleteAll);
    sqlite3_finalize(_selectAll);
    sqlite3_close(_db);
}

bool SaveStore::Prepare(std::string* error) {
    // Each commit waits until the journal and the file are on the disk.
    if (!Execute(_db, "PRAGMA synchronous = FULL", error)) {
        return false;
    }
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&_select, "SELECT value FROM entries WHERE key = ?1"},
        {&_upsert, "INSERT INTO entries(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&_deleteAll, "DELETE FROM entries"},
        {&_selectAll, "SELECT key, value FROM entries ORDER BY key"},
    };
    for (const auto& [statement, sql] : statements) {
        // The persistent flag tells SQLite that these statements are kept for long and reused
        // often.
        if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK) {
            *error = sqlite3_errmsg(_db);
            return false;
        }
    }
    return true;
}

// Leaves the statement standing on the row it found, so that the caller can read the value. The
// caller must therefore hold a StatementUse for _select throughout. A read error is logged and
// then counts as a missing key.
bool SaveStore::Find(std::string_view key) const {
    int result = BindText(_select, 1, key);
    if (result == SQLITE_OK) {
        result = sqlite3_step(_select);
    }
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
        LogFailure("read '" + std::string(key) + "'");
    }
    return result == SQLITE_ROW;
}

bool SaveStore::HasKey(std::string_view key) const {
    StatementUse use{_select};
    return Find(key);
}

void SaveStore::SaveInt(std::string_view key, int32_t value) {
    int bound = BindText(_upsert, 1, key);
    if (bound == SQLITE_OK) {
        bound = sqlite3_bind_int(_upsert, 2, value);
    }
    Write(bound, key);
}

void SaveStore::SaveText(std::string_view key, std::string_view value) {
    int bound = BindText(_upsert, 1, key);
    if (bound == SQLITE_OK) {
        bound = BindText(_upsert, 2, value);
    }
    Write(bound, key);
}

// Takes the result of the caller's binding, so both kinds of save share one failure path. The
// guard comes first and clears the bindings even when binding failed.
void SaveStore::Write(int bound, std::string_view key) {
    StatementUse use{_upsert};
    if (bound != SQLITE_OK || sqlite3_step(_upsert) != SQLITE_DONE) {
        LogFailure("save '" + std::string(key) + "'");
    }
}

int32_t SaveStore::LoadInt(std::string_view key, int32_t fallback) const {
    StatementUse use{_select};
    if (!Find(key)) {
        return fallback;
    }

    // Values other than our own integers come from hand edits.
    const int type = sqlite3_column_type(_select, 0);
    // The value column has no declared type, so SaveInt's values come back as integers and
    // SaveText's as text.
    if (type == SQLITE_INTEGER) {
        const int64_t value = sqlite3_column_int64(_select, 0);
        return ClampToInt(key, value, std::to_string(value));
    }
    // The type was read before this call because fetching text may convert the value, after which
    // its type is undefined.
    const std::string_view text = ColumnText(_select, 0);
    if (type == SQLITE_TEXT) {
        std::string_view digits = text;
        // from_chars accepts a minus but no plus, so one plus is removed: '+5' reads as 5, while
        // '+-5' stays refused.
        if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') {
            digits.remove_prefix(1);
        }
        int64_t value = 0;
        const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The whole text must be consumed, so '12abc' gets the fallback. Empty text would pass the
        // end test, hence the second condition.
        if (end == digits.data() + digits.size() && !digits.empty()) {
            if (failure == std::errc()) {
                return ClampToInt(key, value, text);
            }
            // On overflow from_chars still consumes all the digits but leaves the value unset, so
            // the sign picks the limit that ClampToInt then narrows.
            if (failure == std::errc::result_out_of_range) {
                const bool negative = digits.front() == '-';
                return ClampToInt(
                    key, negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max(),
                    text);
            }
        }
    }
    Log::Warning("save store: '" + std::string(key) + "' holds '" + std::string(text) +
                 "', not an integer; using " + std::to_string(fallback));
    return fallback;
}

std::string SaveStore::LoadText(std::string_view key, std::string_view fallback) const {
    StatementUse use{_select};
    // The string is copied from the row before the guard resets the statement.
    return Find(key) ? std::string(ColumnText(_select, 0)) : std::string(fallback);
}

void SaveStore::BeginBatch() {
    // The depth rises even if BEGIN fails, so that begins and commits stay paired. Two nested
    // batches take it through 1, 2, 1, 0: the first begin opens the transaction and the last
    // commit closes it.
    if (_batchDepth++ > 0) {
        return;
    }
    std::string reason;
    if (!Execute(_db, "BEGIN IMMEDIATE", &reason)) {
        // The writes still land, one transaction each.
        Log::Error("save store: cannot begin a batch in " + Quoted(_path) + ": " + reason);
    }
}

void SaveStore::CommitBatch() {
    PLATFORM_ASSERT(_batchDepth > 0, "CommitBatch without BeginBatch");
    // Autocommit is on when no transaction is open, because BEGIN failed or SQLite already rolled
    // back after an error; there is nothing to commit then.
    if (--_batchDepth > 0 || sqlite3_get_autocommit(_db) != 0) {
        return;
    }
    std::string reason;
    if (!Execute(_db, "COMMIT", &reason)) {
        // Logged before the rollback, which would replace the connection's error message.
        LogFailure("commit a batch (" + reason + ")");
        // Drops the batch's writes and ends the transaction; left open, it would make the next
        // BEGIN fail.
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

// Within a batch the deletion belongs to it and takes effect with its commit.
void SaveStore::DeleteAll() {
    StatementUse use{_deleteAll};
    if (sqlite3_step(_deleteAll) != SQLITE_DONE) {
        LogFailure("delete every key");
    }
}

std::vector<std::pair<std::string, std::string>> SaveStore::Entries() const {
    StatementUse use{_selectAll};
    std::vector<std::pair<std::string, std::string>> entries;
    int result = sqlite3_step(_selectAll);
    for (; result == SQLITE_ROW; result = sqlite3_step(_selectAll)) {
        // Both columns are copied into strings before the next step ends the views. An integer 12
        // is listed as '12'.
        entries.emplace_back(ColumnText(_selectAll, 0), ColumnText(_selectAll, 1));
    }
    // The rows read before a failure are still returned, so a partial list is possible.
    if (result != SQLITE_DONE) {
        LogFailure("list every key");
    }
    return entries;
}

// Adds the connection's latest error, so call it right after the failing step, before another
// SQLite call replaces the message.
void SaveStore::LogFailure(const std::string& what) const {
    Log::Error("save store: cannot " + what + " in " + Quoted(_path) + ": " + sqlite3_errmsg(_db));
}

} // namespace Platform
