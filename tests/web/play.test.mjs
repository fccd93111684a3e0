// Playing on a phone. First a whole match with the autopilot switched on from the address, to the
// level-over screen, where "No thanks" pays the reward, and the record survives a reload. Then, at
// the level that match opened (the first is a tutorial without a serve prompt), by touch: a tap on
// the prompt serves and the bomb flies, a drag walks the player, the sound starts with the first
// touch and the haptics reach the Vibration API. The two share one browser profile, in order.
import { test } from "node:test";
import assert from "node:assert/strict";
import { servePage, openPage, loadGame, snapshot, waitFor, locate, tap, tapUntil, touchDrag, savesWritten,
         gestureFreeReader, SmallPhone } from "./support.mjs";

const site = servePage(SmallPhone, (context) => context.addInitScript(watchAudioAndVibration));

// Before the page's scripts: every audio context's state, the loudest sample it sent out in each
// quarter second, and the first frame are told on the console, so that the test need not evaluate
// anything in the page before its first touch (Playwright's evaluations count as a user gesture);
// and every vibration asked for is noted.
function watchAudioAndVibration() {
  const Real = window.AudioContext;
  window.AudioContext = window.webkitAudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      // Whatever is connected to the destination passes through this tap on its way out.
      this.testTap = super.createAnalyser();
      this.testTap.connect(super.destination);
      console.info("test-audio " + this.state);
      this.addEventListener("statechange", () => console.info("test-audio " + this.state));
      const samples = new Float32Array(this.testTap.fftSize);
      setInterval(() => {
        this.testTap.getFloatTimeDomainData(samples);
        const peak = samples.reduce((most, sample) => Math.max(most, Math.abs(sample)), 0);
        console.info("test-audio-peak " + peak);
      }, 250);
    }
    get destination() {
      return this.testTap ?? super.destination;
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
  // Asking to cancel a touch that cannot be cancelled is what Chrome logs an error for.
  window.testUncancelableCancels = 0;
  const preventDefault = TouchEvent.prototype.preventDefault;
  TouchEvent.prototype.preventDefault = function () {
    if (!this.cancelable) ++window.testUncancelableCancels;
    return preventDefault.call(this);
  };
  window.testVibrations = [];
  navigator.vibrate = (pattern) => {
    window.testVibrations.push(pattern);
    return true;
  };
}

// Waits until `test` holds of what the console has told so far.
async function until(page, test, what, timeout = 10000) {
  for (const end = Date.now() + timeout; !test();) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await page.waitForTimeout(100);
  }
}

// Taps the named button with touches that are not cancelable, as Chrome sends them when it could not
// wait for the page, until `done` holds of the snapshot; answers whether it came to hold.
async function untilTapped(page, name, done, tries = 10) {
  for (let i = 0; i < tries; ++i) {
    await page.evaluate(async (where) => {
      const canvas = document.getElementById("canvas");
      const touch = new Touch({ identifier: 9, target: canvas, clientX: where.x, clientY: where.y });
      const send = (type, touches) => canvas.dispatchEvent(new TouchEvent(type, {
        cancelable: false, bubbles: true, touches, targetTouches: touches, changedTouches: [touch] }));
      send("touchstart", [touch]);
      await new Promise((held) => setTimeout(held, 100));
      send("touchend", []);
    }, await locate(page, name));
    const state = await waitFor(page, done, `${name} tapped`, 1000).catch(() => null);
    if (state) return true;
  }
  return false;
}

test("with ?autopilot=1 a whole match plays to the level-over screen, and No thanks pays the reward", async () => {
  const page = await openPage(site.context);
  // Near perfect, so that the match is won and "No thanks" is on offer; 0.8 loses now and then.
  await loadGame(page, site.url + "?autopilot=1");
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
  await loadGame(page, site.url);
  const again = await waitFor(page, (s) => s.level !== null, "the game after the reload");
  assert.equal(again.level, 2);
  assert.equal(again.currency, paid.currency);
  await page.close();
});

