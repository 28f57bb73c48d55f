// Plays the browser build by touch in headless Chromium, as a player on a phone would:
//   node web/test/browser-test.mjs SITE_DIR NODE_MODULES_DIR
// Serves SITE_DIR on 127.0.0.1 and loads the page in a fresh browser profile: the page itself
// (title, icon, full-screen canvas, no scrolling, the prompt to turn an upright phone), then a
// run by touch: the start tap (which also starts the sound), a bounce, a second finger while one
// is held, pause and resume, a run to game over; a reload keeps the best distance and the saved
// files, and a save the browser's storage refuses is reported and leaves the stored profile as
// it was; a second tab says the game is open in another tab and takes it over. Then a desktop
// browser (density, mouse, keyboard) and browsers without WebGL or
// WebAssembly. Prints a line per check, the frame rate, and "N passed, N failed".
import { spawn } from 'node:child_process';
import { accessSync, constants, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const site = resolve(process.argv[2] ?? 'build/web/site');
const nodeModules = resolve(process.argv[3] ?? 'build/web-node/node_modules');
const { chromium } = createRequire(join(nodeModules, 'noop.js'))('playwright-core');
const shots = resolve(site, '..', 'browser-test');
mkdirSync(shots, { recursive: true });

let passed = 0;
let failed = 0;
function check(ok, what, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- the server and the browser ----

function serve() {
  const script = fileURLToPath(new URL('../serve.mjs', import.meta.url));
  const server = spawn(process.execPath, [script, site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolveUrl, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(out);
      if (m) resolveUrl({ server, url: m[0] });
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

// Debian's Chromium, as found on PATH.
function chromiumPath() {
  for (const dir of (process.env.PATH ?? '').split(':')) {
    const file = join(dir || '.', 'chromium');
    try {
      accessSync(file, constants.X_OK);
      return file;
    } catch {
      // not in this folder
    }
  }
  throw new Error('no chromium on PATH (bash scripts/deps.sh web installs it)');
}

function chromiumArgs() {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has none
  return args;
}

// ---- what the page shows ----

async function waitFor(page, what, fn, arg, timeout = 30000) {
  try {
    await page.waitForFunction(fn, arg, { timeout, polling: 50 });
    return true;
  } catch {
    const shot = join(shots, `failed-${failed + 1}.png`);
    await page.screenshot({ path: shot }).catch(() => {});
    return check(false, what, `not within ${timeout / 1000} s; the page then: ${shot}`);
  }
}

async function buttons(page) {
  return page.evaluate(() => window.kagehop.buttons());
}

// Waits for a button the game shows to stand still (panels slide in) and taps its middle (or
// clicks it with the mouse); false when it does not come.
async function tapButton(page, name, timeout = 15000, mouse = false) {
  const end = Date.now() + timeout;
  let seen = null;
  while (Date.now() < end) {
    const b = (await buttons(page)).find((x) => x.name === name);
    if (b && seen && b.x === seen.x && b.y === seen.y && b.w === seen.w) {
      await (mouse ? page.mouse.click(b.x, b.y) : page.touchscreen.tap(b.x, b.y));
      return true;
    }
    seen = b;
    await sleep(100);
  }
  return check(false, `the "${name}" button shows`,
    `buttons: ${(await buttons(page)).map((x) => x.name).join(', ')}`);
}

// Waits at least ms and at least n drawn frames (the frame rate of software WebGL varies).
async function settle(page, ms, n) {
  const first = await frames(page);
  await sleep(ms);
  const end = Date.now() + 10000;
  while ((await frames(page)) < first + n && Date.now() < end) await sleep(20);
}

const ninja = (page) => page.evaluate(() => window.kagehop.position('Ninja'));
const frames = (page) => page.evaluate(() => window.kagehop.frames());

// Touches through the browser's own touch events (what a phone sends), with finger ids.
async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y, id]) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

// A spot of the play area that no button or panel covers: low on the left.
function playSpot(page) {
  const v = page.viewportSize();
  return [v.width * 0.15, v.height * 0.75];
}

// Keeps the ninja near the middle of the screen by tapping when it sinks, for ms.
async function steer(page, ms) {
  const [x, y] = playSpot(page);
  const end = Date.now() + ms;
  let last = 0;
  while (Date.now() < end) {
    const p = await ninja(page);
    if (!p) return false;
    if (p.y < -1 && Date.now() - last > 250) {
      await page.touchscreen.tap(x, y);
      last = Date.now();
    }
    await sleep(30);
  }
  return true;
}

const offerShown = async (page) => (await buttons(page)).some((b) => b.name === 'NoThanks');

// Waits (a second and a half at most) until the ninja falls, above the lower third of the
// screen; returns its position then.
async function falling(page) {
  const end = Date.now() + 1500;
  let last = await ninja(page);
  while (Date.now() < end) {
    await settle(page, 60, 1);
    const now = await ninja(page);
    if (!now || !last) return now;
    if (now.y < last.y && now.y > -2.5) return now;
    last = now;
  }
  return last;
}

// Runs one touch check in a live run: steers first, and tries again (three times at most, in a
// new run when the run ended) when it fails: a kunai may end a run at any moment. fn returns
// [ok, detail].
async function attempt(page, what, fn) {
  let result = [false, 'not tried'];
  for (let i = 0; i < 3; i++) {
    if (!(await alive(page))) break;
    await steer(page, 800);
    result = await fn();
    if (result[0]) break;
  }
  return check(result[0], what, result[1]);
}

// A live run: after game over (or at the continue offer) a new one is started.
async function alive(page) {
  if (!(await offerShown(page)) && (await ninja(page))) return true;
  if ((await offerShown(page)) && !(await tapButton(page, 'NoThanks'))) return false;
  if (!(await tapButton(page, 'OverRestart'))) return false;
  await sleep(1000);
  return (await waitFor(page, 'a new run opens', () => window.kagehop.position('Ninja') !== null)) &&
    beginRun(page);
}

// A file of the data folder as IndexedDB holds it (GameData.dat by default), as a hex string,
// or null when it is not there.
function storedProfile(page, name = 'GameData.dat') {
  return page.evaluate((name) => new Promise((done) => {
    const open = indexedDB.open('/kagehop');
    open.onerror = () => done(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return done(null);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(`/kagehop/${name}`);
      get.onerror = () => done(null);
      get.onsuccess = () => {
        const c = get.result && get.result.contents;
        done(c ? Array.from(c, (b) => b.toString(16).padStart(2, '0')).join('') : null);
      };
    };
  }), name);
}

// The notice of a tab that does not play.
const tabNotice = () => {
  const n = document.getElementById('kagehop-tabs');
  return !!n && !n.hidden && n.textContent.includes('Kagehop is open in another tab');
};
const started = () => window.kagehop && window.kagehop.started();

// Two tabs on one game: only one plays and writes; the other shows the notice and takes over.
async function twoTabs(context, page, url, best, errors) {
  const second = await context.newPage();
  second.on('pageerror', (e) => errors.push(`second tab: ${e.message}`));
  second.on('crash', () => errors.push('the second tab crashed'));
  try {
    await second.goto(url);
    if (!(await waitFor(second, 'a second tab says the game is open in another tab', tabNotice)))
      return false;
    await page.bringToFront();
    const f0 = await frames(page);
    await settle(page, 300, 3);
    check((await frames(page)) > f0 && !(await page.evaluate(tabNotice)),
      'the first tab plays on meanwhile');
    await second.bringToFront();
    await second.screenshot({ path: join(shots, 'second-tab.png') });
    await second.click('#kagehop-tabs button');
    await page.bringToFront();
    if (!(await waitFor(page, 'the first tab then stops and shows the same notice', tabNotice)))
      return false;
    await second.bringToFront();
    if (!(await waitFor(second, 'the second tab plays', started, undefined, 60000))) return false;
    const there = await second.evaluate(() => window.kagehop.bestDistance());
    const covered = await second.evaluate(() =>
      getComputedStyle(document.getElementById('kagehop-tabs')).display !== 'none');
    check(there === best && !covered, 'the second tab plays with what the first saved',
      `${there}${covered ? ', under the notice' : ''}`);
    await second.screenshot({ path: join(shots, 'second-tab-playing.png') });
    await page.bringToFront();  // in front, a tab that still played would draw
    const f1 = await frames(page);
    await sleep(500);
    check((await frames(page)) === f1, 'the first tab has stopped');
    await page.screenshot({ path: join(shots, 'first-tab-stopped.png') });
    await Promise.all([page.waitForNavigation(), page.click('#kagehop-tabs button')]);
    if (!(await waitFor(page, 'the first tab takes the game back', started, undefined, 60000)))
      return false;
    await second.bringToFront();  // a tab in the background draws nothing (as the player sees it)
    const shown = await waitFor(second, 'and the second tab then shows the notice', tabNotice);
    await page.bringToFront();
    return shown;
  } catch (e) {
    return check(false, 'two tabs', e.message);
  } finally {
    if (errors.length) console.log(`page errors: ${errors.join('; ')}`);
    await second.close();
  }
}

async function loadGame(page, url) {
  await page.goto(url);
  return waitFor(page, 'the game starts', () => window.kagehop && window.kagehop.started(),
    undefined, 60000);
}

// From the main menu (its help closed if it shows) into a run, started by a tap on the play
// area; true once the ninja runs.
async function startRun(page) {
  const end = Date.now() + 20000;
  for (;;) {
    const shown = await buttons(page);
    const help = shown.find((b) => b.name === 'CloseHelp');
    const play = shown.find((b) => b.name === 'Play');
    if (help) {
      await tapButton(page, 'CloseHelp');
      await sleep(300);
    } else if (play) {
      await tapButton(page, 'Play');
      break;
    } else if (Date.now() > end) {
      return check(false, 'the main menu shows "Play"', shown.map((b) => b.name).join(', '));
    }
    await sleep(50);
  }
  if (!(await waitFor(page, 'the run opens', () => window.kagehop.position('Ninja') !== null)))
    return false;
  return beginRun(page);
}

// The run waits under "Tap to start" until the first tap.
async function beginRun(page) {
  const [x, y] = playSpot(page);
  const from = await ninja(page);
  for (let i = 0; i < 10; i++) {
    await page.touchscreen.tap(x, y);
    await settle(page, 200, 3);
    const now = await ninja(page);
    if (from && now && now.x !== from.x) return true;
  }
  return check(false, 'a tap starts the run');
}

// Lets the ninja fall (no more taps) and declines the continue offer: game over.
const toGameOver = (page) => tapButton(page, 'NoThanks', 20000);

// A desktop browser: on a high-density screen the canvas has the screen's pixels, not its CSS
// pixels; the mouse clicks the buttons and the keyboard bounces.
async function desktop(url) {
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
    args: chromiumArgs() });
  try {
    const page = await browser.newPage({ viewport: { width: 800, height: 450 },
      deviceScaleFactor: 2 });
    if (!(await loadGame(page, url))) return;
    const size = await page.evaluate(() => [canvas.width, canvas.height]);
    check(size[0] === 1600 && size[1] === 900, 'the canvas draws at the screen\'s density',
      `${size} pixels for 800,450 at density 2`);
    const end = Date.now() + 20000;
    let names = [];
    while (Date.now() < end && !names.includes('Play')) {
      names = (await buttons(page)).map((b) => b.name);
      if (names.includes('CloseHelp')) await tapButton(page, 'CloseHelp', 5000, true);
      await sleep(100);
    }
    if (!(await tapButton(page, 'Play', 5000, true))) return;
    if (!(await waitFor(page, 'a click opens the run', () => window.kagehop.position('Ninja') !== null)))
      return;
    const before = await ninja(page);
    await page.keyboard.press('ArrowUp');  // starts the run with its first bounce
    await settle(page, 250, 4);
    const after = await ninja(page);
    check(before && after && after.y > before.y + 0.2 && after.x > before.x,
      'the mouse and the keyboard play in a desktop browser',
      before && after ? `y ${before.y.toFixed(2)} -> ${after.y.toFixed(2)}` : 'no ninja');
  } finally {
    await browser.close();
  }
}

// A browser without WebGL or without WebAssembly gets a clear message instead of the game.
// flags: Chromium's switches; hide: a script run before the page's own.
async function missingFeature(url, what, pattern, { flags = [], hide = null }) {
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
    args: [...chromiumArgs(), ...flags] });
  try {
    const page = await browser.newPage();
    if (hide) await page.addInitScript(hide);
    await page.goto(url);
    await page.waitForSelector('#problem:not([hidden])', { timeout: 15000 }).catch(() => {});
    const text = await page.evaluate(() => {
      const p = document.getElementById('problem');
      return p.hidden ? '' : document.getElementById('problem-text').textContent;
    });
    check(pattern.test(text), `without ${what} the page says so`, text || 'no message');
    await page.screenshot({ path: join(shots, `no-${what.toLowerCase()}.png`) });
  } finally {
    await browser.close();
  }
}

