// Starts the game on the page: checks that the browser can run it, shows the loading screen
// while the program and its first files download, draws within a pixel budget, pauses the game
// while a phone is held upright or the page is hidden, and shows what goes wrong (a missing
// feature, a failed download, a fatal error of the program, a save the browser refused).
// The page's other parts (phone.js, offline.js, and any later one) are small modules that use
// window.kagehopPage: its events, its notices and its problem screen.
(function () {
  'use strict';
  var $ = function (id) { return document.getElementById(id); };
  var canvas = $('canvas');
  var site = window.kagehopSite || { files: {}, sizes: {}, packs: {} };

  // ---- the page's texts ----
  // Looked up by their English form in the game's string tables (the site carries the page's
  // part of them), in the game's language: the one it last told the page, else the browser's.
  var tables = site.texts || {};
  var kLanguage = 'kagehop-language';  // localStorage: the game's language, for the next visit
  function languageOf(tag) {
    var code = String(tag || '').toLowerCase().slice(0, 2);
    return tables[code] ? code : 'en';
  }
  function saved(key) {
    try { return localStorage.getItem(key); } catch (e) { return null; }
  }
  // A text of the page in the player's language, its {name} places filled in from values.
  function text(english, values) {
    var table = tables[Page.language] || {};
    return (table[english] || english).replace(/\{(\w+)\}/g, function (m, name) {
      return values && name in values ? String(values[name]) : m;
    });
  }
  // The texts of the page itself: an element's words (data-text), and its label (data-label:
  // aria-label and title).
  function showTexts() {
    document.documentElement.lang = Page.language;
    document.querySelectorAll('[data-text]').forEach(function (e) {
      if (!e.dataset.text) e.dataset.text = e.textContent.trim();
      e.textContent = text(e.dataset.text);
    });
    document.querySelectorAll('[data-label]').forEach(function (e) {
      e.setAttribute('aria-label', text(e.dataset.label));
      if (e.hasAttribute('title')) e.title = text(e.dataset.label);
    });
  }

  // ---- the page's modules meet here ----
  var handlers = {};
  var Page = window.kagehopPage = {
    started: false,  // the game has drawn its first frame
    halted: false,   // a fatal error stopped it
    scene: '',       // the scene it shows
    on: function (event, fn) { (handlers[event] = handlers[event] || []).push(fn); },
    emit: function (event, value) {
      (handlers[event] || []).forEach(function (fn) {
        try { fn(value); } catch (e) { console.warn('page ' + event + ': ' + e); }
      });
    },
    // A line at the top of the page, one per key; an action makes it a button. Empty text
    // removes it.
    notice: function (key, text, action) {
      var box = $('notices'), item = document.getElementById('notice-' + key);
      if (!text) {
        if (item) item.remove();
        return;
      }
      if (!item) {
        item = document.createElement(action ? 'button' : 'div');
        item.id = 'notice-' + key;
        item.className = 'notice';
        box.appendChild(item);
      }
      item.textContent = text;
      item.onclick = action || null;
    },
    problem: showProblem,
    language: languageOf(saved(kLanguage) || navigator.language),
    text: text,
    // The game shows its texts in this language (its setting, or the browser's) from now on.
    setLanguage: function (code) {
      var next = languageOf(code);
      try { localStorage.setItem(kLanguage, next); } catch (e) { /* private mode */ }
      if (next === Page.language) return;
      Page.language = next;
      showTexts();
      Page.emit('language', Page.language);
    },
    // Facts of the page that the game asks for by name (src/app/web/WebPage.h).
    facts: {
      language: function () { return navigator.language || 'en'; },
      reducedMotion: function () {
        return window.matchMedia('(prefers-reduced-motion: reduce)').matches ? '1' : '0';
      },
      vibration: function () {
        return typeof navigator.vibrate === 'function' &&
          window.matchMedia('(pointer: coarse)').matches ? '1' : '0';
      },
    },
  };
  showTexts();

  // The problem screen: what went wrong, the error itself when there is one, and a button to
  // reload when that may help.
  function showProblem(text, detail, reload) {
    $('loading').hidden = true;
    $('problem-text').textContent = text;
    $('problem-detail').textContent = detail || '';
    $('problem-detail').hidden = !detail;
    $('problem-reload').hidden = !reload;
    $('problem').hidden = false;
  }
  $('problem-reload').addEventListener('click', function () { location.reload(); });

  // A fatal error of the program (a trap, an abort, an exception out of a frame): the game
  // stops, nothing more is written over the saves, and the page says so.
  function fatal(what) {
    if (Page.halted) return;
    Page.halted = true;
    Module.kagehopHalted = true;
    try {
      if (Module.pauseMainLoop) Module.pauseMainLoop();
    } catch (e) { /* the runtime may be gone */ }
    var error = what && what.stack ? String(what.stack) : String(what);
    console.error('Kagehop stopped: ' + error);
    showProblem(Page.text('The game stopped because of an error. Your progress saved before ' +
      'it is kept: reload the page to go on.'), error.split('\n').slice(0, 6).join('\n'), true);
    Page.emit('halted', error);
  }
  window.addEventListener('error', function (e) { fatal(e.error || e.message); });
  window.addEventListener('unhandledrejection', function (e) { fatal(e.reason); });

  function hasWebAssembly() {
    try {
      // The smallest valid module: the magic number and version 1.
      return typeof WebAssembly === 'object' &&
        WebAssembly.validate(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0]));
    } catch (e) {
      return false;
    }
  }

  function hasWebGL() {
    try {
      var c = document.createElement('canvas');
      return !!(window.WebGLRenderingContext &&
        (c.getContext('webgl') || c.getContext('experimental-webgl')));
    } catch (e) {
      return false;
    }
  }

  if (!hasWebAssembly()) {
    showProblem(Page.text('This browser cannot run WebAssembly, which the game needs. ' +
      'Open the page in a current version of Chrome, Firefox, Safari or Edge.'));
    return;
  }
  if (!hasWebGL()) {
    showProblem(Page.text('This browser has no WebGL (it may be turned off, or the graphics ' +
      'driver is blocked), and the game needs it to draw. Turn on hardware acceleration in ' +
      'the browser\'s settings, or open the page in another browser.'));
    return;
  }

  // Keeps the page from scrolling or zooming under the fingers (Safari ignores the viewport's
  // user-scalable=no and pinches on its own gesture events).
  var stop = function (e) { e.preventDefault(); };
  ['touchmove', 'gesturestart', 'gesturechange', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, stop, { passive: false });
  });
  canvas.addEventListener('contextmenu', stop);

  // The canvas draws at most this many pixels, whatever the screen's density; the browser
  // scales it up to the screen. Software and phone graphics fill pixels slowly, and the
  // pictures are drawn at their 1x density within it. During a run, frames that keep coming
  // late (45 frames at under 54 per second: their mean, as the display's refresh makes most
  // intervals a whole 16.7 ms even when every third frame is late) lower the budget step by
  // step, down to a floor; a new page starts at the top again.
  var asked = Number(new URLSearchParams(location.search).get('pixels'));
  var topBudget = asked || 1280 * 720, floorBudget = Math.min(topBudget, 800 * 450);
  var pixelBudget = topBudget;
  function pixelRatio() {
    var box = canvas.getBoundingClientRect();
    var css = Math.max(1, box.width * box.height);
    return Math.min(window.devicePixelRatio || 1, Math.sqrt(pixelBudget / css));
  }
  var intervals = [], lastFrame = 0;
  function watchFrames(now) {
    var running = Page.scene === 'gameplay' && !document.hidden && !Page.halted;
    if (running && lastFrame && now - lastFrame < 250) intervals.push(now - lastFrame);
    lastFrame = now;
    if (intervals.length >= 45) {
      var mean = intervals.reduce(function (a, b) { return a + b; }, 0) / intervals.length;
      intervals = [];
      if (mean > 1000 / 54 && pixelBudget > floorBudget) {
        pixelBudget = Math.max(floorBudget, pixelBudget * 0.7);
        window.dispatchEvent(new Event('resize'));  // SDL sizes the canvas anew
        Page.emit('budget', pixelBudget);
      }
    }
    if (!Page.halted) requestAnimationFrame(watchFrames);
  }
  Page.on('started', function () { if (!asked) requestAnimationFrame(watchFrames); });
  Page.pixelBudget = function () { return pixelBudget; };

  // The loading bar: the program and the start pack, by bytes.
  var wasmUrl = site.files['kagehop.wasm'] || 'kagehop.wasm';
  var wasmShare = 0;
  function progress() {
    var packs = Module.kagehopPacks || { start: 0 };
    var a = site.sizes[wasmUrl] || 1, b = site.sizes[site.packs.start] || 1;
    var part = (a * wasmShare + b * packs.start) / (a + b);
    $('bar-fill').style.width = Math.round(100 * part) + '%';
    $('loading').setAttribute('aria-valuenow', String(Math.round(100 * part)));
  }

  var Module = window.Module = {
    canvas: canvas,
    locateFile: function (path) { return site.files[path] || path; },
    kagehopProgress: progress,
    kagehopPixelRatio: pixelRatio,
    kagehopFilesIn: function () { Page.filesIn = true; Page.emit('files'); },
    kagehopFact: function (name) { return Page.facts[name] ? Page.facts[name]() : null; },
    kagehopLanguage: function (code) { Page.setLanguage(code); },
    kagehopSceneShown: function (scene) {
      Page.scene = scene;
      if (!Page.started) {
        Page.started = true;
        Page.firstFrame = performance.now();  // milliseconds since the navigation began
        $('loading').hidden = true;
        Module.kagehopFetchGame();
        Page.emit('started');
      }
      Page.emit('scene', scene);
    },
    // The program, compiled while it downloads, its bytes counted for the bar (a build with
    // Emscripten's checks compiles it itself, to name the functions of a fault).
    instantiateWasm: site.checked ? undefined : function (imports, done) {
      fetch(wasmUrl, { credentials: 'same-origin' }).then(function (response) {
        if (!response.ok) throw new Error(wasmUrl + ': HTTP ' + response.status);
        var size = site.sizes[wasmUrl] || 1, got = 0;
        if (typeof TransformStream !== 'function') return WebAssembly.instantiateStreaming(response, imports);
        var counted = response.body.pipeThrough(new TransformStream({
          transform: function (chunk, out) {
            got += chunk.length;
            wasmShare = Math.min(1, got / size);
            progress();
            out.enqueue(chunk);
          },
        }));
        return WebAssembly.instantiateStreaming(
          new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }), imports);
      }).then(function (result) {
        done(result.instance, result.module);
      }).catch(function (e) {
        showProblem(Page.text('The game could not be downloaded ({why}). Check the connection ' +
          'and reload the page.', { why: e.message }), '', true);
      });
      return {};
    },
    // The game cannot run (a scene or the window could not be opened, a download failed).
    kagehopFailed: function (text) { showProblem(text, '', true); },
    // After each write of the saves: a refused write is shown until a later one succeeds.
    kagehopStorageChanged: function (ok, text) { Page.notice('storage', ok ? '' : text); },
    kagehopVibrate: function (ms) {
      if (Page.facts.vibration() === '1' && navigator.userActivation &&
          navigator.userActivation.hasBeenActive) navigator.vibrate(ms);
    },
    onAbort: fatal,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

  // A read-only view for the page's test: what the game saved and shows.
  window.kagehop = {
    bestDistance: function () { return Module._kagehop_best_distance(); },
    frames: function () { return Module._kagehop_frames(); },
    // The buttons a tap reaches now, in page pixels.
    buttons: function () {
      var list = JSON.parse(Module.UTF8ToString(Module._kagehop_buttons()));
      var box = canvas.getBoundingClientRect();
      var sx = box.width / canvas.width, sy = box.height / canvas.height;
      return list.map(function (b) {
        return { name: b.name, x: box.left + (b.x + b.w / 2) * sx, y: box.top + (b.y + b.h / 2) * sy,
          w: b.w * sx, h: b.h * sy };
      });
    },
    // The world position of a named object, or null.
    position: function (name) {
      return JSON.parse(Module.UTF8ToString(Module.ccall('kagehop_position', 'number', ['string'],
        [name])));
    },
    storage: function () { return Module.kagehopStorage; },
    started: function () { return Page.started && !Page.halted; },
    halted: function () { return Page.halted; },
    scene: function () { return Page.scene; },
    firstFrame: function () { return Page.firstFrame; },
  };

  // A phone held upright shows the prompt to turn it; the game waits meanwhile. Its sound waits
  // too, and while the page is hidden (the browser then stops drawing it).
  var upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
  function pauseWhileUpright() {
    if (Page.halted) return;
    if (upright.matches) Module.pauseMainLoop();
    else Module.resumeMainLoop();
    holdSound();
  }
  function holdSound() {
    var sound = Module.SDL2 && Module.SDL2.audioContext;
    if (!sound) return;
    if (upright.matches || document.hidden) {
      if (sound.state === 'running') sound.suspend();
    } else if (sound.state === 'suspended' && navigator.userActivation &&
               navigator.userActivation.hasBeenActive) {
      sound.resume();  // only a sound that had started: the first touch starts it
    }
  }
  Page.on('started', function () { if (upright.matches) pauseWhileUpright(); });
  upright.addEventListener('change', function () { if (Page.started) pauseWhileUpright(); });
  // A hidden page pauses the run as losing the focus does.
  document.addEventListener('visibilitychange', function () {
    if (!Page.started || Page.halted) return;
    Module._kagehop_page_hidden(document.hidden ? 1 : 0);
    holdSound();
  });

  // The modules have been read (they are deferred, as this one): the program comes now.
  document.addEventListener('DOMContentLoaded', function () {
    var script = document.createElement('script');
    script.src = site.files['kagehop.js'] || 'kagehop.js';
    script.onerror = function () {
      showProblem(Page.text('The game could not be downloaded. Check the connection and ' +
        'reload the page.'), '', true);
    };
    document.body.appendChild(script);
  });
})();
