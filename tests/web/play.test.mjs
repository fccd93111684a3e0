// Playing on a phone. First a whole match with the autopilot switched on from the address, to the
// level-over screen, where "No thanks" pays the reward, and the record survives a reload. Then, at
// the level that match opened (the first is a tutorial without a serve prompt), by touch: a tap on
// the prompt serves and the bomb flies, a drag walks the player, the sound starts with the first
// touch and the haptics reach the Vibration API. The two share one browser profile, in order.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startServer, stopServer, launch, openPage, loadGame, snapshot, waitFor, locate, tap, tapUntil, touchDrag, savesWritten,
         SmallPhone } from "./support.mjs";

let server, url, browser, context;
before(async () => {
  ({ server, url } = await startServer());
  browser = await launch();
  context = await browser.newContext(SmallPhone);
  await context.addInitScript(watchAudioAndVibration);
});
after(async () => {
  await context?.close();
  await browser?.close();
  if (server) await stopServer(server);
});

// Before the page's scripts: every audio context's state and the first frame are told on the
// console (the test reads no state from the page before its first touch: Playwright's own
// evaluations count as a user gesture), and every vibration asked for is noted.
function watchAudioAndVibration() {
  window.testAudio = [];
  const Real = window.AudioContext;
  window.AudioContext = window.webkitAudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      window.testAudio.push(this);
      console.info("test-audio " + this.state);
      this.addEventListener("statechange", () => console.info("test-audio " + this.state));
    }
  };
  let firstFrame;
  Object.defineProperty(window, "fuseFirstFrameMs", {
    configurable: true,
    get: () => firstFrame,
    set: (value) => {
      firstFrame = value;
      console.info("test-first-frame");
    },
  });
  window.testVibrations = [];
  navigator.vibrate = (pattern) => {
    window.testVibrations.push(pattern);
    return true;
  };
}

test("with ?autopilot=1 a whole match plays to the level-over screen, and No thanks pays the reward", async () => {
  const page = await openPage(context);
  // Near perfect, so that the match is won and "No thanks" is on offer; 0.8 loses now and then.
  await loadGame(page, url + "?autopilot=1");
  // Even the best autopilot loses a match now and then: "Retry" plays it again.
  let shown = null;
  for (let match = 1; match <= 3 && !shown; ++match) {
    const over = await waitFor(page, (s) => s.gameState === "OverUI", `the level-over screen of match ${match}`, 300000);
    assert.equal(over.level, 1);
    const offered = await waitFor(page, (s) => s.shown.includes("levelOverNormalButton"), "the screen's button", 30000);
    if (offered.texts.levelOverNormalCaption === "No thanks") {
      shown = offered;
    } else {
      await tapUntil(page, "levelOverNormalButton", (s) => s.gameState === "Playing", "the match again");
    }
  }
  assert.ok(shown, "one of three matches won");
  await page.screenshot({ path: "/tmp/fuse-web-level-over.png" });
  const reward = Number(shown.texts.levelOverAmount.replace(/[^0-9]/g, ""));
  assert.ok(reward > 0, `a reward is on offer (${shown.texts.levelOverAmount})`);
  assert.equal(shown.texts.levelOverNormalCaption, "No thanks");
  const paid = await tapUntil(page, "levelOverNormalButton", (s) => s.level === 2 && s.currency === shown.currency + reward,
                              "the reward paid and the next level set up");
  assert.equal(paid.gameState, "Playing");
  assert.deepEqual(page.errors, []);

  // The record is kept: a reload continues at level 2 with the coins.
  await savesWritten(page);
  await loadGame(page, url);
  const again = await waitFor(page, (s) => s.level !== null, "the game after the reload");
  assert.equal(again.level, 2);
  assert.equal(again.currency, paid.currency);
  await page.close();
});

test("by touch a tap on the prompt serves, the bomb flies, a drag walks the player; sound and haptics follow", async () => {
  const page = await openPage(context);
  const audio = [];
  page.on("console", (message) => {
    if (message.text().startsWith("test-audio ")) audio.push(message.text().slice(11));
  });
  const shown = page.waitForEvent("console", { predicate: (message) => message.text() === "test-first-frame", timeout: 60000 });
  await page.goto(url);
  await shown;
  await page.waitForTimeout(1000);
  assert.ok(audio.length > 0 && audio.every((state) => state === "suspended"), `no sound before the first touch (${audio})`);
  const resting = await snapshot(page);
  assert.equal(resting.player.position[0], 0, "without ?autopilot nobody plays for the player");

  assert.equal(resting.level, 2, "the level the match before opened");
  await waitFor(page, (s) => s.shown.includes("firstInteractionButton"), "the serve prompt", 30000);
  await tap(page, await locate(page, "firstInteractionButton"));
  const served = await waitFor(page, (s) => s.ball !== null && Math.hypot(...s.ball.velocity) > 1,
                               "the bomb in flight", 10000);
  await page.waitForTimeout(300);
  const flying = await snapshot(page);
  assert.ok(flying.ball === null || Math.hypot(flying.ball.position[0] - served.ball.position[0],
                                               flying.ball.position[2] - served.ball.position[2]) > 0.1,
            "the bomb moves");
  assert.ok(audio.includes("running"), `the first touch started the sound (${audio})`);
  await page.screenshot({ path: "/tmp/fuse-web-served.png" });

  // Right on the screen is toward -x (the camera looks down the court from the player's end).
  const before = (await snapshot(page)).player.position[0];
  await touchDrag(page, { x: 135, y: 380 }, { x: 215, y: 380 });
  const later = await snapshot(page);
  assert.ok(later.player.position[0] < before - 0.5, `the drag walked the player (${before} to ${later.player.position[0]})`);

  const pulses = later.haptics.light + later.haptics.medium + later.haptics.heavy + later.haptics.transient;
  const vibrations = await page.evaluate(() => window.testVibrations.length);
  assert.ok(pulses > 0 && vibrations > 0, `haptic pulses (${pulses}) reach navigator.vibrate (${vibrations})`);
  assert.deepEqual(page.errors, []);
  await page.close();
});