// ---- the test ----

async function main() {
  const { server, url } = await serve();
  const profile = mkdtempSync(join(tmpdir(), 'kagehop-chromium-'));
  let context;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath(),
      headless: true,
      args: chromiumArgs(),
      viewport: { width: 960, height: 540 },
      hasTouch: true,
      isMobile: true,
      deviceScaleFactor: 1,  // software WebGL: four times fewer pixels than a phone's 2
    });
    const page = context.pages()[0] ?? (await context.newPage());
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const cdp = await context.newCDPSession(page);

    // The page: title, icon, loading screen gone, canvas over the whole screen.
    if (!(await loadGame(page, url))) return;
    const look = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return {
        title: document.title, icon: !!document.querySelector('link[rel=icon]'),
        loadingHidden: document.getElementById('loading').hidden,
        css: [c.clientWidth, c.clientHeight], pixels: [c.width, c.height],
        touchAction: getComputedStyle(c).touchAction,
      };
    });
    check(look.title === 'Kagehop' && look.icon, 'the page has the title and the icon');
    check(look.loadingHidden, 'the loading screen goes when the game has drawn');
    check(look.css[0] === 960 && look.css[1] === 540 && look.pixels[0] === 960 &&
      look.pixels[1] === 540, 'the canvas fills the screen', `${look.css} css, ${look.pixels} pixels`);
    check(look.touchAction === 'none', 'touches neither scroll nor zoom the page');

    // Browsers hold the sound back until the first touch; headless Chromium does not, so the
    // sound is held here as a phone's browser would, before any touch.
    const audio = (hold) => page.evaluate(async (hold) => {
      const sdl = window.Module.SDL2;
      if (!sdl || !sdl.audioContext) return 'none';
      if (hold) await sdl.audioContext.suspend();
      return sdl.audioContext.state;
    }, hold);
    const soundBefore = await audio(true);

    // A phone held upright: the prompt shows and the game waits; sideways it goes on.
    await page.setViewportSize({ width: 540, height: 960 });
    await sleep(300);
    const rotate = await page.evaluate(() =>
      getComputedStyle(document.getElementById('rotate')).display !== 'none');
    await page.screenshot({ path: join(shots, 'upright.png') });
    const f0 = await frames(page);
    await sleep(400);
    const still = (await frames(page)) === f0;
    await page.setViewportSize({ width: 1000, height: 500 });
    await sleep(400);
    const moving = (await frames(page)) > f0;
    check(rotate && still && moving, 'upright, the page asks to turn the phone and the game waits',
      `prompt ${rotate}, paused ${still}, resumed ${moving}`);
    const turned = await page.evaluate(() => [canvas.width, canvas.height]);
    check(turned[0] === 1000 && turned[1] === 500, 'the canvas follows the screen when it turns',
      `${turned} pixels`);
    await page.screenshot({ path: join(shots, 'letterbox.png') });
    await page.setViewportSize({ width: 960, height: 540 });
    await sleep(200);

    // A run: one tap bounces the ninja up. (Each of these is tried again in a new run when a
    // kunai or the ground ends the run in the middle of it.)
    if (!(await startRun(page))) return;
    const soundAfter = await audio(false);
    check(soundBefore === 'suspended' && soundAfter === 'running', 'the sound starts on the first touch',
      `${soundBefore} before, ${soundAfter} after`);
    const [x, y] = playSpot(page);
    await attempt(page, 'a tap bounces the ninja on touch-down', async () => {
      const before = await falling(page);
      await touch(cdp, 'touchStart', [[x, y, 1]]);
      await touch(cdp, 'touchEnd', []);
      await settle(page, 200, 4);
      const after = await ninja(page);
      return [before && after && after.y > before.y + 0.2,
        before && after ? `y ${before.y.toFixed(2)} -> ${after.y.toFixed(2)}` : 'no ninja'];
    });

    // A second finger while the first is held is no second bounce.
    await attempt(page, 'a second finger while one is held does not bounce', async () => {
      await touch(cdp, 'touchStart', [[x, y, 1]]);
      await settle(page, 200, 3);
      const held = await falling(page);  // past the top of the bounce
      await touch(cdp, 'touchStart', [[x, y, 1], [x + 120, y, 2]]);
      await settle(page, 200, 4);
      const second = await ninja(page);
      await touch(cdp, 'touchEnd', []);
      return [held && second && second.y < held.y,
        held && second ? `y ${held.y.toFixed(2)} -> ${second.y.toFixed(2)}` : 'no ninja'];
    });

    // Pause and resume through the pause button.
    await attempt(page, 'the pause button stops the run and its panel goes on', async () => {
      const pause = (await buttons(page)).find((b) => b.name === 'PauseButton');
      if (!pause) return [false, 'no pause button'];  // the run has just ended
      await page.touchscreen.tap(pause.x, pause.y);
      await settle(page, 300, 3);
      const p0 = await ninja(page);
      await settle(page, 600, 6);
      const p1 = await ninja(page);
      const names = (await buttons(page)).map((b) => b.name);
      if (!p0 || !p1 || p0.x !== p1.x || p0.y !== p1.y || !names.includes('Resume'))
        return [false, `still ${p0 && p1 && p0.x === p1.x}, buttons ${names.join(', ')}`];
      await tapButton(page, 'Resume');
      const end = Date.now() + 5000;
      let p2 = p1;
      while (Date.now() < end && p2 && p2.x <= p1.x) p2 = await ninja(page);
      return [p2 && p2.x > p1.x, 'resumed'];
    });

    // The frame rate while playing, in real time.
    await alive(page);
    const t0 = Date.now();
    const n0 = await frames(page);
    await steer(page, 4000);
    const fps = ((await frames(page)) - n0) / ((Date.now() - t0) / 1000);
    console.log(`frame rate while playing: ${fps.toFixed(1)} frames per second`);
    // Headless Chromium draws WebGL in software: the figure depends on the machine's load.
    check(fps >= 5, 'the game keeps drawing while playing', `${fps.toFixed(1)} fps`);
    await page.screenshot({ path: join(shots, 'run.png') });

    // Game over: no more taps; decline the continue offer; the best distance is saved.
    if (!(await toGameOver(page))) return;
    if (!(await waitFor(page, 'the profile is saved at game over',
      () => window.kagehop.bestDistance() > 0 && window.kagehop.storage().written > 0))) return;
    await sleep(500);  // the last write of the browser's storage
    await page.screenshot({ path: join(shots, 'game-over.png') });
    const best = await page.evaluate(() => window.kagehop.bestDistance());
    console.log(`best distance of the run: ${best}`);

    // A reload keeps it.
    if (!(await loadGame(page, url))) return;
    const kept = await page.evaluate(() => window.kagehop.bestDistance());
    check(kept === best, 'a reload keeps the best distance', `${best} saved, ${kept} after reload`);
    const files = ['GameData.dat', 'SaveTest.dat', 'last_run.replay'];
    const stored = [];
    for (const f of files) if ((await storedProfile(page, f)) !== null) stored.push(f);
    check(stored.length === files.length, 'the profile, the progress and the run\'s replay are stored',
      `stored: ${stored.join(', ')}`);
    await waitFor(page, 'the main menu shows after the reload',
      () => window.kagehop.buttons().some((b) => b.name === 'Play' || b.name === 'CloseHelp'));
    await page.screenshot({ path: join(shots, 'menu-after-reload.png') });

    // A second tab says the game is open in another tab; "Play here" takes the game over: the
    // first tab stops, saves and says the same, and the second plays with what it saved. "Play
    // here" in the first takes it back.
    if (!(await twoTabs(context, page, url, best, errors))) return;
    await waitFor(page, 'the main menu shows after taking the game back',
      () => window.kagehop.buttons().some((b) => b.name === 'Play' || b.name === 'CloseHelp'));

    // The browser's storage refuses the next save: the page says so, the stored profile stays.
    const storedBefore = await storedProfile(page);
    await page.evaluate(() => {
      IDBObjectStore.prototype.put = function () {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    });
    if (!(await startRun(page))) return;
    await steer(page, 1500);
    if (!(await toGameOver(page))) return;
    if (await waitFor(page, 'the refused save is noticed', () => window.kagehop.storage().failed > 0)) {
      const notice = await page.evaluate(() => {
        const n = document.getElementById('notice');
        return n.hidden ? '' : n.textContent;
      });
      check(/could not be saved/.test(notice), 'the page reports the refused save', notice);
      await page.screenshot({ path: join(shots, 'save-refused.png') });
    }
    const storedAfter = await storedProfile(page);
    check(storedBefore !== null && storedAfter === storedBefore,
      'the stored profile stays as it was when a save is refused');
    if (!(await loadGame(page, url))) return;
    const afterRefusal = await page.evaluate(() => window.kagehop.bestDistance());
    check(afterRefusal === best, 'after a reload the game has the profile saved before',
      `${afterRefusal}`);

    check(errors.length === 0, 'no script errors on the page', errors.join('; '));
    await context.close();
    context = null;

    await desktop(url);
    await missingFeature(url, 'WebGL', /needs it to draw/, { flags: ['--disable-webgl'] });
    await missingFeature(url, 'WebAssembly', /cannot run WebAssembly/,
      { hide: () => { delete window.WebAssembly; } });
  } finally {
    if (context) await context.close();
    server.kill();
    rmSync(profile, { recursive: true, force: true });
  }
}

try {
  await main();
} catch (e) {
  check(false, 'the browser test ran to its end', e.message);
}
console.log(`\nscreenshots in ${shots}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
