// What the browser test and the soak share: the server, Debian's Chromium, and the moves of a
// player on the page (taps on the game's buttons, a steered run).
import { spawn } from 'node:child_process';
import { accessSync, constants } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export function playwright(nodeModules) {
  return createRequire(join(nodeModules, 'noop.js'))('playwright-core');
}

// Serves the site folder (web/serve.mjs) on a free port of 127.0.0.1.
export function serve(site) {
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
export function chromiumPath() {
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

// Software WebGL (SwiftShader) with software compositing, as the figures are measured;
// KAGEHOP_GPU_COMPOSITING=1 composites the page through SwiftShader too, for comparison.
export function chromiumArgs() {
  const args = ['--headless', ...(process.env.KAGEHOP_GPU_COMPOSITING ? [] : ['--disable-gpu']), '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--enable-unsafe-swiftshader', '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has none
  return args;
}

export const buttons = (page) => page.evaluate(() => window.kagehop.buttons());
export const ninja = (page) => page.evaluate(() => window.kagehop.position('Ninja'));
export const frames = (page) => page.evaluate(() => window.kagehop.frames());

// Waits at least ms and at least n drawn frames (the frame rate of software WebGL varies).
export async function settle(page, ms, n) {
  const first = await frames(page);
  await sleep(ms);
  const end = Date.now() + 10000;
  while ((await frames(page)) < first + n && Date.now() < end) await sleep(20);
}

// Waits for a button the game shows to stand still (panels slide in) and taps its middle (or
// clicks it with the mouse); false when it does not come within the time.
export async function tapButton(page, name, timeout = 15000, mouse = false) {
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
  return false;
}

// A spot of the play area that no button or panel covers: low on the left.
export function playSpot(page) {
  const v = page.viewportSize();
  return [v.width * 0.15, v.height * 0.75];
}

// Keeps the ninja near the middle of the screen by tapping when it sinks, for ms; false when
// the run is over (no ninja).
export async function steer(page, ms) {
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

export const offerShown = async (page) => (await buttons(page)).some((b) => b.name === 'NoThanks');
