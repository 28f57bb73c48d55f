// A player's moves in the game on the page, for the browser test: into a run from the menu,
// taps and fingers, a steered run, game over, the frame rate, a hidden page, the stored saves.
import {
  buttons, frames, ninja, offerShown, playSpot, settle, sleep, steer, tapButton as tap,
} from './lib.mjs';
import { busy, check, figure, waitFor } from './report.mjs';

export async function tapButton(page, name, timeout = 15000, mouse = false) {
  if (await tap(page, name, timeout, mouse)) return true;
  return check(false, `the "${name}" button shows`,
    `buttons: ${(await buttons(page)).map((x) => x.name).join(', ')}`);
}

// Touches through the browser's own touch events (what a phone sends), with finger ids.
export async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y, id]) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

// Waits (a second and a half at most) until the ninja falls, above the lower third of the
// screen; returns its position then.
export async function falling(page) {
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
export async function attempt(page, what, fn) {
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
export async function alive(page) {
  if (!(await offerShown(page)) && (await ninja(page))) return true;
  if ((await offerShown(page)) && !(await tapButton(page, 'NoThanks'))) return false;
  if (!(await tapButton(page, 'OverRestart'))) return false;
  await sleep(1000);
  return (await waitFor(page, 'a new run opens', () => window.kagehop.position('Ninja') !== null)) &&
    beginRun(page);
}

// A file of the data folder as IndexedDB holds it (GameData.dat by default), as a hex string,
// or null when it is not there.
export function storedFile(page, name = 'GameData.dat') {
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

export async function loadGame(page, url, reload = false) {
  await (reload ? page.reload() : page.goto(url));
  return waitFor(page, 'the game starts', () => window.kagehop && window.kagehop.started(),
    undefined, 60000);
}

// From the main menu (its help closed if it shows) into a run, started by a tap on the play
// area; true once the ninja runs.
export async function startRun(page, mouse = false) {
  const end = Date.now() + 30000;
  for (;;) {
    const shown = await buttons(page);
    if (shown.some((b) => b.name === 'CloseHelp')) {
      await tapButton(page, 'CloseHelp', 5000, mouse);
      await sleep(300);
    } else if (shown.some((b) => b.name === 'Play')) {
      await tapButton(page, 'Play', 5000, mouse);
      break;
    } else if (Date.now() > end) {
      return check(false, 'the main menu shows "Play"', shown.map((b) => b.name).join(', '));
    }
    await sleep(50);
  }
  if (!(await waitFor(page, 'the run opens', () => window.kagehop.position('Ninja') !== null)))
    return false;
  return mouse || beginRun(page);
}

// The run waits under "Tap to start" until the first tap.
export async function beginRun(page) {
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
export const toGameOver = (page) => tapButton(page, 'NoThanks', 20000);

// Frames a second while the ninja is steered through a run, over ms of real time, after a few
// seconds in which the page may lower its pixel budget (page.js).
export async function runFrameRate(page, ms = 4000) {
  await alive(page);
  await steer(page, 4000);
  await alive(page);
  const t0 = Date.now();
  const n0 = await frames(page);
  await steer(page, ms);
  return ((await frames(page)) - n0) / ((Date.now() - t0) / 1000);
}
export async function frameRateCheck(page, what, fps, target) {
  const canvas = await page.evaluate(() => `${canvas.width} x ${canvas.height}`);
  figure(what, fps.toFixed(1), `frames per second, canvas ${canvas}`,
    `${target}${busy ? ', machine busy' : ''}`);
  return busy ? check(fps >= 5, `${what}: the game keeps drawing`, `${fps.toFixed(1)} fps`)
    : check(fps >= target - 3, what, `${fps.toFixed(1)} fps`);
}

// The hidden-page switch a phone flips when the player goes to another app.
export const setHidden = (page, hidden) => page.evaluate((hidden) => {
  Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
  Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible',
    configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

// The page's sound: held back as a phone's browser holds it before a touch (hold), or its state.
export const sound = (page, hold) => page.evaluate(async (hold) => {
  const sdl = window.Module.SDL2;
  if (!sdl || !sdl.audioContext) return 'none';
  if (hold) await sdl.audioContext.suspend();
  return sdl.audioContext.state;
}, hold);
