// Serves the browser build on this machine only: node web/serve.mjs SITE_DIR [PORT]
// (PORT 0 picks a free one). Prints the page's URL. Each file goes out as the build stored it
// compressed beside itself (.br, else .gz) when the browser takes that. A name with a hash of
// its content in it never changes, so a browser keeps it for a year without asking; the rest
// (the page's address, the manifest, the service worker) is asked for again each time, and
// answered "not modified" while it is the same (its ETag).
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

const site = resolve(process.argv[2] ?? 'build/web/site');
const port = Number(process.argv[3] ?? 8080);
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.wasm': 'application/wasm',
  '.pack': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};
const hashed = /\.[0-9a-f]{10}\.[a-z]+$/;
const read = new Map();  // path -> { mtimeMs, bytes, etag }, read once per change

async function load(file) {
  const info = await stat(file);
  if (!info.isFile()) throw new Error('not a file');
  const kept = read.get(file);
  if (kept && kept.mtimeMs === info.mtimeMs) return kept;
  const bytes = await readFile(file);
  const entry = { mtimeMs: info.mtimeMs, bytes,
    etag: `"${createHash('sha256').update(bytes).digest('hex').slice(0, 20)}"` };
  read.set(file, entry);
  return entry;
}

// The stored form the browser takes: [file, encoding or null].
async function pick(file, accepted) {
  for (const [ext, encoding] of [['.br', 'br'], ['.gz', 'gzip']]) {
    if (!new RegExp(`\\b${encoding}\\b`).test(accepted)) continue;
    try {
      return [await load(file + ext), encoding];
    } catch {
      // not stored compressed
    }
  }
  return [await load(file), null];
}

const server = createServer(async (req, res) => {
  let path;
  try {
    path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  } catch {
    res.writeHead(400).end();
    return;
  }
  if (path.endsWith('/')) path += 'index.html';
  const file = normalize(join(site, path));
  if (file !== site && !file.startsWith(site + sep)) {
    res.writeHead(403).end();
    return;
  }
  try {
    const [entry, encoding] = await pick(file, req.headers['accept-encoding'] ?? '');
    const headers = {
      'Content-Type': types[extname(file)] ?? 'application/octet-stream',
      'Cache-Control': hashed.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
      ETag: entry.etag,
      Vary: 'Accept-Encoding',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    if (req.headers['if-none-match'] === entry.etag) {
      res.writeHead(304, headers).end();
      return;
    }
    headers['Content-Length'] = entry.bytes.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : entry.bytes);
  } catch {
    res.writeHead(404, { 'Content-Type': 'text/plain', 'Cache-Control': 'no-cache' })
      .end('not found\n');
  }
});

server.on('error', (e) => {
  console.error(e.code === 'EADDRINUSE'
    ? `Port ${port} is taken; bash scripts/web.sh --port N serves on another.`
    : `Cannot serve the game: ${e.message}`);
  process.exit(1);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`Kagehop is served at http://127.0.0.1:${server.address().port}/`);
});
