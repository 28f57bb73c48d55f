// The page's side of the game's calls into it (see src/app/web/WebMain.cpp).
mergeInto(LibraryManager.library, {
  // A save was written: copy the data folder to the browser's storage (storage.js).
  // Static SDL2's sound needs these helpers to resume the sound on the first touch or key.
  kagehop_persist__deps: ['$autoResumeAudioContext', '$dynCall'],
  kagehop_persist: function () {
    Module.kagehopPersist();
  },
  // The game cannot run: the page says why.
  kagehop_failed: function (text) {
    Module.kagehopFailed(UTF8ToString(text));
  },
  // The browser's language ("de-AT"), written into the game's buffer.
  kagehop_browser_language: function (out, size) {
    var language = (typeof navigator !== 'undefined' && navigator.language) || '';
    stringToUTF8(language, out, size);
  },
  // Whether the browser asks for reduced motion (1) or not (0).
  kagehop_reduced_motion: function () {
    var query = typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)');
    return query && query.matches ? 1 : 0;
  },
});
