/*
 * Gathers the rows that still read from a damaged SQLite table and writes them into another
 * database. The constructor walks the table and then its key index, each from both ends, and joins
 * the two by rowid. What it keeps are duplicates of SQLite's values, owned until the destructor
 * frees them, so the damaged connection may be closed before WriteInto fills the new one.
 */
#include "platform/services/SaveSalvage.h"

#include <cstdint>
#include <map>
#include <set>
#include <sqlite3.h>
#include <utility>

namespace Platform {

namespace {

struct Row {
    std::string key;
    sqlite3_value* value = nullptr; // owned
};

// Steps `sql` and hands each row to `take` until the statement ends, fails or `take` says stop.
template <class Take>
void Walk(sqlite3* db, const char* sql, Take take) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW && take(statement)) {
        }
    }
    // A failed prepare leaves the statement null, which finalize accepts.
    sqlite3_finalize(statement);
}

std::string TextOf(sqlite3_stmt* statement, int column) {
    const unsigned char* chars = sqlite3_column_text(statement, column);
    // The length is asked for after the text, because fetching the text may convert the value and
    // change its byte count.
    const int length = sqlite3_column_bytes(statement, column);
    return chars != nullptr
               ? std::string(reinterpret_cast<const char*>(chars), static_cast<std::size_t>(length))
               : std::string();
}

} // namespace

SaveSalvage::SaveSalvage(sqlite3* damaged) {
    std::map<int64_t, Row> rows;
    // A damaged page ends a walk; the walk from the other end reaches the rows beyond it.
    auto takeRow = [&](sqlite3_stmt* statement) {
        const int64_t rowid = sqlite3_column_int64(statement, 0);
        // In a sound table the second walk stops at its first row. With rows 1 to 9 and damage at
        // 5, the first walk yields 1 to 4 and the second 9 to 6.
        if (rows.count(rowid) != 0) {
            return false; // the walks have met
        }
        if (sqlite3_column_type(statement, 1) == SQLITE_TEXT &&
            sqlite3_column_type(statement, 2) != SQLITE_NULL) {
            // The column's value lasts only until the next step, hence the duplicate.
            rows[rowid] = {TextOf(statement, 1), sqlite3_value_dup(sqlite3_column_value(statement, 2))};
        }
        return true;
    };
    Walk(damaged, "SELECT rowid, key, value FROM entries NOT INDEXED ORDER BY rowid", takeRow);
    Walk(damaged, "SELECT rowid, key, value FROM entries NOT INDEXED ORDER BY rowid DESC", takeRow);

    std::map<int64_t, std::string> indexed;
    auto takeIndexed = [&](sqlite3_stmt* statement) {
        const int64_t rowid = sqlite3_column_int64(statement, 1);
        if (sqlite3_column_type(statement, 0) == SQLITE_TEXT) {
            indexed.emplace(rowid, TextOf(statement, 0));
        }
        return true;
    };
    Walk(damaged, "SELECT key, rowid FROM entries INDEXED BY sqlite_autoindex_entries_1 ORDER BY key",
         takeIndexed);
    Walk(damaged, "SELECT key, rowid FROM entries INDEXED BY sqlite_autoindex_entries_1 ORDER BY key DESC",
         takeIndexed);

    // When two rows read with the same key, the lower rowid wins.
    std::set<std::string> keys;
    for (auto& [rowid, row] : rows) {
        if (keys.insert(row.key).second) {
            _entries.push_back({row.key, sqlite3_value_dup(row.value)});
        }
    }
    // If row 7 reads as 'scpre' but the index calls it 'score', both names are kept with the one
    // value.
    for (const auto& [rowid, key] : indexed) {
        auto row = rows.find(rowid);
        if (row != rows.end() && keys.insert(key).second) {
            _entries.push_back({key, sqlite3_value_dup(row->second.value)});
        }
    }
    for (auto& [rowid, row] : rows) {
        sqlite3_value_free(row.value);
    }
}

SaveSalvage::~SaveSalvage() {
    for (Entry& entry : _entries) {
        sqlite3_value_free(entry.value);
    }
}

bool SaveSalvage::WriteInto(sqlite3* fresh, std::string* reason) const {
    sqlite3_stmt* insert = nullptr;
    int result = sqlite3_prepare_v2(fresh, "INSERT OR IGNORE INTO entries(key, value) VALUES(?1, ?2)", -1,
                                    &insert, nullptr);
    for (const Entry& entry : _entries) {
        if (result != SQLITE_OK) {
            break;
        }
        // A statement that has been stepped must be reset before it takes new bindings.
        sqlite3_reset(insert);
        result =
            sqlite3_bind_text64(insert, 1, entry.key.data(), entry.key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (result == SQLITE_OK) {
            result = sqlite3_bind_value(insert, 2, entry.value);
        }
        if (result == SQLITE_OK) {
            result = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(fresh);
        }
    }
    if (result != SQLITE_OK) {
        *reason = sqlite3_errmsg(fresh);
    }
    sqlite3_finalize(insert);
    return result == SQLITE_OK;
}

} // namespace Platform
