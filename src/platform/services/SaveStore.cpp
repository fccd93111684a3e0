/*
 * Keeps integers and texts by key in one SQLite table, and replaces the file when it turns out to
 * be damaged. Open judges the file first and takes it as it is, starts a table in it, moves it
 * aside for a new one, or refuses. Later reads and writes go through Run, which on damage calls
 * Repair and tries once more. Writes belong to a batch, one transaction that the outermost
 * CommitBatch ends. Once a lookup fails for good or a repair fails, loads give their fallbacks and
 * writes are skipped.
 */
#include "platform/services/SaveStore.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/services/SaveSalvage.h"
#include "platform/services/SaveStoreFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Platform {

namespace {

using File = SaveStoreFile;

constexpr std::string_view MemoryPath = ":memory:";

// Clears a statement for its next use however the caller leaves it. It names the member, because a
// repair on the way prepares the statement anew.
struct StatementUse {
    sqlite3_stmt* const& statement;
    ~StatementUse() {
        // Break closes the connection and nulls the statements, so one may be gone by the end of
        // the scope.
        if (statement != nullptr) {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
    }
};

enum class Verdict {
    Ours,     // a sound store of ours
    Fresh,    // an empty file: a store starts in it
    Broken,   // ours, but damaged: what still reads is kept
    Damaged,  // not a store of ours at all
    Unusable, // cannot be judged now (locked, unreadable): left alone
};

struct Inspection {
    Verdict verdict;
    std::string reason;
    bool unwritable = false; // the header asks for a writer newer than SQLite: readable, not writable
};

// The low byte is the primary code: SQLITE_CORRUPT_INDEX, 779, becomes 779 - 768 = 11, which is
// SQLITE_CORRUPT. Connect turns extended codes on, so the mask is needed.
bool IsDamage(int result) {
    const int primary = result & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// At opening, our own fixed queries fail only on what the file holds (an unsupported format, a
// schema that cannot be), unless the file cannot be had at all just now. A damaged schema can also
// read as "out of memory", which a store this small never runs into for real.
bool IsPassing(int result) {
    switch (result & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
        return true;
    default:
        return false;
    }
}

// Gives `damaged` unless the code is a passing one: a plain SQLITE_ERROR condemns the file,
// SQLITE_BUSY yields Unusable. The message belongs to the latest call on the connection, so
// nothing else may run on it in between.
Inspection Failed(sqlite3* db, int result, Verdict damaged) {
    return {IsDamage(result) || !IsPassing(result) ? damaged : Verdict::Unusable, sqlite3_errmsg(db)};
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
            result = SQLITE_OK;
        } else if (result == SQLITE_DONE) {
            *number = 0;
            result = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return result;
}

// The quick check misses a key that no longer matches its index, the damage a cut file shows; the
// whole check is cheap on a store this small.
Inspection CheckIntegrity(sqlite3* db, Verdict damaged) {
    std::string check;
    int64_t ignored = 0;
    const int result = QueryFirst(db, "PRAGMA integrity_check(1)", &ignored, &check);
    if (result != SQLITE_OK) {
        return Failed(db, result, damaged);
    }
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' '); // the warning stays one line
        return {damaged, check};
    }
    return {Verdict::Ours, {}};
}

// Asks for identity first, then the table's shape, then integrity. Until the marks are confirmed a
// failure means Damaged, and nothing is salvaged; afterwards a failed query or integrity check
// means Broken, and Open salvages what it can.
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
        return Failed(db, result, Verdict::Damaged);
    }
    if (applicationId == 0 && schemaVersion == 0 && objects == 0) {
        Inspection empty = CheckIntegrity(db, Verdict::Damaged);
        return empty.verdict == Verdict::Ours ? Inspection{Verdict::Fresh, {}} : empty;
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
        return Failed(db, result, Verdict::Broken);
    }
    // Both counts are needed: a table with key, value and one more column gives 3 and 2, one whose
    // value column has another name gives 2 and 1.
    if (columns != 2 || expected != 2) {
        return {Verdict::Damaged, "no table of keys and values"};
    }

    return CheckIntegrity(db, Verdict::Broken);
}

