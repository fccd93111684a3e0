// The page around the game: its settings for the wasm module (the canvas, the command line, where
// the output goes), the page going hidden and back, the start-up status line, and the service worker
// that keeps the files for playing offline. The module's own side is module.js.
"use strict";

(function () {
  const status = document.getElementById("status");
  const canvas = document.getElementById("canvas");

  // The command line: `play`, and the autopilot when the address asks for it (?autopilot=0.8).
  // Only known options pass, each as one argument; the game checks their values.
  function commandLine() {
    const args = ["play"];
    const query = new URLSearchParams(window.location.search);
    if (query.has("autopilot")) {
      args.push("--autopilot", query.get("autopilot"));
    }
    return args;
  }

  function fail(text) {
    status.textContent = text;
    status.className = "failed";
    status.hidden = false;
  }

  // The game's log: "[error] ..." and the one-line refusals ("fuse-rally: ...") are errors.
  function printError(line) {
    if (line.startsWith("fuse-rally: ")) {
      console.error(line);
      fail(line.slice("fuse-rally: ".length));
    } else if (line.startsWith("[error]")) {
      console.error(line);
    } else if (line.startsWith("[warning]")) {
      console.warn(line);
    } else {
      console.info(line);
    }
  }

  window.Module = {
    canvas: canvas,
    arguments: commandLine(),
    print: (line) => console.info(line),
    printErr: printError,
    onFirstFrame: () => {
      window.fuseFirstFrameMs = performance.now();
      status.hidden = true;
    },
    onQuit: () => fail("The game has ended. Reload the page to play again."),
    onAbort: (what) => fail("The game stopped: " + what),
  };

  // Hidden is the phone's app going to the background: the game pauses and saves, and the saves
  // are flushed to IndexedDB at once, since a hidden page may be closed without another word. A
  // page on its way out (a reload, a closed tab) writes them in the same moment.
  function hidden(isHidden, leaving) {
    if (typeof Module._fuse_page_hidden !== "function" || !Module.calledRun) {
      return;
    }
    Module._fuse_page_hidden(isHidden ? 1 : 0);
    if (isHidden) {
      if (leaving) {
        Module.flushSavesNow();
      }
      Module.flushSaves();
    }
  }
  document.addEventListener("visibilitychange", () => hidden(document.visibilityState === "hidden", false));
  window.addEventListener("pagehide", () => hidden(true, true));
  window.addEventListener("pageshow", (event) => {
    if (event.persisted) {
      hidden(false, false);
    }
  });

  // Chrome hands a touch over as not cancelable when it could not wait for the page (a main thread
  // busy with a long frame, a gesture already under way), and logs an error for every request to
  // cancel one. SDL asks that of each touchstart and touchend it takes. Such a touch cannot be
  // cancelled anyway, and touch-action: none already keeps it from scrolling or zooming, so for
  // those the request is dropped before SDL's listener on the canvas sees the event.
  ["touchstart", "touchmove", "touchend", "touchcancel"].forEach((type) => {
    window.addEventListener(type, (event) => {
      if (!event.cancelable) {
        Object.defineProperty(event, "preventDefault", { value: () => {} });
      }
    }, { capture: true, passive: true });
  });

  // The browser's own gestures would fight the joystick: no context menu, no double-tap zoom.
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());
  document.addEventListener("gesturestart", (event) => event.preventDefault());
  document.addEventListener("dblclick", (event) => event.preventDefault());

  if ("serviceWorker" in navigator) {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch((error) => console.warn("no offline play: " + error));
    });
  }
})();
