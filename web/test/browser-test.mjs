// Plays the browser build by touch in headless Chromium, as a player on a phone would:
//   node web/test/browser-test.mjs SITE_DIR NODE_MODULES_DIR
// Serves a copy of SITE_DIR on 127.0.0.1 and, in a fresh browser profile on a phone's screen
// (915 x 412 at density 2): the first visit over a 9 Mbit/s, 170 ms network (the bytes and the
// time before the first frame), the page (manifest, canvas within its pixel budget, no
// scrolling, the prompt to turn an upright phone), a run by touch (the start tap that starts
// the sound, a bounce, a second finger, pause and resume, a hidden page that pauses the run,
// the frame rate, then with the CPU four times slower), game over (a vibration, the saves),
// a reload that keeps them, two tabs (the second says the game is open in another tab and takes
// it over), an offline reload that draws the game, a new version offered as
// "A new version is ready: restart", a save the browser refuses, a fatal error that shows the
// problem screen and its Reload, full screen; then a 1920 x 1080 desktop browser (mouse,
// keyboard, frame rate), a German phone (the page's texts in the game's language) and browsers
// without WebGL or WebAssembly. Any page error or trap in any of it fails. Prints a line per
// check and per figure, and "N passed, N failed".
import { appendFileSync, cpSync, mkdtempSync, rmSync, unlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import {
  buttons, chromiumArgs, chromiumPath, frames, ninja, playSpot, playwright, serve, settle, sleep,
  steer,
} from './lib.mjs';
import {
  alive, attempt, falling, frameRateCheck, loadGame, runFrameRate, setHidden, sound, startRun,
  storedFile, tapButton, toGameOver, touch,
} from './play.mjs';
import { busy, check, errors, figure, shotsIn, summary, waitFor, watch } from './report.mjs';

const site = resolve(process.argv[2] ?? 'build/web/site');
const { chromium } = playwright(resolve(process.argv[3] ?? 'build/web-node/node_modules'));
const shots = shotsIn(resolve(site, '..', 'browser-test'));

// ---- the first visit, over a phone's network ----

async function firstVisit(page, cdp, url) {
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 170,
    downloadThroughput: 9e6 / 8, uploadThroughput: 2e6 / 8 });
  // Bytes on the wire by the browser's monotonic clock, mapped to wall time.
  const received = [];
  let clock = null;
  cdp.on('Network.requestWillBeSent', (e) => {
    if (!clock) clock = e.wallTime - e.timestamp;
  });
  cdp.on('Network.dataReceived', (e) => received.push([e.timestamp, e.encodedDataLength]));
  cdp.on('Network.responseReceived', (e) =>
    received.push([e.timestamp, e.response.encodedDataLength ?? 0]));  // the headers
  const ok = await loadGame(page, url);
  const [start, first] = await page.evaluate(() => [performance.timeOrigin,
    window.kagehop.firstFrame()]);
  const firstWall = (start + first) / 1000;
  const bytes = received.filter(([t]) => t + clock <= firstWall).reduce((a, [, b]) => a + b, 0);
  await waitFor(page, 'the menu comes after the loading scene',
    () => window.kagehop.scene() === 'MainMenu', undefined, 60000);
  const menu = await page.evaluate(() => performance.now());
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0,
    downloadThroughput: -1, uploadThroughput: -1 });
  if (!ok) return;
  const mb = bytes / 1e6;
  figure('bytes before the first frame at 9 Mbit/s', mb.toFixed(2), 'MB', '2.5');
  figure('time to the first frame at 9 Mbit/s, 170 ms', (first / 1000).toFixed(2), 's', '3');
  figure('time to the main menu at 9 Mbit/s, 170 ms', (menu / 1000).toFixed(2), 's');
  check(mb <= 2.5, 'at most 2.5 MB before the first frame', `${mb.toFixed(2)} MB`);
  check(first <= (busy ? 6000 : 3000), 'the first frame within 3 s on a 9 Mbit/s network',
    `${(first / 1000).toFixed(2)} s${busy ? ', 6 s on a busy machine' : ''}`);
}

