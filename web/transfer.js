// What travels between the game and the player's files in the browser (see
// src/app/web/WebTransfer.cpp): an exported replay or progress archive is downloaded; a file the
// player chooses (or drops on the page) comes in: a progress archive is imported, a replay
// plays in the replay viewer, which is this page opened again with "?replay" (the replay kept
// meanwhile in the tab's session storage, never in the saved progress).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var replayKey = 'kagehop-replay', nameKey = 'kagehop-replay-name';
  var viewing = /[?&]replay\b/.test(location.search);
  Module.kagehopViewing = viewing;
  FS.mkdirTree('/tmp/kagehop-transfer');
  if (viewing) {
    var text = sessionStorage.getItem(replayKey);
    if (text !== null) FS.writeFile('/tmp/kagehop-transfer/viewed.replay', text);
    FS.writeFile('/tmp/kagehop-transfer/viewed.name', sessionStorage.getItem(nameKey) || 'replay');
  }

  // Hands a file of the game's to the player: the browser downloads it under this name.
  Module.kagehopDownload = function (path, name) {
    var blob = new Blob([FS.readFile(path)], { type: 'application/octet-stream' });
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  };

  // Plays a replay in the viewer: the page opens again on it.
  Module.kagehopView = function (text, name) {
    try {
      sessionStorage.setItem(replayKey, text);
      sessionStorage.setItem(nameKey, name);
    } catch (e) {
      Module.ccall('kagehop_notice', null, ['string'], [window.kagehopPage.text(
        'The replay is too large for this browser to open ({why})', { why: e })]);
      return;
    }
    Module.kagehopPersist && Module.kagehopPersist();
    location.search = '?replay';
  };
  Module.kagehopLeaveViewer = function () {
    sessionStorage.removeItem(replayKey);
    location.search = '';
  };

  // A file the player gives the game: by its name, a progress archive or a replay.
  var take = function (file) {
    if (!file) return;
    var reader = new FileReader();
    reader.onload = function () {
      // Under its own name (no folders), so that what the game says names it.
      var path = '/tmp/kagehop-transfer/' + (file.name.replace(/[\/]/g, '_') || 'file');
      FS.writeFile(path, new Uint8Array(reader.result));
      if (/\.khp$/i.test(file.name))
        Module.ccall('kagehop_import_progress', null, ['string'], [path]);
      else
        Module.ccall('kagehop_open_replay', null, ['string'], [path]);
    };
    reader.readAsArrayBuffer(file);
  };
  var chooser = document.createElement('input');
  chooser.type = 'file';
  chooser.hidden = true;
  chooser.addEventListener('change', function () {
    take(chooser.files[0]);
    chooser.value = '';
  });
  document.body.appendChild(chooser);
  Module.kagehopChoose = function (kind) {
    chooser.accept = kind === 'progress' ? '.khp' : '.replay';
    chooser.click();
  };
  if (!viewing) {
    document.addEventListener('dragover', function (e) { e.preventDefault(); });
    document.addEventListener('drop', function (e) {
      e.preventDefault();
      take(e.dataTransfer && e.dataTransfer.files[0]);
    });
  }
});
