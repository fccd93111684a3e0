// The record lasts: it lives in IndexedDB. The page going hidden (the phone's app going to the
// background) pauses the game and saves, as the desktop's pause does; a reload continues from it;
// a damaged store is moved aside and the game starts afresh, as on the desktop.
import { test } from "node:test";
import assert from "node:assert/strict";
import { servePage, openPage, loadGame, snapshot, waitFor, tapUntil, savesWritten,
         Phone } from "./support.mjs";

const site = servePage();

// Sound off through the settings panel: a change the game keeps in memory until it next saves.
async function turnSoundOff(page) {
  await waitFor(page, (s) => s.shown.includes("settingsButton"), "the settings button");
  await tapUntil(page, "settingsButton", (s) => s.shown.includes("soundButton"), "the settings panel");
  return tapUntil(page, "soundButton", (s) => s.settings.sound === false, "sound off");
}

// The page's own visibilitychange handler, told that the page is hidden (or shown again).
function setHidden(page, hidden) {
  return page.evaluate((isHidden) => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (isHidden ? "hidden" : "visible") });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => isHidden });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

// Gone without another word: the renderer is killed, and no unload handler runs.
async function crash(page) {
  const cdp = await page.context().newCDPSession(page);
  const crashed = new Promise((done) => page.once("crash", done));
  cdp.send("Page.crash").catch(() => {});
  await Promise.race([crashed, page.waitForTimeout(5000)]);
  await page.close();
}

function readIndexedDb(page) {
  return page.evaluate(() => new Promise((done, fail) => {
    const open = indexedDB.open("/saves");
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const request = open.result.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA").getAllKeys();
      request.onsuccess = () => done(request.result);
    };
  }));
}

test("the page going hidden pauses the game and saves; a reload continues the record", async () => {
  const context = await site.browser.newContext(Phone);
  const page = await openPage(context);
  await loadGame(page, site.url);
  await turnSoundOff(page);

  await setHidden(page, true);
  const paused = await snapshot(page);
  await page.waitForTimeout(500);
  assert.equal((await snapshot(page)).time, paused.time, "nothing steps while the page is hidden");
  await savesWritten(page);
  await crash(page);

  const again = await openPage(context);
  await loadGame(again, site.url);
  const state = await waitFor(again, (s) => s.settings !== null, "the game");
  assert.equal(state.settings.sound, false, "the hidden page saved sound off");
  assert.deepEqual(again.errors, []);

  await setHidden(again, false);
  await context.close();
});

test("a reload saves on the way out", async () => {
  const context = await site.browser.newContext(Phone);
  const page = await openPage(context);
  await loadGame(page, site.url);
  await turnSoundOff(page);
  await page.reload();
  await loadGame(page, site.url);
  const state = await waitFor(page, (s) => s.settings !== null, "the game");
  assert.equal(state.settings.sound, false, "the page saved sound off as it went");
  await context.close();
});

test("a damaged store is moved aside and the game starts afresh", async () => {
  const context = await site.browser.newContext(Phone);
  const page = await openPage(context);
  await loadGame(page, site.url);
  await turnSoundOff(page);
  await setHidden(page, true);
  await savesWritten(page);
  // Garbage where the store was, written straight into IndexedDB.
  await page.evaluate(() => new Promise((done, fail) => {
    const open = indexedDB.open("/saves");
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const transaction = open.result.transaction("FILE_DATA", "readwrite");
      transaction.objectStore("FILE_DATA").put({ timestamp: new Date(), mode: 33188, contents: new TextEncoder().encode("not a store at all") },
                                               "/saves/fuse-rally/save.db");
      transaction.oncomplete = () => done();
      transaction.onerror = () => fail(transaction.error);
    };
  }));
  await crash(page);

  const again = await openPage(context);
  const warnings = [];
  again.on("console", (message) => {
    if (message.type() === "warning") warnings.push(message.text());
  });
  await loadGame(again, site.url);
  const state = await waitFor(again, (s) => s.settings !== null, "the game");
  assert.equal(state.level, 1);
  assert.equal(state.settings.sound, true, "a fresh record");
  assert.ok(warnings.some((line) => /damaged/.test(line)), `one warning tells of it (${warnings})`);
  await savesWritten(again);
  const keys = await readIndexedDb(again);
  assert.ok(keys.some((key) => key.startsWith("/saves/fuse-rally/save.db.damaged-")), `kept aside (${keys})`);
  assert.deepEqual(again.errors, []);
  await context.close();
});
