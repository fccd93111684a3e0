// The page on a phone and on a desktop: it loads cleanly, fills the screen, draws the court and the
// HUD, and takes the mouse and the keyboard. Prints the page's budgets: what it downloads and how
// soon the first frame shows.
import { test } from "node:test";
import assert from "node:assert/strict";
import { servePage, openPage, loadGame, snapshot, waitFor, locate, pixels, regionStats,
         Phone, Desktop } from "./support.mjs";

const site = servePage();

test("on a phone the page loads with no console error, fills the screen and draws the court and the HUD", async () => {
  const context = await site.browser.newContext(Phone);
  const page = await openPage(context);
  const loaded = [];
  page.on("requestfinished", async (request) => {
    const sizes = await request.sizes().catch(() => null);
    if (sizes) loaded.push({ url: request.url(), bytes: sizes.responseBodySize + sizes.responseHeadersSize });
  });
  const sentBefore = site.server.bytesSent;
  const firstFrameMs = await loadGame(page, site.url);
  await waitFor(page, (s) => s.shown.includes("levelsBarRoot") && s.shown.includes("currencyCounter"), "the HUD");
  await page.waitForTimeout(1500);

  const state = await snapshot(page);
  assert.equal(state.level, 1);
  assert.equal(state.texts.levelsBarLevelText, "MATCH 1");
  assert.equal(state.texts.currencyText, "0$");

  const layout = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const box = canvas.getBoundingClientRect();
    return {
      css: [box.width, box.height], buffer: [canvas.width, canvas.height],
      scrolls: document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth,
      select: getComputedStyle(document.body).userSelect, touch: getComputedStyle(canvas).touchAction,
      viewport: document.querySelector('meta[name="viewport"]').content,
    };
  });
  assert.deepEqual(layout.css, [390, 844], "the canvas fills the viewport");
  assert.deepEqual(layout.buffer, [780, 1688], "the drawing buffer is the CSS size at the capped 2x, not 3x");
  assert.equal(layout.scrolls, false);
  assert.equal(layout.select, "none");
  assert.equal(layout.touch, "none");
  assert.match(layout.viewport, /user-scalable=no/);

  const image = await pixels(page);
  await page.screenshot({ path: "/tmp/fuse-web-phone.png" });
  // The court fills the middle of the picture: lit, and in many shades (characters, lines, shadows).
  const court = regionStats(image, 0.1, 0.35, 0.9, 0.75);
  assert.ok(court.lit > 0.95, `the court's region is lit (${court.lit})`);
  assert.ok(court.colours > 40, `the court's region has many colours (${court.colours})`);
  // The HUD: the settings button is a white tile; the coin counter shows its gold coin.
  const around = async (name, half) => {
    const at = await locate(page, name);
    return regionStats(image, (at.x - half) / 390, (at.y - half) / 844, (at.x + half) / 390, (at.y + half) / 844);
  };
  const settings = await around("settingsButton", 15);
  assert.ok(settings.bright > 0.3, `the settings button is white (${JSON.stringify(settings)})`);
  const coins = await around("currencyCounter", 40);
  assert.ok(coins.gold > 0.05, `the coin counter shows its coin (${JSON.stringify(coins)})`);
  assert.deepEqual(page.errors, []);

  const pageBytes = loaded.reduce((sum, file) => sum + file.bytes, 0);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null || navigator.serviceWorker.ready, null, { timeout: 30000 });
  await page.waitForTimeout(1000);
  const firstVisitBytes = site.server.bytesSent - sentBefore;
  const mb = (bytes) => (bytes / 1048576).toFixed(2) + " MB";
  console.log(`budget: transfer ${mb(pageBytes)} compressed for the ${loaded.length} files the page loads (target <= 4 MB); ` +
              `${mb(firstVisitBytes)} sent in all on the first visit, the service worker's copy for offline play included`);
  for (const file of loaded) console.log(`budget:   ${new URL(file.url).pathname} ${(file.bytes / 1024).toFixed(0)} KB`);
  console.log(`budget: first game frame ${firstFrameMs.toFixed(0)} ms after navigation (target <= 2000 ms, SwiftShader)`);
  assert.ok(pageBytes < 4 * 1048576, "within the transfer budget");
  await context.close();
});

test("on a desktop browser the mouse drags the joystick and the arrow keys walk", async () => {
  const context = await site.browser.newContext(Desktop);
  const page = await openPage(context);
  await loadGame(page, site.url);
  await waitFor(page, (s) => s.player.state === "Idle" || s.player.state === "Moving", "the player");
  await page.screenshot({ path: "/tmp/fuse-web-desktop.png" });
  const start = (await snapshot(page)).player.position[0];

  // A press where no button is starts the joystick; dragging right walks right on the screen,
  // which is toward -x: the camera looks down the court from the player's end.
  await page.mouse.move(640, 600);
  await page.mouse.down();
  for (let x = 640; x <= 760; x += 10) {
    await page.mouse.move(x, 600);
    await page.waitForTimeout(20);
  }
  const dragged = await waitFor(page, (s) => s.player.position[0] < start - 0.5, "the player walking right by the mouse", 10000);
  await page.mouse.up();

  await page.keyboard.down("ArrowLeft");
  await waitFor(page, (s) => s.player.position[0] > dragged.player.position[0] + 0.5, "the player walking left by the arrow key", 10000);
  await page.keyboard.up("ArrowLeft");
  assert.deepEqual(page.errors, []);
  await context.close();
});
