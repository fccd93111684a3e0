// What the browser tests share: the page's server, Debian's Chromium through playwright-core, the
// phone and desktop set-ups, and reading the game through the page's test hooks
// (Module.snapshot(), the `script` tool's snapshot, and Module.locate(name)).
import { before, after } from "node:test";
import { chromium } from "playwright-core";
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { existsSync } from "node:fs";
import { inflateSync } from "node:zlib";
import { serve } from "../../scripts/serve-web.mjs";

const here = dirname(fileURLToPath(import.meta.url));
export const PageDir = resolve(here, "../../build/web");
export const Chromium = "/usr/bin/chromium";

// A phone held upright (CSS pixels; the game caps the drawing buffer at 2x), and a desktop window.
export const Phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const Desktop = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 };
// Small and 1x: whole matches under a software renderer go faster.
export const SmallPhone = { viewport: { width: 270, height: 480 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

// The page's server on a free port; server.bytesSent counts what it has sent.
export async function startServer() {
  if (!existsSync(resolve(PageDir, "index.html"))) {
    throw new Error(`no page in ${PageDir}: build it with make web-build`);
  }
  const server = await serve(PageDir, 0);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

export function stopServer(server) {
  return new Promise((done) => {
    server.closeAllConnections();
    server.close(() => done());
  });
}

// The page's server and a browser for one test file, started before its tests and closed after
// them; with `contextOptions` one browser context too, for tests that share a profile in order,
// handed to `prepare` before any test runs.
export function servePage(contextOptions = null, prepare = async () => {}) {
  const site = { server: null, url: null, browser: null, context: null };
  before(async () => {
    ({ server: site.server, url: site.url } = await startServer());
    site.browser = await launch();
    if (contextOptions) {
      site.context = await site.browser.newContext(contextOptions);
      await prepare(site.context);
    }
  });
  after(async () => {
    await site.context?.close();
    await site.browser?.close();
    if (site.server?.listening) {
      await stopServer(site.server);
    }
  });
  return site;
}

export async function launch() {
  return chromium.launch({
    executablePath: Chromium,
    headless: true,
    // Chromium's sandbox cannot start as root; anyone else keeps it.
    chromiumSandbox: typeof process.getuid === "function" && process.getuid() !== 0,
    args: [
      "--enable-unsafe-swiftshader",
      "--use-angle=swiftshader",
      "--ignore-gpu-blocklist",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      // As a phone's browser does: no sound before the first touch. Headless Chromium allows it.
      "--autoplay-policy=document-user-activation-required",
    ],
  });
}

// A page that records its console errors and uncaught exceptions.
export async function openPage(context) {
  const page = await context.newPage();
  page.errors = [];
  page.on("console", (message) => {
    if (message.type() === "error") {
      page.errors.push(message.text());
    }
  });
  page.on("pageerror", (error) => page.errors.push(String(error)));
  return page;
}

// Loads the game and waits for its first frame; answers the milliseconds from navigation to it.
export async function loadGame(page, url, timeout = 60000) {
  await page.goto(url);
  await page.waitForFunction(() => typeof window.fuseFirstFrameMs === "number" || document.getElementById("status").className === "failed", null, { timeout });
  const failed = await page.evaluate(() => document.getElementById("status").className === "failed" ? document.getElementById("status").textContent : null);
  if (failed !== null) {
    throw new Error(`the page says: ${failed}`);
  }
  return page.evaluate(() => window.fuseFirstFrameMs);
}

// Waits until the page has written its saves to IndexedDB.
export async function savesWritten(page) {
  await page.waitForTimeout(50); // the flush starts once the game's call returns
  await page.waitForFunction(() => !Module.savesFlushing(), null, { timeout: 10000 });
}

export function snapshot(page) {
  return page.evaluate(() => Module.snapshot());
}

// Polls the snapshot (or what `read` answers) until `test` holds; fails with `what` and the last
// snapshot on time-out.
export async function waitFor(page, test, what, timeout = 60000, read = () => snapshot(page)) {
  const until = Date.now() + timeout;
  let last = null;
  while (Date.now() < until) {
    last = await read();
    if (last && test(last)) {
      return last;
    }
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last snapshot: ${JSON.stringify(last)}`);
}

export async function locate(page, name) {
  const where = await page.evaluate((n) => Module.locate(n), name);
  if (where === null) {
    throw new Error(`no '${name}' on the game's canvas`);
  }
  return where;
}

// The snapshot and locate for a page that must not be handed a user gesture: Playwright's own
// evaluations count as one (and so would let the page start its sound), the DevTools protocol's
// need not.
export async function gestureFreeReader(page) {
  const cdp = await page.context().newCDPSession(page);
  const evaluate = async (expression) => {
    const { result, exceptionDetails } = await cdp.send("Runtime.evaluate", { expression, returnByValue: true, userGesture: false });
    if (exceptionDetails) {
      throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    }
    return result.value;
  };
  return {
    snapshot: () => evaluate("Module.snapshot()"),
    locate: async (name) => {
      const where = await evaluate(`Module.locate(${JSON.stringify(name)})`);
      if (where === null) {
        throw new Error(`no '${name}' on the game's canvas`);
      }
      return where;
    },
    detach: () => cdp.detach(),
  };
}

// Touches through the DevTools protocol: they reach the page as real touch events.
export async function touchDrag(page, from, to, steps = 12, holdMs = 600) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from) });
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point({ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }) });
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(holdMs);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

