// The browser test's account: a line per check, the figures measured, the errors of every page,
// and the closing count.
import { mkdirSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { join } from 'node:path';

let shots = '.';
// The folder of the screenshots (those of failed waits too).
export function shotsIn(dir) {
  shots = dir;
  mkdirSync(dir, { recursive: true });
  return dir;
}

// The frame rates and the time to the first frame depend on the machine: on a busy one (load
// above half its cores, as CI's may be) they are printed against their targets and only a
// floor is checked; the bytes, sizes and behaviours are checked everywhere.
export const busy = loadavg()[0] > cpus().length / 2;

let passed = 0;
let failed = 0;
export function check(ok, what, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
  return ok;
}
const figures = [];
export function figure(what, value, unit, target) {
  figures.push(`${what}: ${value} ${unit}${target ? ` (target ${target})` : ''}`);
  console.log(`     ${what}: ${value} ${unit}${target ? ` (target ${target})` : ''}`);
}
// Errors of every page: uncaught exceptions, traps, the program's aborts (but the one thrown on
// purpose to see the problem screen).
export const errors = [];
export const onPurpose = 'a test of the problem screen';
export function watch(page, where) {
  page.on('pageerror', (e) => {
    if (e.message.includes(onPurpose)) return;
    errors.push(`${where}: ${e.message}`);
    console.log(`     page error (${where}): ${e.stack ?? e.message}`);
  });
  page.on('console', (m) => {
    if (process.env.KAGEHOP_CONSOLE) console.log(`     console (${where}): ${m.text()}`);
    if (/Kagehop stopped|RuntimeError|Aborted\(|abort\(/.test(m.text()) && !m.text().includes(onPurpose))
      errors.push(`${where}: ${m.text().slice(0, 300)}`);
  });
}

export async function waitFor(page, what, fn, arg, timeout = 30000) {
  try {
    await page.waitForFunction(fn, arg, { timeout, polling: 50 });
    return true;
  } catch {
    const shot = join(shots, `failed-${failed + 1}.png`);
    await page.screenshot({ path: shot }).catch(() => {});
    return check(false, what, `not within ${timeout / 1000} s; the page then: ${shot}`);
  }
}

// The figures, the screenshots' folder and "N passed, N failed"; the exit status.
export function summary() {
  console.log(`\nfigures${busy ? ' (on a busy machine: load above half the cores)' : ''}:`);
  for (const f of figures) console.log(`  ${f}`);
  console.log(`screenshots in ${shots}`);
  console.log(`${passed} passed, ${failed} failed`);
  return failed === 0 && passed > 0 ? 0 : 1;
}
