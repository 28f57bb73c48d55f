// Replays and progress moved between the browser build and the desktop game, in headless
// Chromium: a run played in the browser, exported ("Export replay"), verifies with the
// desktop's `kagehop --replay`; the browser's progress archive imports on the desktop byte for
// byte and a desktop's imports in the browser; a desktop replay chosen in the browser
// ("Open replay") plays in the replay viewer and verifies; a damaged one gets one line.
//   node web/test/transfer-test.mjs SITE_DIR NODE_MODULES_DIR GAME WORK_DIR
// GAME is the desktop build's executable. Prints a line per check and "N passed, N failed".
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';

import { chromiumArgs, chromiumPath, serve } from './lib.mjs';

const [site, nodeModules, game, work] = process.argv.slice(2, 6).map((p) => resolve(p));
const { chromium } = createRequire(join(nodeModules, 'noop.js'))('playwright-core');
rmSync(work, { recursive: true, force: true });
mkdirSync(work, { recursive: true });

let passed = 0;
let failed = 0;
function check(ok, what, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The desktop game, headless; its output and whether it exited 0.
function desktop(...args) {
  try {
    return { ok: true, out: execFileSync(game, ['--headless', ...args], { encoding: 'utf8',
      stdio: ['ignore', 'pipe', 'pipe'] }) };
  } catch (e) {
    return { ok: false, out: `${e.stdout ?? ''}${e.stderr ?? ''}` };
  }
}

const buttons = (page) => page.evaluate(() => window.kagehop.buttons());
const notice = (page) => page.evaluate(() =>
  window.Module.UTF8ToString(window.Module._kagehop_current_notice()));

async function waitFor(page, fn, arg, timeout = 30000) {
  try {
    await page.waitForFunction(fn, arg, { timeout, polling: 100 });
    return true;
  } catch {
    return false;
  }
}

// Clicks a button of the game once it stands still; false when it does not come.
async function click(page, name, timeout = 15000) {
  const end = Date.now() + timeout;
  let seen = null;
  while (Date.now() < end) {
    const b = (await buttons(page)).find((x) => x.name === name);
    if (b && seen && b.x === seen.x && b.y === seen.y) {
      await page.mouse.click(b.x, b.y);
      await sleep(150);
      return true;
    }
    seen = b;
    await sleep(100);
  }
  return check(false, `the "${name}" button shows`,
    (await buttons(page)).map((x) => x.name).join(', '));
}

async function waitNotice(page, text, timeout = 15000) {
  const end = Date.now() + timeout;
  let last = '';
  while (Date.now() < end) {
    last = await notice(page);
    if (last.includes(text)) return last;
    await sleep(100);
  }
  return `(not "${text}": "${last}")`;
}

// A file the game hands over: the download it starts with the click on `name`.
async function download(page, name, file) {
  const [d] = await Promise.all([page.waitForEvent('download', { timeout: 15000 }),
    click(page, name)]);
  await d.saveAs(file);
  return d.suggestedFilename();
}

async function choose(page, name, file) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout: 15000 }),
    click(page, name)]);
  await chooser.setFiles(file);
}

const same = (a, b) => !!a && a.length === b.length && a.every((x, i) => (x & 255) === b[i]);

// The file of the data folder as IndexedDB holds it, as bytes (null when it is not there).
const stored = (page, name) => page.evaluate((name) => new Promise((done) => {
  const open = indexedDB.open('/kagehop');
  open.onsuccess = () => {
    const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA')
      .get(`/kagehop/${name}`);
    get.onsuccess = () => done(get.result ? Array.from(get.result.contents) : null);
    get.onerror = () => done(null);
  };
  open.onerror = () => done(null);
}), name);

// The main menu, its help closed if it shows.
async function toMenu(page) {
  for (let i = 0; i < 100; i++) {
    const shown = await buttons(page);
    const help = shown.find((b) => b.name === 'CloseHelp');
    if (help) await page.mouse.click(help.x, help.y);
    else if (shown.some((b) => b.name === 'Play')) return true;
    await sleep(200);
  }
  return false;
}

// The newest line of the notice.
const lastLine = (text) => text.split('\n').pop();

async function settingsPage(page, button) {
  return (await click(page, 'HomeSettings')) && (await sleep(800), click(page, button));
}

