// Serves the browser build on this machine only: node web/serve.mjs SITE_DIR [PORT]
// (PORT 0 picks a free one). Files go out gzip-compressed to browsers that take it, and are
// never cached, so a rebuilt game is what the next reload gets. Prints the page's URL.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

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
  '.data': 'application/octet-stream',
  '.json': 'application/json',
};
const zipped = new Map();  // path -> { mtimeMs, bytes }, compressed once per change

async function body(file, gzip) {
  const info = await stat(file);
  if (!info.isFile()) throw new Error('not a file');
  if (!gzip) return readFile(file);
  const kept = zipped.get(file);
  if (kept && kept.mtimeMs === info.mtimeMs) return kept.bytes;
  const bytes = gzipSync(await readFile(file), { level: 9 });
  zipped.set(file, { mtimeMs: info.mtimeMs, bytes });
  return bytes;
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
  const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] ?? '');
  try {
    const bytes = await body(file, gzip);
    const headers = {
      'Content-Type': types[extname(file)] ?? 'application/octet-stream',
      'Content-Length': bytes.length,
      'Cache-Control': 'no-cache',
    };
    if (gzip) headers['Content-Encoding'] = 'gzip';
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : bytes);
  } catch {
    res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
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
