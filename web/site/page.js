// Starts the game in the page: checks for WebGL 2 first (a browser without it gets a page that
// says so), shows the loading progress, registers the service worker for playing offline, and
// loads the module.
'use strict';

(() => {
  const status = document.getElementById('status');
  const statusText = document.getElementById('status-text');
  const fill = document.getElementById('bar-fill');

  function webgl2() {
    try {
      const canvas = document.createElement('canvas');
      return !!canvas.getContext('webgl2');
    } catch (e) {
      return false;
    }
  }
  if (!webgl2() || typeof WebAssembly != 'object') {
    location.replace('nowebgl.html');
    return;
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('cubewell: no offline play: ' + e));
  }
  // Ask the browser to keep the player's progress when space runs low.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});

  // Nothing opens on a long press, not even outside the canvas.
  addEventListener('contextmenu', (e) => e.preventDefault());
  // Pinch and double-tap zoom on browsers that ignore the viewport's user-scalable=no.
  addEventListener('gesturestart', (e) => e.preventDefault());
  document.addEventListener('dblclick', (e) => e.preventDefault(), {passive: false});

  window.Module = {
    canvas: document.getElementById('canvas'),
    setStatus(text) {
      // "Downloading data... (12/34)"
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) fill.style.width = (100 * Number(m[1]) / Number(m[2])) + '%';
      if (!text) status.classList.add('hidden');
    },
    onRuntimeInitialized() {
      status.classList.add('hidden');
    },
    showNoWebGL2(reason) {
      location.replace('nowebgl.html#' + encodeURIComponent(reason));
    },
  };
  statusText.textContent = 'Loading…';
  const script = document.createElement('script');
  script.src = 'cubewell.js';
  script.onerror = () => { statusText.textContent = 'The game could not be loaded. Check the connection and reload.'; };
  document.body.appendChild(script);
})();
