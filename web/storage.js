// The game's data folder (/kagehop) lives in the browser's storage (IndexedDB, through
// Emscripten's IDBFS): it is read before the game starts and written back after each save.
// One write runs at a time; a save that comes during a write is written after it. A failed
// write leaves the stored copy as it was, the page says so, and the next save tries again.
// When the stored copy could not be read, nothing is written over it, nor after a fatal error
// of the program (what it saved before stays).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var storage = { readable: true, writing: false, again: false, written: 0, failed: 0 };
  Module.kagehopStorage = storage;
  var report = function (ok, text) {
    if (Module.kagehopStorageChanged) Module.kagehopStorageChanged(ok, text);
  };

  FS.mkdir('/kagehop');
  FS.mount(IDBFS, {}, '/kagehop');
  addRunDependency('kagehop-storage');
  FS.syncfs(true, function (error) {
    if (error) {
      storage.readable = false;
      report(false, 'Your saved progress could not be read from this browser\'s storage (' +
        error + '). This session\'s progress will not be kept.');
    }
    removeRunDependency('kagehop-storage');
  });

  Module.kagehopPersist = function () {
    if (!storage.readable || Module.kagehopHalted) return;
    if (storage.writing) {
      storage.again = true;
      return;
    }
    storage.writing = true;
    FS.syncfs(false, function (error) {
      storage.writing = false;
      if (error) {
        storage.failed++;
        report(false, 'Your progress could not be saved in this browser\'s storage (' + error +
          '). The progress saved before is kept; the next save tries again.');
      } else {
        storage.written++;
        report(true, '');
      }
      if (storage.again) {
        storage.again = false;
        Module.kagehopPersist();
      }
    });
  };

  // Whatever was written without a save call is copied when the page is hidden or goes away
  // (a phone's browser may never come back to it).
  window.addEventListener('pagehide', function () {
    Module.kagehopPersist();
  });
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) Module.kagehopPersist();
  });
});