// Ours here means only that nothing in the first bytes speaks against the file.
Inspection InspectHeader(const std::filesystem::path& file) {
    constexpr std::string_view Magic("SQLite format 3\0", 16);
    // Plain POSIX, never blocking: the place was found to be a regular file, but may have changed since.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        // A missing file is no objection, since Connect creates it. Any other failure to open it
        // is Unusable, so Open leaves the file where it is.
        return {errno == ENOENT ? Verdict::Ours : Verdict::Unusable, std::strerror(errno)};
    }
    std::array<char, 100> header{}; // the size of SQLite's file header
    std::size_t length = 0;
    while (length < header.size()) {
        const ssize_t got = ::read(descriptor, header.data() + length, header.size() - length);
        if (got <= 0) {
            break;
        }
        length += static_cast<std::size_t>(got);
    }
    ::close(descriptor);
    if (length == 0) {
        return {Verdict::Ours, {}}; // empty: SQLite starts a database in it
    }
    if (length < header.size()) {
        return {Verdict::Damaged, "shorter than a database header"};
    }
    if (std::string_view(header.data(), Magic.size()) != Magic) {
        return {Verdict::Damaged, "not an SQLite database"};
    }
    constexpr int WriteVersion = 18; // 1 or 2, for the rollback journal and the write-ahead log
    return {Verdict::Ours, {}, header[WriteVersion] != 1 && header[WriteVersion] != 2};
}

int ExecuteOn(sqlite3* db, const char* sql, std::string* reason) {
    char* message = nullptr;
    const int result = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (result != SQLITE_OK && reason != nullptr) {
        *reason = message != nullptr ? message : sqlite3_errstr(result);
    }
    sqlite3_free(message);
    return result;
}

sqlite3* Connect(const std::string& name, std::string* reason) {
    sqlite3* db = nullptr;
    int result = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        *reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(result);
        sqlite3_close(db);
        return nullptr;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        *reason = "the file is read-only";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, SaveStore::BusyTimeoutMs);
    // Closing must not checkpoint a write-ahead log into a file we may yet move aside untouched.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Damaged cells then show as damage when they are read, not as garbage.
    sqlite3_exec(db, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr);
    return db;
}

int Initialise(sqlite3* db, std::string* reason) {
    // One transaction, so that a crash never leaves our marks on a file without its table.
    const std::string marks = "PRAGMA application_id = " + std::to_string(SaveStore::ApplicationId) +
                              "; PRAGMA user_version = " + std::to_string(SaveStore::SchemaVersion) + ";";
    const std::string sql =
        "BEGIN IMMEDIATE;" + marks +
        "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
        "COMMIT;";
    const int result = ExecuteOn(db, sql.c_str(), reason);
    if (result != SQLITE_OK) {
        // A failure after BEGIN leaves the transaction open, because the remaining statements,
        // COMMIT among them, are not run. If BEGIN itself failed, there is nothing to undo and the
        // result is ignored.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return result;
}

// Brings a stored number into the 32-bit range: 3000000000 gives 2147483647. The log quotes
// `shown` rather than `value`, since LoadInt may already have cut a longer number to 64 bits.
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
    // SQLITE_STATIC means no copy is made: the characters must stay in place until the statement
    // has run and its bindings are cleared.
    return sqlite3_bind_text64(statement, index, chars, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* chars = sqlite3_column_text(statement, column);
    const int length = sqlite3_column_bytes(statement, column);
    if (chars == nullptr) {
        return {};
    }
    return {reinterpret_cast<const char*>(chars), static_cast<std::size_t>(length)};
}

std::string Salvaged(std::size_t count) {
    return count == 0   ? std::string()
           : count == 1 ? std::string(" with the 1 key that still reads")
                        : " with the " + std::to_string(count) + " keys that still read";
}

} // namespace

