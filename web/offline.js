// Offline play and updates. The service worker (sw.js) keeps every file of the game's version
// after the first visit, so the game starts without a network, from the home screen too. When
// a new version has been fetched whole, the page offers "A new version is ready: restart"; the
// new version takes over only when the player chooses it (or when no page of the old one is
// open), never under a run. The browser is asked to keep the game's storage (the saves) even
// when space runs short.
(function () {
  'use strict';
  var Page = window.kagehopPage;
  if (!Page) return;

  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persisted().then(function (kept) {
      return kept || navigator.storage.persist();
    }).then(function (kept) { Page.persisted = kept; }).catch(function () {});
  }

  if (!('serviceWorker' in navigator)) return;
  var restarting = false;
  function offer(worker) {
    Page.updateReady = true;
    Page.notice('update', Page.text('A new version is ready: restart'), function () {
      Page.notice('update', '');
      restarting = true;
      worker.postMessage('restart');
    });
  }
  // The new version took over (after "restart"): the page starts again on it.
  navigator.serviceWorker.addEventListener('controllerchange', function () {
    if (restarting) location.reload();
  });
  // Registered once the game's files are in: the worker then copies them from the browser's
  // cache instead of downloading them a second time during the first visit.
  Page.on('files', function () {
    // Offline, the browser cannot look for a new worker: the one it has goes on.
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      return navigator.serviceWorker.getRegistration().then(function (reg) {
        if (!reg) throw e;
        return reg;
      });
    }).then(function (reg) {
      Page.serviceWorker = reg;
      if (reg.waiting && navigator.serviceWorker.controller) offer(reg.waiting);
      reg.addEventListener('updatefound', function () {
        var worker = reg.installing;
        if (!worker) return;
        worker.addEventListener('statechange', function () {
          // A first install needs no restart; a later one is a new version waiting.
          if (worker.state === 'installed' && navigator.serviceWorker.controller) offer(worker);
        });
      });
      // A game left open for long looks for a new version when it comes back to the front.
      document.addEventListener('visibilitychange', function () {
        if (!document.hidden) reg.update().catch(function () {});
      });
    }).catch(function (e) {
      console.warn('The game cannot be kept for offline play: ' + e.message);
    });
  });
})();