// ---- the page itself ----

async function pageChecks(page, cdp, url) {
  const look = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return {
      title: document.title, icon: !!document.querySelector('link[rel=icon]'),
      loadingHidden: document.getElementById('loading').hidden,
      css: [c.clientWidth, c.clientHeight], pixels: [c.width, c.height],
      touchAction: getComputedStyle(c).touchAction,
      overscroll: getComputedStyle(document.body).overscrollBehaviorY,
    };
  });
  check(look.title === 'Kagehop' && look.icon, 'the page has the title and the icon');
  check(look.loadingHidden, 'one loading screen: the page\'s goes when the game has drawn');
  const px = look.pixels[0] * look.pixels[1];
  figure('canvas at 915 x 412, density 2', `${look.pixels[0]} x ${look.pixels[1]}`,
    `pixels (${(px / 1e6).toFixed(2)} M; every device pixel would be 1830 x 824)`);
  check(look.css[0] === 915 && look.css[1] === 412 && px <= 1280 * 720 && px > 0.95 * 1280 * 720,
    'the canvas fills the screen within its pixel budget', `${look.css} css, ${look.pixels} pixels`);
  check(look.touchAction === 'none' && look.overscroll === 'none',
    'touches neither scroll, zoom nor pull to refresh the page');

  // The manifest, as the browser reads it.
  const { url: manifestUrl, errors: parse } = await cdp.send('Page.getAppManifest');
  const manifest = await (await page.request.get(manifestUrl)).json();
  const sizes = manifest.icons.map((i) => `${i.sizes}${i.purpose === 'maskable' ? ' maskable' : ''}`);
  const icons = await Promise.all(manifest.icons.map(async (i) =>
    (await page.request.get(new URL(i.src, manifestUrl).href)).ok()));
  check(parse.length === 0 && manifest.name === 'Kagehop' && manifest.short_name &&
    manifest.display === 'fullscreen' && manifest.orientation === 'landscape' &&
    /^#/.test(manifest.theme_color) && /^#/.test(manifest.background_color) &&
    sizes.includes('192x192') && sizes.includes('512x512') && sizes.includes('512x512 maskable') &&
    icons.every(Boolean), 'the manifest: names, full screen, landscape, colours, icons',
  `${manifest.display}, ${manifest.orientation}, icons ${sizes.join(', ')}`);
  const install = await cdp.send('Page.getInstallabilityErrors').catch(() => null);
  if (install) {
    const why = install.installabilityErrors.map((e) => e.errorId);
    check(why.length === 0, 'Chromium finds the game installable', why.join(', ') || 'no errors');
  }
  // The server: compressed files, a year for the hashed names, the page revalidated.
  const wasm = await page.evaluate(() => window.kagehopSite.files['kagehop.wasm']);
  const [h, p] = await Promise.all([new URL(wasm, url).href, url].map((u) =>
    page.request.get(u, { headers: { 'Accept-Encoding': 'br, gzip' } })));
  const again = await page.request.get(url, { headers: { 'If-None-Match': p.headers().etag,
    'Accept-Encoding': 'br, gzip' } });
  check(/immutable/.test(h.headers()['cache-control']) && /max-age=31536000/.test(h.headers()['cache-control']) &&
    p.headers()['cache-control'] === 'no-cache' && again.status() === 304 &&
    h.headers()['content-encoding'] === 'br',
  'hashed files are kept a year and sent compressed; the page is revalidated',
  `${h.headers()['cache-control']}; page ${p.headers()['cache-control']}, then ${again.status()}`);
  figure('storage kept under pressure (navigator.storage.persist)',
    (await page.evaluate(() => navigator.storage.persisted())) ? 'granted' : 'not granted', '');
  figure('files kept offline', (await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    return reg.active ? 'a service worker is active' : 'none';
  })), '');

  // Browsers hold the sound back until the first touch; headless Chromium does not, so the
  // sound is held here as a phone's browser would, before any touch.
  const soundBefore = await sound(page, true);

  // A phone held upright: the prompt shows and the game waits; sideways it goes on.
  await page.setViewportSize({ width: 412, height: 915 });
  await sleep(300);
  const rotate = await page.evaluate(() =>
    getComputedStyle(document.getElementById('rotate')).display !== 'none');
  await page.screenshot({ path: join(shots, 'upright.png') });
  const f0 = await frames(page);
  await sleep(400);
  const still = (await frames(page)) === f0;
  await page.setViewportSize({ width: 915, height: 412 });
  await sleep(400);
  const moving = (await frames(page)) > f0;
  check(rotate && still && moving, 'upright, the page asks to turn the phone and the game waits',
    `prompt ${rotate}, paused ${still}, resumed ${moving}`);
  return soundBefore;
}


