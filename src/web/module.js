// Joined to the front of fuse-rally.js (--pre-js), inside the module: the save folder on IndexedDB
// before main runs, the flush the game's saves ask for, and the page's read-only test hook.

// XDG_DATA_HOME is where the game keeps its store (XDG_DATA_HOME/fuse-rally/save.db), as on the
// desktop; here it is IndexedDB, loaded into memory before main opens the store.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.XDG_DATA_HOME = "/saves";
  FS.mkdir("/saves");
  FS.mount(IDBFS, {}, "/saves");
  addRunDependency("saves");
  FS.syncfs(true, function (error) {
    if (error) {
      // As on the desktop an unreadable store is no reason not to play: the game starts afresh.
      console.warn("[warning] the saved record could not be read from IndexedDB: " + error);
    }
    removeRunDependency("saves");
  });
});

// One flush at a time; a request while one runs makes one more after it. Module.savesFlushing
// tells whether one is under way (the tests wait for it before they reload).
(function () {
  var running = false;
  var again = false;
  Module.savesFlushing = function () {
    return running || again;
  };
  Module.flushSaves = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) {
        console.warn("[warning] the record could not be written to IndexedDB: " + error);
      }
      if (again) {
        again = false;
        Module.flushSaves();
      }
    });
  };
})();

// The same at once, for a page on its way out (pagehide: a reload, a closed tab): IDBFS's flush
// first reads IndexedDB and writes in a later task, which a page being unloaded may never reach, so
// this puts every file of the save folder in one transaction opened here and now. What it leaves
// (an entry for a file since deleted) the next full flush tidies.
Module.flushSavesNow = function () {
  var db = IDBFS.dbs["/saves"];
  var mount = FS.lookupPath("/saves").node.mount;
  if (!db) {
    Module.flushSaves();
    return;
  }
  try {
    var transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
    var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    IDBFS.getLocalSet(mount, function (error, local) {
      if (error) {
        throw error;
      }
      Object.keys(local.entries).forEach(function (path) {
        IDBFS.loadLocalEntry(path, function (error, entry) {
          if (!error) {
            store.put(entry, path);
          }
        });
      });
    });
    // Now, not when this task ends: there may be no later task.
    if (transaction.commit) {
      transaction.commit();
    }
  } catch (error) {
    console.warn("[warning] the record could not be written to IndexedDB: " + error);
  }
};

// The game's state as the `script` tool's snapshot, parsed; null before the game has started.
Module.snapshot = function () {
  if (!Module.calledRun) {
    return null;
  }
  return JSON.parse(UTF8ToString(Module._fuse_snapshot()));
};

// Where a finger would tap the named UI object, in CSS pixels of the page; null when it is not on
// the game's canvas.
Module.locate = function (name) {
  if (!Module.calledRun) {
    return null;
  }
  var top = stackSave();
  var where;
  try {
    where = JSON.parse(UTF8ToString(Module._fuse_locate(allocateUTF8OnStack(String(name)))));
  } finally {
    stackRestore(top);
  }
  if (where === null) {
    return null;
  }
  var canvas = Module.canvas;
  var box = canvas.getBoundingClientRect();
  return { x: box.left + where.x * box.width / canvas.width, y: box.top + where.y * box.height / canvas.height };
};

// Browsers start a page's sound only inside a user gesture, and OpenAL's own resume listens for the
// first touchstart alone, which is no gesture to Chrome (the tap's touchend is): it would spend
// itself there and leave the sound off for good. So every gesture resumes whatever is still
// suspended, unless the game paused the device itself (the page hidden).
(function () {
  function resumeSound() {
    if (typeof AL === "undefined" || AL.paused) {
      return;
    }
    for (var id in AL.contexts) {
      var audio = AL.contexts[id].audioCtx;
      if (audio.state === "suspended") {
        audio.resume();
      }
    }
  }
  ["touchend", "pointerup", "mousedown", "keydown"].forEach(function (type) {
    window.addEventListener(type, resumeSound, { capture: true, passive: true });
  });
})();
