// The game's calls into transfer.js (see src/app/web/WebTransfer.cpp).
mergeInto(LibraryManager.library, {
  // Downloads the file at path under name.
  kagehop_download: function (path, name) {
    Module.kagehopDownload(UTF8ToString(path), UTF8ToString(name));
  },
  // Opens the browser's file chooser for a progress archive or a replay.
  kagehop_choose: function (kind) {
    Module.kagehopChoose(UTF8ToString(kind));
  },
  // Plays the replay file at path in the viewer.
  kagehop_view: function (path, name) {
    var text = new TextDecoder().decode(FS.readFile(UTF8ToString(path)));
    Module.kagehopView(text, UTF8ToString(name));
  },
  // Whether this page is the replay viewer (its replay and the replay's name are then in
  // /tmp/kagehop-transfer/viewed.replay and viewed.name).
  kagehop_viewing: function () {
    return Module.kagehopViewing ? 1 : 0;
  },
  // Back from the viewer to the game.
  kagehop_leave_viewer: function () {
    Module.kagehopLeaveViewer();
  },
});
