#pragma once
// A save store in memory that journals the keys written to it, in order.

#include "platform/services/ISaveStore.h"
#include "platform/services/SaveStore.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Support {

// The store under test, with a journal of every key written, in order.
class JournalStore final : public Platform::ISaveStore {
public:
    JournalStore() : _store(Platform::SaveStore::OpenInMemory()) {}

    bool HasKey(std::string_view key) const override { return _store->HasKey(key); }
    void SaveInt(std::string_view key, int32_t value) override {
        writes.emplace_back(key);
        _store->SaveInt(key, value);
    }
    void SaveText(std::string_view key, std::string_view value) override {
        writes.emplace_back(key);
        _store->SaveText(key, value);
    }
    int32_t LoadInt(std::string_view key, int32_t fallback = 0) const override {
        return _store->LoadInt(key, fallback);
    }
    std::string LoadText(std::string_view key, std::string_view fallback = "") const override {
        return _store->LoadText(key, fallback);
    }
    void DeleteAll() override {
        writes.emplace_back("<erase>");
        _store->DeleteAll();
    }
    std::vector<std::pair<std::string, std::string>> Entries() const override { return _store->Entries(); }

    std::vector<std::string> writes;

private:
    std::unique_ptr<Platform::SaveStore> _store;
};

} // namespace Support
