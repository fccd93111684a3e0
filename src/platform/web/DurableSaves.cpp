/*
 * Copies SQLite's default VFS and replaces only its delete, which forwards to the original and
 * then asks for a flush.
 */
#include "platform/web/DurableSaves.h"

#include <emscripten.h>
#include <sqlite3.h>

namespace Platform {

namespace {

sqlite3_vfs* Base = nullptr;
sqlite3_vfs Durable{};

EM_JS(void, AskPageToFlush, (), {
    if (Module.flushSaves) {
        setTimeout(Module.flushSaves, 0);
    }
});

int DeleteThenFlush(sqlite3_vfs*, const char* name, int syncDirectory) {
    int result = Base->xDelete(Base, name, syncDirectory);
    AskPageToFlush();
    return result;
}

// Runs before main: the first store opens through the wrapper.
[[maybe_unused]] const bool Installed = DurableSaves::Install();

} // namespace

bool DurableSaves::Install() {
    // A second pass would find Durable as the default and make it its own base, and
    // DeleteThenFlush would then call itself forever.
    if (Base != nullptr) {
        return true;
    }
    Base = sqlite3_vfs_find(nullptr);
    if (Base == nullptr) {
        return false;
    }
    Durable = *Base;
    Durable.zName = "durable";
    Durable.pAppData = Base->pAppData;
    Durable.xDelete = DeleteThenFlush;
    return sqlite3_vfs_register(&Durable, 1) == SQLITE_OK;
}

} // namespace Platform