// ---- a run by touch ----

async function runChecks(page, cdp, soundBefore) {
  if (!(await startRun(page))) return false;
  const soundAfter = await sound(page, false);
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
  // Pause and resume through the pause button, then by hiding the page.
  const stands = async () => {
    await settle(page, 300, 3);
    const p0 = await ninja(page);
    await settle(page, 600, 6);
    const p1 = await ninja(page);
    const names = (await buttons(page)).map((b) => b.name);
    return [p0 && p1 && p0.x === p1.x && p0.y === p1.y && names.includes('Resume'), p1, names];
  };
  const resumes = async (p1) => {
    await tapButton(page, 'Resume');
    const end = Date.now() + 5000;
    let p2 = p1;
    while (Date.now() < end && p2 && p2.x <= p1.x) p2 = await ninja(page);
    return p2 && p2.x > p1.x;
  };
  await attempt(page, 'the pause button stops the run and its panel goes on', async () => {
    const pause = (await buttons(page)).find((b) => b.name === 'PauseButton');
    if (!pause) return [false, 'no pause button'];  // the run has just ended
    await page.touchscreen.tap(pause.x, pause.y);
    const [still, p1, names] = await stands();
    if (!still) return [false, `buttons ${names.join(', ')}`];
    return [await resumes(p1), 'resumed'];
  });
  await attempt(page, 'a hidden page pauses the run', async () => {
    await setHidden(page, true);
    await sleep(300);
    await setHidden(page, false);
    const [still, p1, names] = await stands();
    if (!still) return [false, `buttons ${names.join(', ')}`];
    return [await resumes(p1), 'paused, then resumed'];
  });
  const awake = await page.evaluate(() => !!(window.kagehopPage.wakeLock && window.kagehopPage.wakeLock()));
  figure('screen wake lock during the run', awake ? 'held' : 'not granted by this browser', '');

  await frameRateCheck(page, 'frame rate in a run at 915 x 412, density 2', await runFrameRate(page), 60);
  await page.screenshot({ path: join(shots, 'run.png') });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const slow = await runFrameRate(page, 6000);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await frameRateCheck(page, 'frame rate in a run at 915 x 412, density 2, CPU 4x slower', slow, 50);

  // Game over: no more taps; decline the continue offer; the best distance is saved.
  if (!(await toGameOver(page))) return false;
  const buzzes = await page.evaluate(() => window.vibrations.slice());
  check(buzzes.includes(120), 'the fatal hits vibrated the phone',
    `vibrations (ms): ${buzzes.join(', ') || 'none'}`);
  if (!(await waitFor(page, 'the profile is saved at game over',
    () => window.kagehop.bestDistance() > 0 && window.kagehop.storage().written > 0))) return false;
  await sleep(500);  // the last write of the browser's storage
  await page.screenshot({ path: join(shots, 'game-over.png') });
  return true;
}

// ---- reloads: saved progress, offline, a new version ----

