#pragma once
// The key-value store that keeps the player's progress and settings. The game reaches it only
// through this interface; the desktop store is a SQLite file (SaveStore), and an in-memory
// SaveStore serves as the test double.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

class ISaveStore {
public:
    virtual ~ISaveStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void SaveInt(std::string_view key, int32_t value) = 0;
    virtual void SaveText(std::string_view key, std::string_view value) = 0;
    virtual int32_t LoadInt(std::string_view key, int32_t fallback = 0) const = 0;
    virtual std::string LoadText(std::string_view key, std::string_view fallback = "") const = 0;
    // Writes between these land together or not at all, so a crash keeps the old record whole.
    // Batches nest; only the outermost commits. A store without transactions ignores them.
    virtual void BeginBatch() {}
    virtual void CommitBatch() {}
    // Erases every key; the store stays open and usable.
    virtual void DeleteAll() = 0;
    // Every key with its value as text, sorted by key (bytewise, so by code point).
    virtual std::vector<std::pair<std::string, std::string>> Entries() const = 0;
};

} // namespace Platform