async function main() {
  const { server, url } = await serve(site);
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
    args: chromiumArgs() });
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 },
    acceptDownloads: true });
  page.on('pageerror', (e) => check(false, 'no page error', String(e)));
  try {
    await page.goto(url);
    check(await waitFor(page, () => window.kagehop && window.kagehop.started(), undefined, 60000),
      'the game starts');
    check(await toMenu(page), 'the main menu shows');

    // A run in the browser, to its end: the ninja falls, the offer is declined.
    await click(page, 'Play');
    await waitFor(page, () => window.kagehop.position('Ninja') !== null);
    await sleep(500);
    await page.mouse.click(200, 540);
    await click(page, 'NoThanks', 20000);
    const name = await download(page, 'ExportReplay', join(work, 'browser.replay'));
    check(/^kagehop-\d{4}-\d\d-\d\d-\d+m\.replay$/.test(name), 'Export replay downloads a named file',
      name);
    const verified = desktop('--replay', join(work, 'browser.replay'));
    check(verified.ok && /as recorded/.test(verified.out),
      'the browser\'s replay verifies on the desktop', verified.out.trim());

    // The browser's progress on the desktop, byte for byte (as the browser's storage holds it
    // once the last save is copied there).
    await click(page, 'OverHome');
    await toMenu(page);
    await settingsPage(page, 'SettingsProgressButton');
    await sleep(1500);
    const archive = await download(page, 'ProgressExport', join(work, 'browser.khp'));
    check(/^kagehop-progress-\d{4}-\d\d-\d\d\.khp$/.test(archive), 'Export progress downloads',
      archive);
    const imported = desktop('--data-dir', join(work, 'desktop'), '--import-progress',
      join(work, 'browser.khp'));
    check(imported.ok, 'the browser\'s progress imports on the desktop', imported.out.trim());
    for (const file of ['GameData.dat', 'SaveTest.dat', 'stats.json']) {
      const there = await stored(page, file);
      const here = Array.from(readFileSync(join(work, 'desktop', file)));
      check(same(there, here), `${file} arrives byte for byte on the desktop`,
        `${there ? there.length : 'no'} bytes in the browser, ${here.length} on the desktop`);
    }

    // A desktop's progress in the browser.
    const other = join(work, 'other');
    desktop('--autoplay', '--seed', '13', '--data-dir', other);  // a short run
    desktop('--data-dir', other, '--export-progress', join(work, 'desktop.khp'));
    await choose(page, 'ProgressImport', join(work, 'desktop.khp'));
    check(lastLine(await waitNotice(page, 'Progress imported')).startsWith('Progress imported'),
      'a desktop\'s progress imports in the browser', lastLine(await notice(page)));
    await sleep(2500);  // the menu opens afresh and the files go to the browser's storage
    const profile = await stored(page, 'GameData.dat');
    const desktopProfile = Array.from(readFileSync(join(other, 'GameData.dat')));
    check(same(profile, desktopProfile), 'the imported profile is kept byte for byte',
      `${profile ? profile.length : 'no'} bytes in the browser, ${desktopProfile.length} on the desktop`);

    // Replays chosen in the browser: a damaged one says why, a desktop's one plays and verifies.
    const text = readFileSync(join(other, 'last_run.replay'), 'utf8');
    writeFileSync(join(work, 'damaged.replay'), text.replace('result ', 'result 9'));
    writeFileSync(join(work, 'kagehop-desktop.replay'), text);
    await toMenu(page);
    await settingsPage(page, 'SettingsStatsButton');
    await choose(page, 'StatsOpenReplay', join(work, 'damaged.replay'));
    const line = lastLine(await waitNotice(page, 'Cannot play damaged.replay'));
    check(line.startsWith('Cannot play damaged.replay: damaged'), 'a damaged replay gets one line',
      line);
    await choose(page, 'StatsOpenReplay', join(work, 'kagehop-desktop.replay'));
    await page.waitForURL(/\?replay/, { timeout: 15000 });
    check(await waitFor(page, () => window.kagehop && window.kagehop.started(), undefined, 60000),
      'the replay viewer opens');
    const verdict = await waitNotice(page, 'The replay verifies', 120000);
    check(lastLine(verdict).startsWith('The replay verifies'),
      'the desktop\'s replay verifies in the browser', lastLine(verdict));
    await page.screenshot({ path: join(work, 'viewer.png') });
    await page.keyboard.press('Escape');
    check(await waitFor(page, () => !/replay/.test(location.search) && window.kagehop &&
      window.kagehop.started(), undefined, 60000), 'Esc goes back to the game');
  } finally {
    await browser.close();
    server.kill();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.log(`FAIL ${e.stack ?? e}`);
  process.exit(1);
});