async function reloadChecks(page, context, url, served) {
  const best = await page.evaluate(() => window.kagehop.bestDistance());
  console.log(`     best distance of the run: ${best}`);
  if (!(await loadGame(page, url, true))) return null;
  const kept = await page.evaluate(() => window.kagehop.bestDistance());
  check(kept === best, 'a reload keeps the best distance', `${best} saved, ${kept} after reload`);
  const files = ['GameData.dat', 'SaveTest.dat', 'last_run.replay'];
  const stored = [];
  for (const f of files) if ((await storedFile(page, f)) !== null) stored.push(f);
  check(stored.length === files.length, 'the profile, the progress and the run\'s replay are stored',
    `stored: ${stored.join(', ')}`);

  // Offline: the service worker has every file.
  await waitFor(page, 'the service worker keeps the game', () => !!navigator.serviceWorker.controller);
  await context.setOffline(true);
  const offline = await loadGame(page, url, true);
  const drawn = offline && await waitFor(page, 'offline, the menu comes after the loading scene',
    () => window.kagehop.scene() === 'MainMenu', undefined, 30000);
  if (drawn) await settle(page, 500, 10);
  const offlineFrames = drawn ? await frames(page) : 0;
  check(drawn && offlineFrames > 10 && (await page.evaluate(() => window.kagehop.bestDistance())) === best,
    'an offline reload draws the game with its saves', `${offlineFrames} frames drawn offline`);
  await page.screenshot({ path: join(shots, 'offline-start.png') });
  await context.setOffline(false);

  // A new version: the page offers a restart instead of swapping files under the game.
  appendFileSync(join(served, 'sw.js'), '\n// the next version\n');
  for (const ext of ['.br', '.gz']) unlinkSync(join(served, `sw.js${ext}`));
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
  if (await waitFor(page, 'a new version is offered', () =>
    [...document.querySelectorAll('#notices button')].some((b) =>
      b.textContent === 'A new version is ready: restart'))) {
    check(await page.evaluate(() => window.kagehop.started()), 'the game plays on under the offer');
    await page.screenshot({ path: join(shots, 'update-notice.png') });
    const oldScript = await page.evaluate(() => navigator.serviceWorker.controller.scriptURL);
    await page.click('#notices button');
    await page.waitForEvent('load', { timeout: 30000 }).catch(() => {});
    const restarted = await waitFor(page, 'the game starts again on the new version',
      () => window.kagehop && window.kagehop.started(), undefined, 60000);
    const now = await page.evaluate(() => ({
      waiting: !!(window.kagehopPage.serviceWorker && window.kagehopPage.serviceWorker.waiting),
      best: window.kagehop.bestDistance(), script: navigator.serviceWorker.controller?.scriptURL }));
    check(restarted && !now.waiting && now.best === best && now.script === oldScript,
      '"restart" starts the new version whole, with the saves', `nothing waiting: ${!now.waiting}`);
  }
  return best;
}

// ---- what goes wrong: a refused save, a fatal error ----

