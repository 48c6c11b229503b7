// The page's side of the game module (emscripten --pre-js): the command line from the page's
// address, the player's folder kept in IndexedDB, sound that waits for a gesture, the safe area,
// and what the page and its tests are told.
'use strict';

// Every line the game prints, for the page's tests. (Not Module.stdout: that name is the
// runtime's own option, a function taking each byte of stdout, and anything else there makes
// every write to stdout fail.)
Module.printedLines = [];
Module.print = (text) => {
  Module.printedLines.push(text);
  console.log(text);
};
Module.printErr = (text) => console.warn(text);

// --- The command line -------------------------------------------------------------------------
// Options a page's address may carry (?seed=7&level=Tower&lang=ru&autoplay&games=3): the run's
// choices only, never where data is read from or written to. A test harness may hand the whole
// command line over in window.cubewellArguments instead, with an input script's text in
// window.cubewellInputScript.
const kPageOptions = {
  'seed': true, 'level': true, 'lang': true, 'dt': true, 'fps': true, 'frames': true,
  'bot-skill': true, 'games': true, 'autoplay': false, 'bot-stays': false, 'headless': false,
  'sign-in': true, 'video': true, 'video-end': true,
};
function pageArguments() {
  if (Array.isArray(window.cubewellArguments)) return window.cubewellArguments.map(String);
  const args = [];
  // (No destructuring in for-of here: the build's minifier drops it.)
  for (const pair of new URLSearchParams(location.search)) {
    const name = pair[0], value = pair[1];
    if (!(name in kPageOptions)) continue;
    args.push('--' + name);
    if (kPageOptions[name]) args.push(value);
  }
  return args;
}
// The replay of a page's run is kept in the page's memory only: the stored folder holds the
// player's progress, which is copied to IndexedDB after every change. (A run that plays a replay
// back records none.)
Module.arguments = pageArguments();
if (!Module.arguments.includes('--replay')) Module.arguments.push('--record', '/tmp/run.replay');
if (typeof window.cubewellInputScript == 'string') {
  Module.arguments.push('--input', '/tmp/input.script');
}

// A test harness may also hand over files for the run in window.cubewellFiles, absolute path ->
// text or an array of bytes: written into the page's memory once the game's data is unpacked
// and before the game starts, over the packed data where they meet it (a test's own level, a
// replay to play back). Nothing of it is stored.
function writeHandedFiles() {
  const files = window.cubewellFiles;
  if (!files || typeof files != 'object') return;
  for (const path of Object.keys(files)) {
    const parts = path.split('/').filter((p) => p);
    let dir = '';
    for (const part of parts.slice(0, -1)) {
      dir += '/' + part;
      if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
    }
    const contents = files[path];
    FS.writeFile(path, typeof contents == 'string' ? contents : new Uint8Array(contents));
  }
}
const pageRuntimeInitialized = Module.onRuntimeInitialized;
Module.onRuntimeInitialized = () => {
  writeHandedFiles();
  if (pageRuntimeInitialized) pageRuntimeInitialized();
};

// --- The player's folder ----------------------------------------------------------------------
// /player lives in memory and is copied to and from one IndexedDB store, a record per file or
// folder keyed by its path. A sync writes what changed since the last one in one transaction,
// with strict durability where the browser offers it: the data counts as stored when the
// transaction completes. Faults are numbered as the engine's SaveFault.
const kFolder = '/player';
const kDatabase = 'cubewell-player';
const kStore = 'files';
const Fault = {None: 0, Unavailable: 4, Denied: 6, Cleared: 7, StorageFull: 8};
const storage = {
  db: null,          // the open database, null when closed
  loaded: false,     // the stored copy was read into /player
  loadError: '',     // why it could not be (nothing is written over it then)
  stamps: new Map(), // path -> modification time as last stored
  busy: false,
  closed: false,     // the browser closed the database under the page (site data cleared)
};
Module.storage = storage;

function faultOf(error) {
  const name = error && error.name;
  if (name === 'QuotaExceededError') return Fault.StorageFull;
  if (name === 'SecurityError' || name === 'InvalidAccessError') return Fault.Denied;
  return Fault.Unavailable;
}
function describe(error) {
  if (!error) return 'unknown error';
  return (error.name ? error.name + ': ' : '') + (error.message || String(error));
}

function openDatabase() {
  return new Promise((resolve, reject) => {
    let request;
    try {
      if (typeof indexedDB == 'undefined' || !indexedDB) {
        const e = new Error('this browser gives the page no IndexedDB');
        e.name = 'SecurityError';
        throw e;
      }
      request = indexedDB.open(kDatabase, 1);
    } catch (e) {
      reject(e);
      return;
    }
    request.onupgradeneeded = () => {
      if (!request.result.objectStoreNames.contains(kStore))
        request.result.createObjectStore(kStore);
    };
    request.onsuccess = () => {
      const db = request.result;
      // Closed by the browser, not by the page: the site's data was cleared (or the disk went).
      // The page's copy is then the only one: it is stored anew now, not at the next change
      // (before the game runs, its first change stores everything anew).
      db.onclose = () => {
        storage.db = null;
        storage.closed = true;
        if (Module.calledRun) Module._cubewell_storage_lost();
      };
      // Another page opening a newer version: let it.
      db.onversionchange = () => db.close();
      resolve(db);
    };
    request.onerror = (e) => {
      e.preventDefault();
      reject(request.error);
    };
    request.onblocked = () => reject(new Error('the stored data is held by another tab'));
  });
}

