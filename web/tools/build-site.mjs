// Lays out the browser build's site from the linked program, the assets and the page:
//   node web/tools/build-site.mjs OUT_DIR LINK_DIR ASSET_DIR PAGE_DIR NODE_MODULES [FONT ...]
// Every file but the page's address (index.html), the manifest and the service worker gets a
// name with a hash of its content, so a browser may keep it for a year. The assets go in two
// packs: "start" (the scene files, the fonts and what the loading scene draws) comes with the
// program, before the first frame; "game" (the rest: the menu's and the run's pictures, sounds
// and music) comes while the loading scene shows. Pictures go at their 1x density only: the
// page draws within a pixel budget that never enlarges them (page.js). Every file is stored
// compressed beside itself (.br, .gz) for the server, and the service worker gets the list of
// files to keep for offline play (workbox-build).
import { createHash } from 'node:crypto';
import {
  existsSync, mkdirSync, readFileSync, readdirSync, renameSync, rmSync, statSync, writeFileSync,
} from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, extname, join, relative, resolve } from 'node:path';
import { brotliCompressSync, constants as zlib, gzipSync } from 'node:zlib';

const [out, link, assets, page, nodeModules, ...fonts] = process.argv.slice(2).map((a) => resolve(a));
if (!nodeModules) {
  console.error('usage: build-site.mjs OUT_DIR LINK_DIR ASSET_DIR PAGE_DIR NODE_MODULES [FONT ...]');
  process.exit(2);
}
const fresh = `${out}.new`;
rmSync(fresh, { recursive: true, force: true });
mkdirSync(fresh, { recursive: true });

const hashOf = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 10);
const files = {};  // a file's plain name -> its name on the site
const sizes = {};  // a site file -> its size (uncompressed)
function put(name, bytes, hashed = true) {
  const ext = extname(name);
  const site = hashed ? `${name.slice(0, -ext.length)}.${hashOf(bytes)}${ext}` : name;
  mkdirSync(dirname(join(fresh, site)), { recursive: true });
  writeFileSync(join(fresh, site), bytes);
  files[name] = site;
  sizes[site] = bytes.length;
  return site;
}

// ---- the asset packs ----

function walk(dir, found = []) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) walk(path, found);
    else if (entry.isFile()) found.push(path);
  }
  return found;
}
// The game's resource name of a file: its path in the asset folder without density or extension.
const resourceOf = (rel) => rel.replace(/(@[24]x)?(\.slice)?\.[a-z0-9]+$/, '');
const all = walk(assets).map((f) => relative(assets, f).split('\\').join('/'))
  .filter((rel) => !/@[24]x\.png$/.test(rel)).sort();
const byResource = new Map();
for (const rel of all) {
  const key = resourceOf(rel);
  if (!byResource.has(key)) byResource.set(key, []);
  byResource.get(key).push(rel);
}

// What the loading scene reaches: the resources its file names, and theirs in turn.
function reached(rel, seen = new Set()) {
  if (seen.has(rel)) return seen;
  seen.add(rel);
  if (!rel.endsWith('.json')) return seen;
  const text = readFileSync(join(assets, rel), 'utf8');
  for (const [, name] of text.matchAll(/"((?:Sprites|Sounds|Templates|Animations|Abilities)\/[^"]+)"/g))
    for (const f of byResource.get(name) ?? []) reached(f, seen);
  return seen;
}
const first = reached('scenes/Loading.json');
const start = all.filter((rel) => rel.endsWith('.json') || first.has(rel));
const game = all.filter((rel) => !start.includes(rel));

// A pack: a little-endian 32-bit length, a JSON list of [path, size], then the files' bytes.
function pack(name, entries) {
  const parts = entries.map(([path, file]) => [path, readFileSync(file)]);
  const head = Buffer.from(JSON.stringify(parts.map(([path, b]) => [path, b.length])));
  const length = Buffer.alloc(4);
  length.writeUInt32LE(head.length);
  return put(`assets/${name}.pack`, Buffer.concat([length, head, ...parts.map(([, b]) => b)]));
}
const packs = {
  start: pack('start', [...start.map((rel) => [`/assets/${rel}`, join(assets, rel)]),
    ...fonts.filter((f) => existsSync(f)).map((f) => [f, f])]),
  game: pack('game', game.map((rel) => [`/assets/${rel}`, join(assets, rel)])),
};

// ---- the program and the page ----

put('kagehop.wasm', readFileSync(join(link, 'kagehop.wasm')));
const program = readFileSync(join(link, 'kagehop.js'));
put('kagehop.js', program);
// A build with Emscripten's checks names the functions of a fault from the program's bytes,
// which it keeps only when it compiles the program itself (page.js).
const checked = program.includes('WasmOffsetConverter');
// The page's own files: those index.html names (its modules, style and icon).
const pageHtml = readFileSync(join(page, 'index.html'), 'utf8');
for (const [, name] of pageHtml.matchAll(/(?:href|src)="([^":]+)"/g))
  if (existsSync(join(page, name)) && name !== 'manifest.webmanifest')
    put(name, readFileSync(join(page, name)));
