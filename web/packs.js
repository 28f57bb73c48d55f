// The game's asset packs (made by web/tools/build-site.mjs): "start" holds the scene files, the
// fonts and what the loading scene draws, and comes before the program runs; "game" holds the
// rest (the menu's and the run's pictures, sounds and music) and comes while the loading scene
// shows. A scene load waits until its files are there (kagehop_files_arrived in library.js).
// A pack is a little-endian 32-bit length, a JSON list of [path, size] and the files' bytes.
(function () {
  var site = window.kagehopSite;
  var arrived = { start: 0, game: 0 };
  Module.kagehopPacks = arrived;
  // The share of a scene's files that is in the file system: the loading scene needs the start
  // pack, every other scene the game pack too.
  Module.kagehopArrived = function (scene) {
    return scene === 'Loading' ? arrived.start : Math.min(arrived.start, arrived.game);
  };

  function download(name, progress) {
    var url = site.packs[name], size = site.sizes[url] || 1;
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      var reader = response.body.getReader(), parts = [], got = 0;
      var pump = function () {
        return reader.read().then(function (chunk) {
          if (chunk.done) {
            var all = new Uint8Array(got), at = 0;
            parts.forEach(function (p) { all.set(p, at); at += p.length; });
            return all.buffer;
          }
          parts.push(chunk.value);
          got += chunk.value.length;
          progress(Math.min(0.99, got / size));
          return pump();
        });
      };
      return pump();
    });
  }

  function unpack(buffer) {
    var head = new DataView(buffer).getUint32(0, true);
    var list = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, head)));
    var at = 4 + head;
    list.forEach(function (entry) {
      var path = entry[0], size = entry[1];
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, new Uint8Array(buffer, at, size), { canOwn: true });
      at += size;
    });
  }

  // The game pack, tried again (after 1, 2, 4... s, up to 30) when the network fails: the menu
  // waits for it under the loading bar meanwhile.
  function fetchGame(wait) {
    download('game', function (p) { arrived.game = p; }).then(function (buffer) {
      unpack(buffer);
      arrived.game = 1;
      if (Module.kagehopFilesIn) Module.kagehopFilesIn();
    }).catch(function (e) {
      console.warn('The game\'s files could not be downloaded (' + e.message + '); trying again');
      setTimeout(function () { fetchGame(Math.min(30000, wait * 2)); }, wait);
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency('kagehop-start-pack');
    download('start', function (p) {
      arrived.start = p;
      if (Module.kagehopProgress) Module.kagehopProgress();
    }).then(function (buffer) {
      unpack(buffer);
      arrived.start = 1;
      removeRunDependency('kagehop-start-pack');
    }).catch(function (e) {
      Module.kagehopFailed(window.kagehopPage.text('The game could not be downloaded ({why}). ' +
        'Check the connection and reload the page.', { why: e.message }));
    });
  });
  // The rest comes once the loading scene shows, so that it does not slow down the first frame
  // (page.js calls this then), or at once for the replay viewer (this page on "?replay"), whose
  // run needs it before anything is shown.
  var fetching = false;
  Module.kagehopFetchGame = function () {
    if (fetching) return;
    fetching = true;
    fetchGame(1000);
  };
  if (/[?&]replay\b/.test(location.search)) Module.kagehopFetchGame();
})();