function readAll(db) {
  return new Promise((resolve, reject) => {
    const entries = new Map();
    const tx = db.transaction(kStore, 'readonly');
    const cursor = tx.objectStore(kStore).openCursor();
    cursor.onsuccess = () => {
      const c = cursor.result;
      if (!c) return;
      entries.set(c.key, c.value);
      c.continue();
    };
    tx.oncomplete = () => resolve(entries);
    tx.onerror = (e) => { e.preventDefault(); reject(tx.error); };
    tx.onabort = () => reject(tx.error || new Error('aborted'));
  });
}

// A file's signature: its time, size and a hash of its bytes (two writes within one
// millisecond keep the time, not the bytes).
function signature(stat, contents) {
  let hash = 0x811c9dc5;
  if (contents) for (let i = 0; i < contents.length; ++i) hash = Math.imul(hash ^ contents[i], 0x01000193);
  return stat.mtime.getTime() + ':' + (contents ? contents.length : -1) + ':' + (hash >>> 0);
}

// What /player holds: path -> {mode, mtime, stamp, contents} (folders have no contents).
function localEntries() {
  const entries = new Map();
  const walk = (path) => {
    for (const name of FS.readdir(path)) {
      if (name === '.' || name === '..') continue;
      const child = path + '/' + name;
      const stat = FS.lstat(child);
      if (FS.isDir(stat.mode)) {
        entries.set(child, {mode: stat.mode, mtime: stat.mtime.getTime(), stamp: 'folder'});
        walk(child);
      } else if (FS.isFile(stat.mode)) {
        const contents = FS.readFile(child);
        entries.set(child, {mode: stat.mode, mtime: stat.mtime.getTime(), contents,
                            stamp: signature(stat, contents)});
      }
    }
  };
  walk(kFolder);
  return entries;
}

async function loadFolder() {
  FS.mkdir(kFolder);
  try {
    storage.db = await openDatabase();
    const stored = await readAll(storage.db);
    // Folders first, by their depth, then the files into them.
    const paths = Array.from(stored.keys()).sort((a, b) => a.split('/').length - b.split('/').length || (a < b ? -1 : a > b ? 1 : 0));
    for (const path of paths) {
      const entry = stored.get(path);
      if (!path.startsWith(kFolder + '/')) continue;
      if (FS.isDir(entry.mode)) {
        try { FS.mkdir(path, entry.mode & 0o777); } catch (e) { /* there already */ }
      } else {
        FS.writeFile(path, entry.contents, {canOwn: true});
        FS.chmod(path, entry.mode & 0o777);
      }
      FS.utime(path, entry.mtime, entry.mtime);
      storage.stamps.set(path, FS.isDir(entry.mode) ? 'folder' : signature(FS.stat(path), entry.contents));
    }
    storage.loaded = true;
  } catch (e) {
    storage.loadError = describe(e);
    storage.loadFault = faultOf(e);
    console.warn('cubewell: the stored game data cannot be read: ' + storage.loadError);
  }
}

function writeChanges(db) {
  return new Promise((resolve, reject) => {
    const local = localEntries();
    let tx;
    try {
      tx = db.transaction(kStore, 'readwrite', {durability: 'strict'});
    } catch (e) {
      reject(e);
      return;
    }
    const store = tx.objectStore(kStore);
    const written = new Map();
    for (const pair of local) {
      const path = pair[0], entry = pair[1];
      if (storage.stamps.get(path) === entry.stamp) continue;
      const record = {mode: entry.mode, mtime: entry.mtime};
      if (entry.contents) record.contents = entry.contents;
      store.put(record, path);
      written.set(path, entry.stamp);
    }
    const removed = [];
    for (const path of storage.stamps.keys()) {
      if (!local.has(path)) {
        store.delete(path);
        removed.push(path);
      }
    }
    tx.oncomplete = () => {
      for (const pair of written) storage.stamps.set(pair[0], pair[1]);
      for (const path of removed) storage.stamps.delete(path);
      resolve();
    };
    tx.onerror = (e) => { e.preventDefault(); };
    tx.onabort = () => reject(tx.error || new Error('the browser dropped the change'));
  });
}

// Milliseconds between tries to open the database again after the browser deleted it.
const kReopenWaits = [50, 250, 1000];