async function faultChecks(page, url, best) {
  await waitFor(page, 'the main menu shows after the reload',
    () => window.kagehop.buttons().some((b) => b.name === 'Play' || b.name === 'CloseHelp'));
  await page.screenshot({ path: join(shots, 'menu-after-reload.png') });
  // The browser's storage refuses the next save: the page says so, the stored profile stays.
  const storedBefore = await storedFile(page);
  await page.evaluate(() => {
    window.realPut = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function () {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
  });
  if (!(await startRun(page))) return;
  await steer(page, 1500);
  if (!(await toGameOver(page))) return;
  if (await waitFor(page, 'the refused save is noticed', () => window.kagehop.storage().failed > 0)) {
    const notice = await page.evaluate(() => document.getElementById('notices').textContent);
    check(/could not be saved/.test(notice), 'the page reports the refused save', notice);
    await page.screenshot({ path: join(shots, 'save-refused.png') });
  }
  check(storedBefore !== null && (await storedFile(page)) === storedBefore,
    'the stored profile stays as it was when a save is refused');

  // A fatal error out of a frame, as a trap of the program would come: the problem screen
  // with the error and Reload, which brings the game back with what was saved.
  if (!(await loadGame(page, url, true))) return;
  await page.evaluate(() => requestAnimationFrame(() => {
    throw new WebAssembly.RuntimeError('memory access out of bounds (a test of the problem screen)');
  }));
  const shown = await waitFor(page, 'a fatal error shows the problem screen',
    () => !document.getElementById('problem').hidden);
  if (shown) {
    const p = await page.evaluate(() => ({
      text: document.getElementById('problem-text').textContent,
      detail: document.getElementById('problem-detail').textContent,
      reload: !document.getElementById('problem-reload').hidden }));
    const f0 = await frames(page);
    await sleep(300);
    check(/stopped because of an error/.test(p.text) && /memory access out of bounds/.test(p.detail) &&
      p.reload && (await frames(page)) === f0, 'the problem screen names the error, the game stops, ' +
      'Reload is offered', p.detail.split('\n')[0]);
    await page.screenshot({ path: join(shots, 'problem.png') });
    await page.click('#problem-reload');
    await page.waitForEvent('load', { timeout: 30000 }).catch(() => {});
    if (await waitFor(page, 'Reload starts the game again', () => window.kagehop && window.kagehop.started(),
      undefined, 60000))
      check((await page.evaluate(() => window.kagehop.bestDistance())) === best,
        'after Reload the game has the progress saved before', `${best}`);
  }
}

// The full-screen button, in the menu.
async function fullScreen(page) {
  await waitFor(page, 'the full-screen button shows in the menu',
    () => window.kagehop.scene() === 'MainMenu' && !document.getElementById('fullscreen').hidden);
  await page.touchscreen.tap(...(await page.evaluate(() => {
    const b = document.getElementById('fullscreen').getBoundingClientRect();
    return [b.x + b.width / 2, b.y + b.height / 2];
  })));
  const full = await waitFor(page, 'the full-screen button fills the screen',
    () => !!document.fullscreenElement, undefined, 5000);
  await sleep(500);
  const hidden = await page.evaluate(() => document.getElementById('fullscreen').hidden);
  check(full && hidden, 'the full-screen button puts the page full screen and goes');
  await page.screenshot({ path: join(shots, 'installed-fullscreen.png') });
}

// A desktop browser at 1920 x 1080: the canvas within the pixel budget, the mouse clicks the
// buttons, the keyboard bounces, the frame rate.
async function desktop(url) {
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
    args: chromiumArgs() });
  try {
    const page = await browser.newPage({ viewport: { width: 1920, height: 1080 } });
    watch(page, 'desktop');
    if (!(await loadGame(page, url))) return;
    const size = await page.evaluate(() => [canvas.width, canvas.height]);
    figure('canvas at 1920 x 1080', `${size[0]} x ${size[1]}`, 'pixels');
    check(size[0] === 1280 && size[1] === 720, 'a large screen starts within the pixel budget',
      `${size} pixels for 1920,1080`);
    if (!(await startRun(page, true))) return;
    const before = await ninja(page);
    await page.keyboard.press('ArrowUp');  // starts the run with its first bounce
    await settle(page, 250, 4);
    const after = await ninja(page);
    check(before && after && after.y > before.y + 0.2 && after.x > before.x,
      'the mouse and the keyboard play in a desktop browser',
      before && after ? `y ${before.y.toFixed(2)} -> ${after.y.toFixed(2)}` : 'no ninja');
    // Steered by the keyboard: a few seconds for the pixel budget, then four measured.
    const keySteer = async (ms) => {
      const end = Date.now() + ms;
      while (Date.now() < end) {
        const p = await ninja(page);
        if (!p) return;
        if (p.y < -1) await page.keyboard.press('ArrowUp');
        await sleep(60);
      }
    };
    await keySteer(4000);
    const t0 = Date.now(), f0 = await frames(page);
    await keySteer(4000);
    await frameRateCheck(page, 'frame rate in a run at 1920 x 1080',
      ((await frames(page)) - f0) / ((Date.now() - t0) / 1000), 60);
  } finally {
    await browser.close();
  }
}

