// The page's side of the game's calls into it (src/app/web/WebMain.cpp, WebPage.cpp). A later
// feature adds one function here and its declaration in WebPage.cpp.
mergeInto(LibraryManager.library, {
  // A save was written: copy the data folder to the browser's storage (storage.js).
  // Static SDL2's sound needs these helpers to resume the sound on the first touch or key.
  kagehop_persist__deps: ['$autoResumeAudioContext', '$dynCall'],
  kagehop_persist: function () {
    Module.kagehopPersist();
  },
  // The game cannot run: the page says why.
  kagehop_failed: function (text) {
    Module.kagehopFailed(window.kagehopPage.text('The game could not start: {why}',
      { why: UTF8ToString(text) }));
  },
  // The share (0 to 1) of a scene's files that has been downloaded (packs.js).
  kagehop_files_arrived: function (scene) {
    return Module.kagehopArrived(UTF8ToString(scene));
  },
  // A fact of the page by name (page.js's facts), as text the game frees; null for none.
  kagehop_page_fact: function (name) {
    var value = Module.kagehopFact ? Module.kagehopFact(UTF8ToString(name)) : null;
    if (value === null || value === undefined) return 0;
    value = String(value);
    var size = lengthBytesUTF8(value) + 1;
    var text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
  },
  // A short vibration, where the device has one.
  kagehop_vibrate: function (milliseconds) {
    if (Module.kagehopVibrate) Module.kagehopVibrate(milliseconds);
  },
  // The pixels per CSS pixel that SDL sizes the canvas with: the screen's density, capped by the
  // page's pixel budget (page.js); the browser scales the canvas up to the screen.
  emscripten_get_device_pixel_ratio: function () {
    return Module.kagehopPixelRatio ? Module.kagehopPixelRatio() : (devicePixelRatio || 1);
  },
  // The game shows its texts in this language ("de"), its setting's or the browser's.
  kagehop_language: function (code) {
    if (Module.kagehopLanguage) Module.kagehopLanguage(UTF8ToString(code));
  },
  // The game shows a new scene ("Loading", "MainMenu", "gameplay").
  kagehop_scene_shown: function (scene) {
    if (Module.kagehopSceneShown) Module.kagehopSceneShown(UTF8ToString(scene));
  },
});
