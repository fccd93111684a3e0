// Installable and offline: the manifest names the game, its icons, portrait and standalone; after
// one visit the service worker has every file, and with the server gone the page still starts.
import { test } from "node:test";
import assert from "node:assert/strict";
import { servePage, stopServer, openPage, loadGame, snapshot, waitFor, Phone } from "./support.mjs";

const site = servePage();

test("the manifest makes the page installable: name, icons, portrait, standalone", async () => {
  const response = await fetch(site.url + "manifest.webmanifest");
  assert.equal(response.headers.get("content-type"), "application/manifest+json");
  const manifest = await response.json();
  assert.equal(manifest.name, "Fuse Rally");
  assert.equal(manifest.display, "standalone");
  assert.equal(manifest.orientation, "portrait");
  for (const size of ["192x192", "512x512"]) {
    const icon = manifest.icons.find((candidate) => candidate.sizes === size);
    assert.ok(icon, `a ${size} icon`);
    const png = Buffer.from(await (await fetch(site.url + icon.src)).arrayBuffer());
    const [width, height] = [png.readUInt32BE(16), png.readUInt32BE(20)];
    assert.equal(`${width}x${height}`, size, `${icon.src} is the size it says`);
  }
});

test("after one visit the game starts with the network gone", async () => {
  const context = await site.browser.newContext(Phone);
  const page = await openPage(context);
  await loadGame(page, site.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 }).catch(async () => {
    await page.reload(); // the first visit's page is not yet the worker's; the next one is
  });
  await waitFor(page, (s) => s.level === 1, "the game");

  await stopServer(site.server);
  const failed = await fetch(site.url).then(() => false, () => true);
  assert.ok(failed, "the server is gone");
  await context.setOffline(true);
  await loadGame(page, site.url + "?autopilot=0.5");
  const state = await waitFor(page, (s) => s.level === 1 && s.time > 1, "the game, offline");
  assert.equal(state.gameState, "Playing");
  const controlled = await page.evaluate(() => navigator.serviceWorker.controller !== null);
  assert.ok(controlled, "the service worker answered");
  assert.deepEqual(page.errors, []);
  await context.close();
});
