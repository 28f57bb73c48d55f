// The game's data folder (/kagehop) lives in the browser's storage (IndexedDB, through
// Emscripten's IDBFS): it is read before the game starts and written back after each save.
// One write runs at a time; a save that comes during a write is written after it. A failed
// write leaves the stored copy as it was, the page says so, and the next save tries again.
// When the stored copy could not be read, nothing is written over it, nor after a fatal error
// of the program (what it saved before stays).
//
// One tab at a time: the tab that plays holds a Web Lock on the data folder, and only that tab
// reads or writes it. Another tab shows "Kagehop is open in another tab" and a button that takes
// the game over: the playing tab then stops, saves, lets the lock go and shows the same notice.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var storage = { readable: true, writing: false, again: false, written: 0, failed: 0,
    owner: false, waiting: [] };
  Module.kagehopStorage = storage;
  var report = function (ok, text) {
    if (Module.kagehopStorageChanged) Module.kagehopStorageChanged(ok, text);
  };

  // ---- one tab at a time ----

  var kLock = 'kagehop-data';
  var kTakeOver = 'kagehop-take-over';  // sessionStorage: this tab asked to play (a reload)
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('kagehop') : null;
  var release = null;  // lets the lock go

  function notice(show) {
    var box = document.getElementById('kagehop-tabs');
    if (!show) {
      if (box) {
        box.hidden = true;
        box.style.display = 'none';
      }
      return;
    }
    if (!box) {
      box = document.createElement('div');
      box.id = 'kagehop-tabs';
      box.setAttribute('role', 'alertdialog');
      box.style.cssText = 'position:fixed;inset:0;z-index:1000;' +
        'flex-direction:column;align-items:center;justify-content:center;gap:1.2em;' +
        'background:#1b1a26;color:#fff;font:1.3em sans-serif;text-align:center;padding:1em';
      var text = document.createElement('p');
      text.textContent = window.kagehopPage.text('Kagehop is open in another tab');
      var button = document.createElement('button');
      button.textContent = window.kagehopPage.text('Play here');
      button.style.cssText = 'font:inherit;padding:.6em 1.8em;border:0;border-radius:.5em;' +
        'background:#f2c14e;color:#1b1a26;cursor:pointer';
      button.onclick = playHere;
      box.appendChild(text);
      box.appendChild(button);
      document.body.appendChild(box);
    }
    box.hidden = false;
    box.style.display = 'flex';
  }

  // Holds the lock until release() is called; then calls granted.
  function hold(lock, granted) {
    storage.owner = true;
    notice(false);
    granted();
    return new Promise(function (resolve) { release = resolve; });
  }

  // Takes the lock for this tab, then calls granted. A tab that has not asked to take the game
  // over tries a few times (a tab being reloaded lets its lock go a moment after the new page
  // starts), then shows the notice.
  function takeLock(granted) {
    // The replay viewer (this page on "?replay") plays in a folder of its own in memory: it
    // neither holds the game nor writes its storage.
    if (/[?&]replay\b/.test(location.search)) return granted();
    if (!navigator.locks) {  // an older browser: no guard between tabs
      storage.owner = true;
      return granted();
    }
    var asked = sessionStorage.getItem(kTakeOver) === '1';
    sessionStorage.removeItem(kTakeOver);
    if (asked) return takeOver(granted);
    var tries = 0;
    var attempt = function () {
      navigator.locks.request(kLock, { ifAvailable: true }, function (lock) {
        if (lock) return hold(lock, granted);
        if (++tries < 6) setTimeout(attempt, 250);
        else {
          storage.start = granted;
          notice(true);
        }
        return null;
      });
    };
    attempt();
  }

  // Asks the playing tab to stop, and takes the lock once it has saved and let it go.
  function takeOver(granted) {
    if (channel) channel.postMessage({ type: 'take-over' });
    navigator.locks.request(kLock, function (lock) { return hold(lock, granted); });
  }

  // "Play here": a tab that has not started takes over; one whose game stopped reloads, so that
  // it reads what the other tab saved.
  function playHere() {
    if (storage.start) {
      var start = storage.start;
      storage.start = null;
      return takeOver(start);
    }
    sessionStorage.setItem(kTakeOver, '1');
    location.reload();
  }

  // Another tab takes the game over: this one stops, saves, lets the lock go.
  if (channel) channel.onmessage = function (e) {
    if (!e.data || e.data.type !== 'take-over' || !storage.owner) return;
    Module.pauseMainLoop();
    Module.resumeMainLoop = function () {};  // it stays stopped
    persist(function () {
      storage.owner = false;
      if (release) release();
      release = null;
      notice(true);
    });
  };

  // ---- the data folder ----

  FS.mkdir('/kagehop');
  FS.mount(IDBFS, {}, '/kagehop');
  addRunDependency('kagehop-storage');
  takeLock(function () {
    FS.syncfs(true, function (error) {
      if (error) {
        storage.readable = false;
        report(false, window.kagehopPage.text('Your saved progress could not be read from ' +
          'this browser\'s storage ({why}). This session\'s progress will not be kept.',
          { why: error }));
      }
      removeRunDependency('kagehop-storage');
    });
  });

  // Writes the data folder to the browser's storage; then (the write after it, if a save came
  // meanwhile) calls done.
  function persist(done) {
    if (done) storage.waiting.push(done);
    var finished = function () {
      var waiting = storage.waiting;
      storage.waiting = [];
      waiting.forEach(function (f) { f(); });
    };
    if (!storage.readable || !storage.owner || Module.kagehopHalted) return finished();
    if (storage.writing) {
      storage.again = true;
      return;
    }
    storage.writing = true;
    FS.syncfs(false, function (error) {
      storage.writing = false;
      if (error) {
        storage.failed++;
        report(false, window.kagehopPage.text('Your progress could not be saved in this ' +
          'browser\'s storage ({why}). The progress saved before is kept; the next save tries ' +
          'again.', { why: error }));
      } else {
        storage.written++;
        report(true, '');
      }
      if (storage.again) {
        storage.again = false;
        persist();
      } else {
        finished();
      }
    });
  }
  Module.kagehopPersist = function () { persist(); };

  // Whatever was written without a save call is copied when the page is hidden or goes away
  // (a phone's browser may never come back to it).
  window.addEventListener('pagehide', function () {
    persist();
  });
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) persist();
  });
});
