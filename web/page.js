// Starts the game on the page: checks that the browser can run it, shows the loading bar while
// the program and its data download, pauses the game while a phone is held upright, and shows
// what goes wrong (a missing feature, a failed start, a save the browser's storage refused).
(function () {
  'use strict';
  var $ = function (id) { return document.getElementById(id); };
  var canvas = $('canvas');

  function showProblem(text) {
    $('loading').hidden = true;
    $('problem-text').textContent = text;
    $('problem').hidden = false;
  }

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
    showProblem('This browser cannot run WebAssembly, which the game needs. ' +
      'Open the page in a current version of Chrome, Firefox, Safari or Edge.');
    return;
  }
  if (!hasWebGL()) {
    showProblem('This browser has no WebGL (it may be turned off, or the graphics driver is ' +
      'blocked), and the game needs it to draw. Turn on hardware acceleration in the ' +
      'browser\'s settings, or open the page in another browser.');
    return;
  }

  // Keeps the page from scrolling or zooming under the fingers (Safari ignores the viewport's
  // user-scalable=no and pinches on its own gesture events).
  var stop = function (e) { e.preventDefault(); };
  ['touchmove', 'gesturestart', 'gesturechange', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, stop, { passive: false });
  });
  canvas.addEventListener('contextmenu', stop);

  var notice = $('notice');
  var started = false;

  var Module = window.Module = {
    canvas: canvas,
    // "Downloading data... (loaded/total)" while the packed data comes in.
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        var part = Number(m[1]) / Math.max(1, Number(m[2]));
        $('bar-fill').style.width = Math.round(5 + 90 * part) + '%';
        $('loading-text').textContent = 'Loading… ' + Math.round(100 * part) + ' %';
      } else if (text) {
        $('loading-text').textContent = text.replace('...', '…');
      }
    },
    onRuntimeInitialized: function () {
      $('bar-fill').style.width = '100%';
      $('loading-text').textContent = 'Starting…';
      // The loading screen goes once the game has drawn its first frame.
      var wait = function () {
        if (Module._kagehop_frames() > 0) {
          started = true;
          $('loading').hidden = true;
          pauseWhileUpright();
        } else {
          requestAnimationFrame(wait);
        }
      };
      requestAnimationFrame(wait);
    },
    // The game cannot run (a scene or the window could not be opened).
    kagehopFailed: function (text) {
      showProblem('The game could not start: ' + text);
    },
    // After each write of the saves: a refused write is shown until a later one succeeds.
    kagehopStorageChanged: function (ok, text) {
      notice.textContent = text;
      notice.hidden = ok;
    },
    onAbort: function (what) {
      showProblem('The game stopped because of an error (' + what + '). Reload the page to ' +
        'go on; your saved progress is kept.');
    },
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
    started: function () { return started; },
  };

  // A phone held upright shows the prompt to turn it; the game waits meanwhile. Its sound waits
  // too, and while the page is hidden (the browser then stops drawing it).
  var upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
  function pauseWhileUpright() {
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
  upright.addEventListener('change', function () { if (started) pauseWhileUpright(); });
  document.addEventListener('visibilitychange', function () { if (started) holdSound(); });

  var script = document.createElement('script');
  script.src = 'kagehop.js';
  script.onerror = function () {
    showProblem('The game could not be downloaded. Check the connection and reload the page.');
  };
  document.body.appendChild(script);
})();