for (const f of readdirSync(link).filter((f) => /^icon-.*\.png$/.test(f)))
  put(f, readFileSync(join(link, f)));

const version = hashOf(Buffer.from(JSON.stringify(files)));
const manifest = JSON.parse(readFileSync(join(page, 'manifest.webmanifest'), 'utf8'));
for (const icon of manifest.icons) icon.src = files[icon.src] ?? icon.src;
put('manifest.webmanifest', Buffer.from(JSON.stringify(manifest, null, 2)), false);

// The page's own texts in the game's other languages, from its string tables: those the page's
// scripts look up (text('English ' + 'words', ...)) and index.html's data-text and data-label
// texts. tools/strings/list_texts.py reads them the same way.
function pageTexts() {
  const english = new Set();
  for (const f of readdirSync(page).filter((f) => f.endsWith('.js'))) {
    const source = readFileSync(join(page, f), 'utf8');
    for (const [, literals] of source.matchAll(/\btext\(\s*((?:'(?:[^'\\\n]|\\.)*'\s*\+?\s*)+)/g))
      english.add([...literals.matchAll(/'((?:[^'\\\n]|\\.)*)'/g)]
        .map(([, l]) => l.replace(/\\(.)/g, '$1')).join(''));
  }
  for (const [, words] of pageHtml.matchAll(/\bdata-text>([^<]+)</g)) english.add(words.trim());
  for (const [, words] of pageHtml.matchAll(/\bdata-label="([^"]+)"/g)) english.add(words);
  const texts = {};
  for (const f of readdirSync(join(assets, 'strings')).filter((f) => f.endsWith('.json'))) {
    const code = f.slice(0, -5);
    if (code === 'en') continue;
    const all = JSON.parse(readFileSync(join(assets, 'strings', f), 'utf8'));
    texts[code] = Object.fromEntries([...english].filter((e) => all[e]).map((e) => [e, all[e]]));
  }
  return texts;
}

// index.html names the page's files plainly; the site's copy names them as served, preloads
// what the first frame needs and tells the page the rest.
let html = pageHtml.replace(/(href|src)="([^":]+)"/g, (m, attr, name) =>
  files[name] ? `${attr}="${files[name]}"` : m);
const table = { version, checked, files, sizes: Object.fromEntries(Object.values(files).map((f) => [f, sizes[f]])),
  packs, texts: pageTexts() };
const preload = [
  `<link rel="preload" href="${files['kagehop.wasm']}" as="fetch" crossorigin>`,
  `<link rel="preload" href="${packs.start}" as="fetch" crossorigin>`,
  `<link rel="preload" href="${files['kagehop.js']}" as="script">`,
  `<script>window.kagehopSite = ${JSON.stringify(table)};</script>`,
].join('\n  ');
html = html.replace('</head>', `  ${preload}\n</head>`);
put('index.html', Buffer.from(html), false);

// ---- offline: the service worker with the list of every file, by revision ----

const require = createRequire(join(nodeModules, 'noop.js'));
const { injectManifest } = require('workbox-build');
writeFileSync(join(fresh, 'sw.source.js'),
  readFileSync(join(page, 'sw.js'), 'utf8').replace('__VERSION__', version));
const { count, size, warnings } = await injectManifest({
  swSrc: join(fresh, 'sw.source.js'),
  swDest: join(fresh, 'sw.js'),
  globDirectory: fresh,
  globPatterns: ['**/*'],
  globIgnores: ['sw.js', 'sw.source.js', '**/*.gz', '**/*.br'],
  // A hashed name is its own revision.
  dontCacheBustURLsMatching: /\.[0-9a-f]{10}\./,
  maximumFileSizeToCacheInBytes: 64 * 1024 * 1024,
});
for (const w of warnings) console.warn(`service worker: ${w}`);
rmSync(join(fresh, 'sw.source.js'));

// ---- every file compressed beside itself ----

for (const rel of walk(fresh).map((f) => relative(fresh, f))) {
  const bytes = readFileSync(join(fresh, rel));
  writeFileSync(join(fresh, `${rel}.gz`), gzipSync(bytes, { level: 9 }));
  writeFileSync(join(fresh, `${rel}.br`), brotliCompressSync(bytes, {
    // The best compression, but for the big programs of the checked builds.
    params: { [zlib.BROTLI_PARAM_QUALITY]: bytes.length < 16e6 ? 11 : 5,
      [zlib.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }));
}

// The new site replaces the old one whole.
rmSync(out, { recursive: true, force: true });
renameSync(fresh, out);
const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
const sent = (name) => statSync(join(out, `${name}.br`)).size;
console.log(`site ${version}: start pack ${kb(sent(packs.start))}, game pack ${kb(sent(packs.game))}, ` +
  `wasm ${kb(sent(files['kagehop.wasm']))} (compressed); ${count} files (${kb(size)}) kept offline`);
