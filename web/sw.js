// The service worker: keeps every file of one version of the game for offline play, in a cache
// of that version's own. A new version is fetched whole into its own cache while the old one
// goes on serving; it takes over only when no page of the old one is open, or when the page
// asks (the player chose "restart"). The old version's cache is then deleted, so a page is
// never served files of two versions. The build puts the list of files (workbox-build) and the
// version's name in place of their placeholders below.
const VERSION = '__VERSION__';
const CACHE = `kagehop-${VERSION}`;
const FILES = self.__WB_MANIFEST;

// A file's address with its revision, so that a cache in between never hands over an old copy.
// A hashed name has none and may come from the browser's own cache (the page has just
// downloaded it).
const request = (entry) => new Request(new URL(entry.url, self.registration.scope).href +
  (entry.revision ? `?v=${entry.revision}` : ''), { cache: entry.revision ? 'no-cache' : 'default' });
const plain = (entry) => new URL(entry.url, self.registration.scope).href;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Every file or none: a failed download leaves this version uninstalled.
    await Promise.all(FILES.map(async (entry) => {
      const response = await fetch(request(entry));
      if (!response.ok) throw new Error(`${entry.url}: ${response.status}`);
      await cache.put(plain(entry), response);
    }));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('kagehop-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'restart') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET') return;
  const url = new URL(req.url);
  if (url.origin !== self.location.origin) return;
  // The page's address is served as index.html; everything else by its own name.
  const key = req.mode === 'navigate' ? new URL('index.html', self.registration.scope).href
    : url.origin + url.pathname;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(key);
    return kept ?? fetch(req);
  })());
});
