#pragma once
// What can still be read of a damaged save store: every row that a walk of its table reaches, from
// either end, and each row again under the name the key index gives it when that differs (a damaged
// byte in a key leaves the index's copy whole, or the other way round). Values keep their types.

#include <cstddef>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_value;

namespace Platform {

class SaveSalvage {
public:
    // Reads what it can of the store open on `damaged`; a read that fails ends that walk only.
    explicit SaveSalvage(sqlite3* damaged);
    ~SaveSalvage();
    SaveSalvage(const SaveSalvage&) = delete;
    SaveSalvage& operator=(const SaveSalvage&) = delete;

    std::size_t Count() const { return _entries.size(); }
    // Inserts every entry into the table of `fresh`, a key already there winning; within the caller's
    // transaction. False, with the reason, when a write fails.
    bool WriteInto(sqlite3* fresh, std::string* reason) const;

private:
    struct Entry {
        std::string key;
        sqlite3_value* value; // owned
    };
    std::vector<Entry> _entries;
};

} // namespace Platform