// Checks the place, judges the header, connects, judges the contents, replaces a damaged file and
// prepares the statements, in that order. On failure the result is null and the message goes to
// `error`, or to the log when that is null.
std::unique_ptr<SaveStore> SaveStore::Open(const std::filesystem::path& file, std::string* error) {
    const bool inMemory = file == MemoryPath;
    std::string reason = inMemory ? std::string() : File::RegularOrAbsent(file);
    std::optional<File::Trail> trail;
    if (reason.empty() && !inMemory) {
        trail.emplace(file);
        reason = File::Usable(file);
    }
    sqlite3* db = nullptr;
    // Each failure leaves through here. The connection is closed before the trail is undone, and
    // `db` is captured by reference, so it has to be null once the connection is closed or owned
    // by the store.
    auto fail = [&](const std::string& why) {
        sqlite3_close(db);
        if (trail) {
            trail->Undo();
        }
        const std::string message = "save store: cannot open " + File::Quoted(file) + ": " + why;
        if (error != nullptr) {
            *error = message;
        } else {
            Log::Error(message);
        }
        return std::unique_ptr<SaveStore>();
    };
    if (!reason.empty()) {
        return fail(reason);
    }

    // SQLite would act on a journal lying beside a file that is not its own: judge the header first.
    Inspection inspection = inMemory ? Inspection{Verdict::Ours, {}} : InspectHeader(file);
    if (inspection.verdict == Verdict::Ours) {
        const bool unwritable = inspection.unwritable;
        db = Connect(file.string(), &reason);
        if (db == nullptr) {
            return fail(reason);
        }
        inspection = Inspect(db);
        // Such a store reads well but could not be saved to; as Broken it is salvaged and its rows
        // move to a new, writable file.
        if (unwritable && (inspection.verdict == Verdict::Ours || inspection.verdict == Verdict::Fresh)) {
            inspection = {Verdict::Broken, "a file format that cannot be written"};
        }
    }
    if (inspection.verdict == Verdict::Unusable) {
        return fail(inspection.reason);
    }
    std::unique_ptr<SaveSalvage> salvage;
    if (inspection.verdict == Verdict::Broken || inspection.verdict == Verdict::Damaged) {
        if (inspection.verdict == Verdict::Broken) {
            // Salvaging needs the damaged connection, so it comes before the close.
            salvage = std::make_unique<SaveSalvage>(db);
        }
        sqlite3_close(db);
        db = nullptr;
        const std::filesystem::path moved = File::FreeDamagedName(file);
        if (!File::MoveAside(file, moved, &reason)) {
            return fail(reason);
        }
        if (trail) {
            trail->MovedAside(moved);
        }
        db = Connect(file.string(), &reason);
        if (db == nullptr) {
            return fail(reason);
        }
        if (Initialise(db, &reason) != SQLITE_OK) {
            return fail(reason);
        }
        // All salvaged rows go in as one transaction. If one write fails, closing the connection
        // in `fail` rolls the rest back.
        if (salvage && (ExecuteOn(db, "BEGIN IMMEDIATE", &reason) != SQLITE_OK ||
                        !salvage->WriteInto(db, &reason) || ExecuteOn(db, "COMMIT", &reason) != SQLITE_OK)) {
            return fail(reason);
        }
        Log::Warning("save store: " + File::Quoted(file) + " is not a readable save store (" +
                     inspection.reason + "); moved it to " + File::Quoted(moved) +
                     " and started a new store" + Salvaged(salvage ? salvage->Count() : 0));
    } else if (inspection.verdict == Verdict::Fresh && Initialise(db, &reason) != SQLITE_OK) {
        return fail(reason);
    }

    std::unique_ptr<SaveStore> store(new SaveStore(file, db));
    // The store owns the connection now; `fail` must not close it a second time.
    db = nullptr;
    if (!store->Prepare(&reason)) {
        store.reset();
        return fail(reason);
    }
    return store;
}

std::unique_ptr<SaveStore> SaveStore::OpenInMemory() {
    return Open(std::filesystem::path(MemoryPath));
}

SaveStore::SaveStore(std::filesystem::path path, sqlite3* db) : _path(std::move(path)), _db(db) {
}

SaveStore::~SaveStore() {
    Close();
}

