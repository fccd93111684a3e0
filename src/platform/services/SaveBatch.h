#pragma once
// Holds a store's batch open for a scope, so that every way out of the scope commits it.

#include "platform/services/ISaveStore.h"

namespace Platform {

class SaveBatch {
public:
    explicit SaveBatch(ISaveStore& store) : _store(store) { _store.BeginBatch(); }
    ~SaveBatch() { _store.CommitBatch(); }
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

private:
    ISaveStore& _store;
};

} // namespace Platform