export async function tap(page, where) {
  await page.touchscreen.tap(where.x, where.y);
}

// Taps the named button until `done` holds of the snapshot: a button that slides and fades in
// takes taps only once it is there.
export async function tapUntil(page, name, done, what, tries = 20) {
  for (let i = 0; i < tries; ++i) {
    await tap(page, await locate(page, name));
    const until = Date.now() + 1000;
    while (Date.now() < until) {
      const state = await snapshot(page);
      if (done(state)) {
        return state;
      }
      await page.waitForTimeout(100);
    }
  }
  throw new Error(`tapping ${name} did not bring ${what}; last snapshot: ${JSON.stringify(await snapshot(page))}`);
}

// The page's picture as RGBA pixels, from a PNG screenshot (8-bit RGB or RGBA, not interlaced).
export async function pixels(page) {
  const png = await page.screenshot();
  return decodePng(png);
}

export function decodePng(buffer) {
  let at = 8;
  let width = 0, height = 0, colourType = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString("latin1", at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) {
        throw new Error("only 8-bit, non-interlaced PNGs");
      }
      colourType = body[9];
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const channels = colourType === 6 ? 4 : colourType === 2 ? 3 : 0;
  if (!channels) {
    throw new Error(`PNG colour type ${colourType} is not RGB or RGBA`);
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? line[i - channels] : 0;
      const up = previous[i];
      const upLeft = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x) {
      out[(y * width + x) * 4] = line[x * channels];
      out[(y * width + x) * 4 + 1] = line[x * channels + 1];
      out[(y * width + x) * 4 + 2] = line[x * channels + 2];
      out[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, data: out };
}

// Shares of a region's pixels by kind: lit (not near black), bright (near white), gold (the coin's
// yellow), and the number of distinct colours.
export function regionStats(image, left, top, right, bottom) {
  let lit = 0, bright = 0, gold = 0, count = 0;
  const colours = new Set();
  for (let y = Math.floor(top * image.height); y < Math.floor(bottom * image.height); ++y) {
    for (let x = Math.floor(left * image.width); x < Math.floor(right * image.width); ++x) {
      const i = (y * image.width + x) * 4;
      const r = image.data[i], g = image.data[i + 1], b = image.data[i + 2];
      ++count;
      if (r + g + b > 60) ++lit;
      if (r > 225 && g > 225 && b > 225) ++bright;
      if (r > 200 && g > 150 && b < 110) ++gold;
      colours.add((r >> 4) * 256 + (g >> 4) * 16 + (b >> 4));
    }
  }
  return { lit: lit / count, bright: bright / count, gold: gold / count, colours: colours.size };
}