// Statements go first, because sqlite3_close refuses while one is still alive. The pointers are
// nulled, so the destructor can run this again after Break.
void SaveStore::Close() {
    for (sqlite3_stmt** statement : {&_select, &_upsert, &_deleteAll, &_selectAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(_db); // an open transaction is rolled back
    _db = nullptr;
}

// Needs the table to exist. On failure the statements already prepared stay in their members for
// Close to finalize.
bool SaveStore::Prepare(std::string* error) {
    // Each commit waits until the journal and the file are on the disk.
    if (ExecuteOn(_db, "PRAGMA synchronous = FULL", error) != SQLITE_OK) {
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
        if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK) {
            *error = sqlite3_errmsg(_db);
            return false;
        }
    }
    return true;
}

// Runs `attempt`; damage in an open store leads to a repair and one more run, and damage on that
// run breaks the store. Other codes, SQLITE_ROW and SQLITE_DONE included, go back as they are. An
// attempt must reach `_db` and the statements through the members, since a repair replaces them.
// When the repair fails, the first result comes back and `_state` is no longer Open, so callers
// check both.
template <class Attempt>
int SaveStore::Run(Attempt attempt) {
    int result = attempt();
    if (IsDamage(result) && _state == State::Open && Repair(sqlite3_errmsg(_db))) {
        result = attempt();
        if (IsDamage(result)) {
            Break(sqlite3_errmsg(_db));
        }
    }
    return result;
}

// Replaces the damaged file by a new one holding what still reads. Returns false only after Break;
// true means the connection and statements are usable again, even if the batch in progress was
// lost.
bool SaveStore::Repair(const std::string& reason) {
    if (_path == MemoryPath) {
        Break(reason);
        return false;
    }
    SaveSalvage salvage(_db);
    Close();
    std::string why;
    const std::filesystem::path moved = File::FreeDamagedName(_path);
    if (!File::MoveAside(_path, moved, &why)) {
        Break(reason + "; " + why);
        return false;
    }
    _db = Connect(_path.string(), &why);
    // Prepare fills the same members that Close nulled, so a StatementUse further up the call
    // clears the new statement.
    if (_db == nullptr || Initialise(_db, &why) != SQLITE_OK || !Prepare(&why)) {
        Break(why);
        return false;
    }
    // What still reads lands first and alone: a crash later keeps at least that whole.
    if (ExecuteOn(_db, "BEGIN IMMEDIATE", &why) != SQLITE_OK || !salvage.WriteInto(_db, &why) ||
        ExecuteOn(_db, "COMMIT", &why) != SQLITE_OK) {
        Break(why);
        return false;
    }
    Log::Warning("save store: " + File::Quoted(_path) + " is not a readable save store (" + reason +
                 "); moved it to " + File::Quoted(moved) + " and started a new store" +
                 Salvaged(salvage.Count()));
    if (_batchDepth == 0 || _batchFailed) {
        return true;
    }
    // The transaction went down with the old connection, so the batch starts over in the new file,
    // in its first order. Execute and Apply are called directly, not through Run, so damage met
    // here fails the batch instead of starting another repair.
    int result = Execute("BEGIN IMMEDIATE");
    for (const PendingWrite& write : _batch) {
        if (result == SQLITE_OK) {
            result = Apply(write);
        }
    }
    if (result != SQLITE_OK) {
        FailBatch("save", result);
    }
    return true;
}

// The connection stays open, but with the state changed no further load or save uses it. A
// transaction still open is rolled back by the outermost CommitBatch.
void SaveStore::Withdraw(const std::string& what, int result) {
    Log::Error("save store: cannot " + what + " in " + File::Quoted(_path) + ": " + sqlite3_errstr(result) +
               "; going on without what it holds, and writing nothing over it");
    _state = State::Withdrawn;
}

// From here on `_db` and the statements are null, so code that runs after a failed attempt tests
// the state or the pointer first.
void SaveStore::Break(const std::string& reason) {
    Log::Error("save store: cannot go on with " + File::Quoted(_path) + ": " + reason +
               "; nothing more is saved");
    Close();
    _state = State::Broken;
}

// Binding is refused on a statement that was stepped and not reset, hence the reset. On SQLITE_ROW
// the statement stays on the row for the caller to read.
int SaveStore::Lookup(std::string_view key) {
    sqlite3_reset(_select);
    int result = BindText(_select, 1, key);
    return result == SQLITE_OK ? sqlite3_step(_select) : result;
}

bool SaveStore::Find(std::string_view key) const {
    // A read that meets damage repairs the store; one that fails otherwise withdraws it.
    SaveStore& self = const_cast<SaveStore&>(*this);
    if (_state != State::Open) {
        return false;
    }
    const int result = self.Run([&] { return self.Lookup(key); });
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result != SQLITE_DONE && _state == State::Open) {
        self.Withdraw("read '" + std::string(key) + "'", result);
    }
    return false;
}