test("by touch a tap on the prompt serves, the bomb flies, a drag walks the player; sound and haptics follow", async () => {
  const page = await openPage(site.context);
  const audio = [];
  const peaks = [];
  page.on("console", (message) => {
    const text = message.text();
    if (text.startsWith("test-audio ")) audio.push(text.slice("test-audio ".length));
    if (text.startsWith("test-audio-peak ")) peaks.push(Number(text.slice("test-audio-peak ".length)));
  });
  const shown = page.waitForEvent("console", { predicate: (message) => message.text() === "test-first-frame", timeout: 60000 });
  await page.goto(site.url);
  await shown;
  // A second of the tap's reports.
  await until(page, () => peaks.length >= 4, "the game's audio context (none was made?)");
  assert.ok(audio.length > 0, "the game made its audio context before the first touch");
  assert.ok(audio.every((state) => state === "suspended"), `no sound before the first touch (${audio})`);
  assert.ok(peaks.length > 0 && peaks.every((peak) => peak === 0), `silence before the first touch (peaks ${peaks})`);
  // Up to the first touch the page is read without a user gesture, as a phone's player gives none.
  const reader = await gestureFreeReader(page);
  const resting = await reader.snapshot();
  assert.equal(resting.player.position[0], 0, "without ?autopilot nobody plays for the player");

  assert.equal(resting.level, 2, "the level the match before opened");
  await waitFor(page, (s) => s.shown.includes("firstInteractionButton"), "the serve prompt", 30000, reader.snapshot);
  const prompt = await reader.locate("firstInteractionButton");
  assert.ok(audio.every((state) => state === "suspended"), `still no sound just before the first touch (${audio})`);
  const touchedAt = peaks.length;
  await tap(page, prompt);
  await until(page, () => audio.includes("running"), `the first touch starting the sound (${audio})`);
  const served = await waitFor(page, (s) => s.ball !== null && Math.hypot(...s.ball.velocity) > 1,
                               "the bomb in flight", 10000, reader.snapshot);
  await reader.detach();
  await page.waitForTimeout(300);
  const flying = await snapshot(page);
  assert.ok(flying.ball === null || Math.hypot(flying.ball.position[0] - served.ball.position[0],
                                               flying.ball.position[2] - served.ball.position[2]) > 0.1,
            "the bomb moves");
  // The crowd and the serve are heard: something well above rounding noise reaches the output.
  await until(page, () => peaks.slice(touchedAt).some((peak) => peak > 0.01), "sound coming out after the first touch");
  await page.screenshot({ path: "/tmp/fuse-web-served.png" });

  // Right on the screen is toward -x (the camera looks down the court from the player's end).
  const before = (await snapshot(page)).player.position[0];
  await touchDrag(page, { x: 135, y: 380 }, { x: 215, y: 380 });
  const later = await snapshot(page);
  assert.ok(later.player.position[0] < before - 0.5, `the drag walked the player (${before} to ${later.player.position[0]})`);

  // A tap the browser will not let be cancelled (as Chrome sends one when the page is slow) still
  // reaches the game, here opening the settings panel, and nothing asks to cancel it.
  const opened = await untilTapped(page, "settingsButton", (s) => s.shown.includes("soundButton"));
  assert.ok(opened, `an uncancelable tap opened the settings panel (${JSON.stringify((await snapshot(page)).shown)})`);
  assert.equal(await page.evaluate(() => window.testUncancelableCancels), 0, "no request to cancel an uncancelable touch");

  const pulses = later.haptics.light + later.haptics.medium + later.haptics.heavy + later.haptics.transient;
  const vibrations = await page.evaluate(() => window.testVibrations.length);
  assert.ok(pulses > 0 && vibrations > 0, `haptic pulses (${pulses}) reach navigator.vibrate (${vibrations})`);
  assert.deepEqual(page.errors, []);
  await page.close();
});

