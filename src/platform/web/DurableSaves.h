#pragma once
// The browser's files live in memory; the page mounts IndexedDB (IDBFS) on the save folder and
// copies it back and forth. This makes every committed save reach IndexedDB: SQLite's default file
// system is wrapped so that the end of each write transaction (the rollback journal's deletion,
// after the database file is complete) asks the page to flush, once the current call into the game
// has returned. Installed before main, so the store opens through it.

namespace Platform {

class DurableSaves {
public:
    // Makes the wrapped file system SQLite's default; false when SQLite has none to wrap.
    static bool Install();
};

} // namespace Platform