bool SaveStore::HasKey(std::string_view key) const {
    StatementUse use{_select};
    return Find(key);
}

int SaveStore::Execute(const char* sql) {
    return ExecuteOn(_db, sql, nullptr);
}

// Turns SQLITE_DONE into SQLITE_OK, so that one code means success throughout a batch. Text is
// bound without a copy, so `write` must not change during the call; the bindings are cleared on
// the way out.
int SaveStore::Apply(const PendingWrite& write) {
    if (write.kind == PendingWrite::Kind::EraseAll) {
        StatementUse use{_deleteAll};
        const int result = sqlite3_step(_deleteAll);
        return result == SQLITE_DONE ? SQLITE_OK : result;
    }
    StatementUse use{_upsert};
    int result = BindText(_upsert, 1, write.key);
    if (result == SQLITE_OK) {
        result = write.kind == PendingWrite::Kind::Int ? sqlite3_bind_int(_upsert, 2, write.number)
                                                       : BindText(_upsert, 2, write.text);
    }
    if (result == SQLITE_OK) {
        result = sqlite3_step(_upsert);
    }
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

// Each save is a batch: alone it is a transaction of its own, inside an outer batch it only raises
// the depth and joins that transaction. In a failed batch the write is skipped without another
// message.
void SaveStore::Write(PendingWrite write) {
    BeginBatch();
    if (!_batchFailed) {
        // Recorded before it is applied, so that Repair finds this write in the batch and writes
        // it again.
        _batch.push_back(std::move(write));
        const PendingWrite& pending = _batch.back();
        // After a repair the batch, this write with it, is written again: the second run has nothing to do.
        const int result =
            Run([&] { return _batchFailed || _state != State::Open ? SQLITE_OK : Apply(pending); });
        if (result != SQLITE_OK && !_batchFailed && _state == State::Open) {
            FailBatch(pending.kind == PendingWrite::Kind::EraseAll ? std::string("delete every key")
                                                                   : "save '" + pending.key + "'",
                      result);
        }
    }
    CommitBatch();
}

void SaveStore::SaveInt(std::string_view key, int32_t value) {
    Write({PendingWrite::Kind::Int, std::string(key), value, {}});
}

void SaveStore::SaveText(std::string_view key, std::string_view value) {
    Write({PendingWrite::Kind::Text, std::string(key), 0, std::string(value)});
}

// Keeps its place among the other writes: saving a, deleting all and saving b in one batch leaves
// only b.
void SaveStore::DeleteAll() {
    Write({PendingWrite::Kind::EraseAll, {}, 0, {}});
}

int32_t SaveStore::LoadInt(std::string_view key, int32_t fallback) const {
    StatementUse use{_select};
    if (!Find(key)) {
        return fallback;
    }

    // Values other than our own integers come from hand edits.
    const int type = sqlite3_column_type(_select, 0);
    if (type == SQLITE_INTEGER) {
        const int64_t value = sqlite3_column_int64(_select, 0);
        return ClampToInt(key, value, std::to_string(value));
    }
    // The type is read before this, because fetching the text may convert the value in place and
    // make the type meaningless.
    const std::string_view text = ColumnText(_select, 0);
    if (type == SQLITE_TEXT) {
        std::string_view digits = text;
        // std::from_chars takes a minus but no plus. The plus is dropped unless a minus follows,
        // or '+-5' would pass as -5; a lone '+' stays and is refused.
        if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') {
            digits.remove_prefix(1);
        }
        int64_t value = 0;
        const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (end == digits.data() + digits.size() && !digits.empty()) {
            if (failure == std::errc()) {
                return ClampToInt(key, value, text);
            }
            // A number beyond 64 bits leaves `value` untouched, so the limit on its side stands
            // in: '-99999999999999999999' becomes the 64-bit minimum, and ClampToInt makes that
            // -2147483648.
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

// An integer comes back as its decimal text, so 7 saved by SaveInt loads as '7'. The string is
// copied before StatementUse resets the statement and ends the view.
std::string SaveStore::LoadText(std::string_view key, std::string_view fallback) const {
    StatementUse use{_select};
    return Find(key) ? std::string(ColumnText(_select, 0)) : std::string(fallback);
}

void SaveStore::BeginBatch() {
    if (_batchDepth++ > 0) {
        return;
    }
    _batch.clear();
    // A store that is not open starts with its batch failed, so that writes in it are skipped and
    // no error is logged for each.
    _batchFailed = _state != State::Open;
    if (_batchFailed) {
        return;
    }
    // Past the busy time-out the save is dropped whole: one transaction or none.
    const int result =
        Run([&] { return sqlite3_get_autocommit(_db) == 0 ? SQLITE_OK : Execute("BEGIN IMMEDIATE"); });
    if (result != SQLITE_OK && _state == State::Open && !_batchFailed) {
        FailBatch("save", result);
    }
}

// With a save inside a SaveBatch the depth falls from 2 to 1 and nothing is committed; the
// SaveBatch's own call takes it to 0 and ends the transaction.
void SaveStore::CommitBatch() {
    PLATFORM_ASSERT(_batchDepth > 0, "CommitBatch without BeginBatch");
    if (--_batchDepth > 0) {
        return;
    }
    if (!_batchFailed && _state == State::Open && sqlite3_get_autocommit(_db) == 0) {
        const int result = Run([&] { return _batchFailed ? SQLITE_OK : Execute("COMMIT"); });
        if (result != SQLITE_OK && _state == State::Open) {
            FailBatch("save", result);
        }
    }
    // A store withdrawn in mid-batch still has its transaction open, which is undone here; after
    // Break `_db` is null.
    if (_db != nullptr && sqlite3_get_autocommit(_db) == 0) {
        Execute("ROLLBACK");
    }
    _batch.clear();
    _batchFailed = false;
}

// Drops the whole batch, not just the write that failed. The depth stays, and `_batchFailed` makes
// later writes skip until the outermost CommitBatch clears it. Needs a live connection, so it is
// called only while the state is Open.
void SaveStore::FailBatch(const std::string& what, int result) {
    Log::Error("save store: cannot " + what + " in " + File::Quoted(_path) + ": " + sqlite3_errstr(result) +
               "; this save is lost, the one before it is kept");
    _batchFailed = true;
    // SQLite rolls back by itself after some errors, a full disk among them; a second ROLLBACK
    // would only fail.
    if (sqlite3_get_autocommit(_db) == 0) {
        Execute("ROLLBACK");
    }
}

std::vector<std::pair<std::string, std::string>> SaveStore::Entries() const {
    SaveStore& self = const_cast<SaveStore&>(*this);
    std::vector<std::pair<std::string, std::string>> entries;
    if (_state != State::Open) {
        return entries;
    }
    StatementUse use{_selectAll};
    const int result = self.Run([&] {
        // A second attempt reads from the start; without this, rows taken before the damage would
        // appear twice.
        entries.clear();
        sqlite3_reset(_selectAll);
        int step = sqlite3_step(_selectAll);
        for (; step == SQLITE_ROW; step = sqlite3_step(_selectAll)) {
            entries.emplace_back(ColumnText(_selectAll, 0), ColumnText(_selectAll, 1));
        }
        return step;
    });
    // Unlike a failed lookup, this leaves the store open, and the rows read so far are still
    // returned.
    if (result != SQLITE_DONE && _state == State::Open) {
        LogFailure("list every key");
    }
    return entries;
}

void SaveStore::LogFailure(const std::string& what) const {
    Log::Error("save store: cannot " + what + " in " + File::Quoted(_path) + ": " + sqlite3_errmsg(_db));
}

} // namespace Platform