// Stores the changes up to `generation`; the engine hears of the outcome.
Module.syncStorage = (generation) => {
  // `restored`: the stored copy had been deleted and everything was stored anew.
  const report = (fault, detail, restored) => {
    Module.storageReports = (Module.storageReports || 0) + 1;
    const text = detail || '';
    const size = lengthBytesUTF8(text) + 1;
    const ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    Module._cubewell_storage_synced(generation, fault, ptr, restored ? 1 : 0);
    _free(ptr);
  };
  if (!storage.loaded) {
    // What is stored could not be read: writing now would put this page's fresh start over it.
    report(storage.loadFault === Fault.Unavailable ? Fault.Unavailable : Fault.Denied,
           storage.loadError);
    return;
  }
  // Set once the browser is found to have closed the database under the page: what it stored
  // is gone, and everything the page holds is stored anew in this sync.
  let cleared = false;
  const reopen = async () => {
    cleared = cleared || storage.closed;
    storage.closed = false;
    storage.db = null;
    storage.stamps = new Map();
    for (let i = 0; ; ++i) {
      try {
        storage.db = await openDatabase();
        return;
      } catch (e) {
        // The browser refuses to open a database it is still deleting.
        if (!cleared || i >= kReopenWaits.length || !(e && e.name === 'AbortError')) throw e;
        await new Promise((resolve) => setTimeout(resolve, kReopenWaits[i]));
      }
    }
  };
  (async () => {
    if (!storage.db) await reopen();
    try {
      await writeChanges(storage.db);
    } catch (e) {
      // Closed while this sync ran.
      if (!storage.closed && !(e && e.name === 'InvalidStateError')) throw e;
      storage.closed = true;
      await reopen();
      await writeChanges(storage.db);
    }
    report(Fault.None, cleared ? 'the browser deleted the stored data while the game ran' : '',
           cleared);
  })().catch((e) => {
    if (e && e.name === 'InvalidStateError') storage.db = null;
    // A clear that could not be made good yet is told as such; the engine tries again.
    report(cleared ? Fault.Cleared : faultOf(e), describe(e), false);
  });
};

// --- Before the game starts -------------------------------------------------------------------
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  if (typeof window.cubewellInputScript == 'string')
    FS.writeFile('/tmp/input.script', window.cubewellInputScript);
  addRunDependency('player-folder');
  loadFolder().then(() => removeRunDependency('player-folder'));
});

// --- The screen -------------------------------------------------------------------------------
// The safe-area insets in CSS pixels, read from page.css's custom properties.
Module.safeAreaInset = (side) => {
  const value = getComputedStyle(document.documentElement).getPropertyValue('--safe-' + side);
  const px = parseFloat(value);
  return Number.isFinite(px) ? px : 0;
};

let wakeLock = null;
Module.keepAwake = () => {
  if (!navigator.wakeLock || wakeLock || document.hidden) return;
  navigator.wakeLock.request('screen').then((lock) => {
    wakeLock = lock;
    lock.addEventListener('release', () => { wakeLock = null; });
  }).catch(() => {});
};

// --- Sound ------------------------------------------------------------------------------------
// A browser plays nothing until the page was touched; the contexts the sound backend makes are
// resumed by the first gesture, and suspended while the page is hidden.
const audioContexts = [];
for (const name of ['AudioContext', 'webkitAudioContext']) {
  const Original = window[name];
  if (!Original) continue;
  window[name] = class extends Original {
    constructor(options) {
      super(options);
      audioContexts.push(this);
    }
  };
}
let gestured = false;
Module.onFirstGesture = () => {
  gestured = true;
  for (const context of audioContexts) context.resume().catch(() => {});
  // Full screen, unless the game runs as an installed app already (it is full screen then).
  const installed = matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
  const root = document.documentElement;
  if (!installed && !document.fullscreenElement && root.requestFullscreen)
    root.requestFullscreen({navigationUI: 'hide'}).catch(() => {});
  Module.keepAwake();
};
document.addEventListener('visibilitychange', () => {
  for (const context of audioContexts) {
    if (document.hidden) context.suspend().catch(() => {});
    else if (gestured) context.resume().catch(() => {});
  }
  if (!document.hidden) Module.keepAwake();
});

// --- What the tests ask ---------------------------------------------------------------------
// A widget's place on the page and what it shows (see BrowserInput::DescribeWidget), or null.
Module.describeWidget = (path) => {
  const size = lengthBytesUTF8(path) + 1;
  const ptr = _malloc(size);
  stringToUTF8(path, ptr, size);
  try {
    return JSON.parse(UTF8ToString(Module._cubewell_widget(ptr)));
  } finally {
    _free(ptr);
  }
};

// What a touch at a point of the page (CSS pixels) reaches (BrowserInput::DescribePoint).
Module.describePoint = (x, y) => JSON.parse(UTF8ToString(Module._cubewell_widget_at(x, y)));

// --- What the page is told --------------------------------------------------------------------
Module.onRunEnded = (status, frames) => {
  Module.runEnded = {status, frames};
  if (Module.onGameEnded) Module.onGameEnded(status, frames);
};
Module.onNoWebGL2 = (reason) => {
  if (Module.showNoWebGL2) Module.showNoWebGL2(reason);
};
