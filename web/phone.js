// What a phone player expects of the page: a full-screen button (or, on browsers without the
// Fullscreen API, how to put the game on the home screen), the screen kept awake during a run
// (Screen Wake Lock), and nothing on the page that a swipe could scroll or refresh (page.css).
(function () {
  'use strict';
  var Page = window.kagehopPage;
  if (!Page) return;
  var $ = function (id) { return document.getElementById(id); };
  var button = $('fullscreen');
  var root = document.documentElement;
  var canFullscreen = !!(root.requestFullscreen || root.webkitRequestFullscreen);
  // Already full screen, or started from the home screen (display: fullscreen).
  var standalone = function () {
    return !!(document.fullscreenElement || document.webkitFullscreenElement) ||
      window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches ||
      navigator.standalone === true;
  };
  var touch = window.matchMedia('(pointer: coarse)').matches;

  // The button shows outside a run (it would sit over the run's pause button), while the page
  // is not full screen, and where there is something to offer: the API, or on a phone the
  // home screen's way.
  function showButton() {
    button.hidden = !Page.started || Page.halted || Page.scene === 'gameplay' || standalone() ||
      !(canFullscreen || touch);
  }
  Page.on('started', showButton);
  Page.on('scene', showButton);
  Page.on('halted', showButton);
  document.addEventListener('fullscreenchange', showButton);
  document.addEventListener('webkitfullscreenchange', showButton);

  button.addEventListener('click', function () {
    if (canFullscreen) {
      var ask = root.requestFullscreen ? root.requestFullscreen({ navigationUI: 'hide' })
        : root.webkitRequestFullscreen();
      Promise.resolve(ask).then(function () {
        // Landscape, where the browser lets a full-screen page choose.
        if (screen.orientation && screen.orientation.lock)
          screen.orientation.lock('landscape').catch(function () {});
      }).catch(function () { homeScreenHelp(); });
    } else {
      homeScreenHelp();
    }
  });

  // Safari on a phone has no full screen for pages: the home screen gives the game the whole
  // screen instead.
  function homeScreenHelp() {
    var apple = /iPhone|iPad|iPod/.test(navigator.userAgent) ||
      (navigator.platform === 'MacIntel' && navigator.maxTouchPoints > 1);
    $('home-screen-text').textContent = apple
      ? Page.text('This browser cannot show a page full screen. Tap the Share button, then ' +
        '"Add to Home Screen": started from there, Kagehop fills the whole screen and plays ' +
        'offline too.')
      : Page.text('This browser cannot show a page full screen. Open its menu and choose ' +
        '"Add to Home screen" or "Install app": started from there, Kagehop fills the whole ' +
        'screen and plays offline too.');
    $('home-screen').hidden = false;
  }
  $('home-screen-close').addEventListener('click', function () { $('home-screen').hidden = true; });

  // The screen stays on during a run (a player steers without touching the screen for a few
  // seconds at a time); the browser lets go of the lock when the page is hidden, so it is
  // asked for again when the page comes back.
  var lock = null;
  function keepAwake() {
    var wanted = Page.scene === 'gameplay' && !Page.halted && !document.hidden;
    if (wanted && !lock && navigator.wakeLock) {
      lock = 'asking';
      navigator.wakeLock.request('screen').then(function (l) {
        lock = l;
        l.addEventListener('release', function () { lock = null; });
        if (Page.scene !== 'gameplay') keepAwake();
      }).catch(function () { lock = null; });
    } else if (!wanted && lock && lock !== 'asking') {
      lock.release().catch(function () {});
      lock = null;
    }
  }
  Page.on('scene', keepAwake);
  Page.on('halted', keepAwake);
  document.addEventListener('visibilitychange', keepAwake);
  Page.wakeLock = function () { return lock && lock !== 'asking' && !lock.released; };
})();