// A browser without WebGL or without WebAssembly gets a clear message instead of the game.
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

// A phone whose browser speaks German: the game shows its texts in German, and the page its
// own (the prompt to turn the phone) in the game's language.
async function german(url) {
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
    args: chromiumArgs() });
  try {
    const context = await browser.newContext({ locale: 'de-DE', hasTouch: true, isMobile: true,
      viewport: { width: 915, height: 412 } });
    const page = await context.newPage();
    watch(page, 'German phone');
    await page.goto(url);
    if (!(await waitFor(page, 'a German browser gets the game',
      () => window.kagehop && window.kagehop.scene() === 'MainMenu', undefined, 60000))) return;
    await waitFor(page, 'the game tells the page its language',
      () => window.kagehopPage.language === 'de', undefined, 10000);
    await page.setViewportSize({ width: 412, height: 915 });
    await sleep(300);
    const [lang, prompt] = await page.evaluate(() => [document.documentElement.lang,
      document.querySelector('#rotate p').textContent]);
    check(lang === 'de' && prompt === 'Dreh dein Handy quer, um zu spielen.',
      'in a German browser the page\'s own texts are German, as the game\'s', `${lang}: ${prompt}`);
    await page.screenshot({ path: join(shots, 'upright-german.png') });
  } finally {
    await browser.close();
  }
}

// Two tabs of the game: the second says so and offers to take over (the storage service's).
// The notice of a tab that does not play.
const tabNotice = () => {
  const n = document.getElementById('kagehop-tabs');
  return !!n && !n.hidden && n.textContent.includes('Kagehop is open in another tab');
};
const started = () => window.kagehop && window.kagehop.started();

// Two tabs on one game: only one plays and writes; the other shows the notice and takes over,
// playing with what the first saved; the first then stops, and takes the game back.
async function twoTabs(context, page, url, best) {
  const second = await context.newPage();
  watch(second, 'second tab');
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
    await second.close();
  }
}

async function main() {
  // A copy of the site, so that a new version can be made of it.
  const served = mkdtempSync(join(tmpdir(), 'kagehop-site-'));
  cpSync(site, served, { recursive: true });
  const { server, url } = await serve(served);
  const profile = mkdtempSync(join(tmpdir(), 'kagehop-chromium-'));
  let context;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath(), headless: true, args: chromiumArgs(),
      viewport: { width: 915, height: 412 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2,
    });
    // The phone's vibrator, recorded.
    await context.addInitScript(() => {
      window.vibrations = [];
      Object.defineProperty(navigator, 'vibrate', { configurable: true,
        value: (ms) => { window.vibrations.push(ms); return true; } });
    });
    const page = context.pages()[0] ?? (await context.newPage());
    watch(page, 'phone');
    const cdp = await context.newCDPSession(page);
    await firstVisit(page, cdp, url);
    const soundBefore = await pageChecks(page, cdp, url);
    if (!(await runChecks(page, cdp, soundBefore))) return;
    const best = await reloadChecks(page, context, url, served);
    if (best === null) return;
    await twoTabs(context, page, url, best);
    await faultChecks(page, url, best);
    await fullScreen(page);
    check(errors.length === 0, 'no page error or trap on the phone', errors.join('; '));
    await context.close();
    context = null;

    await desktop(url);
    await german(url);
    await missingFeature(url, 'WebGL', /needs it to draw/, { flags: ['--disable-webgl'] });
    await missingFeature(url, 'WebAssembly', /cannot run WebAssembly/,
      { hide: () => { delete window.WebAssembly; } });
    check(errors.length === 0, 'no page error or trap in the whole test', errors.join('; '));
  } finally {
    if (context) await context.close();
    server.kill();
    rmSync(profile, { recursive: true, force: true });
    rmSync(served, { recursive: true, force: true });
  }
}

try {
  await main();
} catch (e) {
  check(false, 'the browser test ran to its end', e.stack);
}
process.exit(summary());
