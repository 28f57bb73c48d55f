// Plays the browser build by touch in headless Chromium for a long time, as a restless player:
//   node web/test/soak.mjs SITE_DIR NODE_MODULES_DIR [MINUTES] [CPU_SLOWDOWN]
// Runs back to back (steered, or left to fall), the pause button and its panel, the menu's
// panels and buttons at random, the continue offer taken or declined, the page hidden and shown
// again, and now and then a reload. Stops at the first page error, trap or frozen game and
// prints it; otherwise prints what it did and "1 passed, 0 failed".
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import {
  buttons, chromiumArgs, chromiumPath, frames, ninja, playSpot, playwright, serve, sleep, steer,
} from './lib.mjs';

const site = resolve(process.argv[2] ?? 'build/web/site');
const { chromium } = playwright(resolve(process.argv[3] ?? 'build/web-node/node_modules'));
const minutes = Number(process.argv[4] ?? 30);
const slowdown = Number(process.argv[5] ?? 1);

// A seeded generator, so that a failing soak can be told apart from the next by its seed.
let seed = Number(process.env.KAGEHOP_SOAK_SEED ?? Date.now() % 100000);
const firstSeed = seed;
const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
const pick = (list) => list[Math.floor(random() * list.length)];

// Buttons a restless player presses; the full screen and the reload of the page aside.
const never = new Set(['Quit']);

const counts = {};
const count = (what) => { counts[what] = (counts[what] ?? 0) + 1; };

async function main() {
  const { server, url } = await serve(site);
  const profile = mkdtempSync(join(tmpdir(), 'kagehop-soak-'));
  const errors = [];
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true, args: chromiumArgs(),
    viewport: { width: 915, height: 412 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2,
  });
  try {
    const page = context.pages()[0] ?? (await context.newPage());
    page.on('pageerror', (e) => errors.push(`page error: ${e.stack ?? e.message}`));
    page.on('console', (m) => {
      if (m.type() === 'error') errors.push(`console error: ${m.text().slice(0, 4000)}`);
    });
    const cdp = await context.newCDPSession(page);
    if (slowdown > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
    const load = async () => {
      await page.goto(url);
      await page.waitForFunction(() => window.kagehop && window.kagehop.started(), undefined,
        { timeout: 120000, polling: 100 });
      count('page loads');
    };
    await load();
    const end = Date.now() + minutes * 60000;
    let lastFrames = await frames(page), lastMoved = Date.now();
    while (Date.now() < end && errors.length === 0) {
      const halted = await page.evaluate(() => !!(window.kagehop.halted && window.kagehop.halted()));
      if (halted) {
        errors.push(`the page shows its problem screen: ${await page.textContent('#problem')}`);
        break;
      }
      const n = await frames(page);
      if (n !== lastFrames) lastMoved = Date.now();
      else if (Date.now() - lastMoved > 20000) {
        errors.push('the game drew no frame for 20 s');
        break;
      }
      lastFrames = n;
      const roll = random();
      const shown = (await buttons(page)).filter((b) => !never.has(b.name));
      const inRun = (await ninja(page)) !== null;
      if (inRun && roll < 0.55) {
        await steer(page, 500 + random() * 3000);  // a stretch of steering
        count('steered stretches');
      } else if (inRun && roll < 0.62) {
        await sleep(2000 + random() * 2000);  // let it fall: a fatal hit
        count('falls');
      } else if (roll < 0.9 && shown.length > 0) {
        // Mostly back into a run; else any button the game shows.
        const next = shown.find((b) => ['OverRestart', 'Play', 'CloseHelp', 'NoThanks', 'Resume']
          .includes(b.name));
        const b = next && random() < 0.6 ? next : pick(shown);
        await page.touchscreen.tap(b.x, b.y);
        count(`taps on ${b.name}`);
        await sleep(150 + random() * 600);
      } else if (roll < 0.97) {
        // The page hidden (another app) and shown again.
        const set = (hidden) => page.evaluate((hidden) => {
          Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
          Object.defineProperty(document, 'visibilityState',
            { value: hidden ? 'hidden' : 'visible', configurable: true });
          document.dispatchEvent(new Event('visibilitychange'));
        }, hidden);
        await set(true);
        await sleep(300 + random() * 1500);
        await set(false);
        count('hidden and shown');
      } else if (roll < 0.985) {
        const [x, y] = playSpot(page);
        for (let i = 0; i < 8; i++) await page.touchscreen.tap(x + i * 3, y);  // a burst of taps
        count('tap bursts');
      } else {
        await load();
      }
    }
  } finally {
    await context.close();
    server.kill();
    rmSync(profile, { recursive: true, force: true });
  }
  const did = Object.entries(counts).sort((a, b) => b[1] - a[1]).map(([k, v]) => `${v} ${k}`);
  console.log(`soak of ${minutes} min (seed ${firstSeed}, CPU ${slowdown}x slower): ${did.join(', ')}`);
  for (const e of errors) console.log(`FAIL ${e}`);
  console.log(`${errors.length === 0 ? 1 : 0} passed, ${errors.length === 0 ? 0 : 1} failed`);
  process.exit(errors.length === 0 ? 0 : 1);
}

await main();
