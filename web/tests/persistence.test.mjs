// The player's progress in a real browser: kept when the tab is hidden, resumed after a reload,
// intact after the browser is closed and reopened on the same profile; the game still starts
// offline after the first visit; storage the browser refuses, storage that is full and site data
// cleared while the game runs are told to the player, and play goes on.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, test} from 'node:test';

import {
  launch, native, newProfile, openGame, removeProfile, startServer, waitForLog, waitStored,
} from './harness.mjs';

// A bot's whole game, run without drawing: it ends the tutorial, earns money, buys a boost and
// sets a record.
const kShoppingGame = ['--headless', '--autoplay', '--bot-shop', '--seed', '7', '--games', '1'];

let server, url;
before(async () => {
  ({server, url} = await startServer());
});
after(() => server?.close());

// A preference store's bytes as the native build reads them.
function prefsOf(bytes) {
  const dir = mkdtempSync(join(tmpdir(), 'cubewell-prefs-'));
  try {
    writeFileSync(join(dir, 'prefs.sqlite'), Buffer.from(bytes));
    const text = execFileSync(native, ['--dump-prefs', '--player-data', dir],
                              {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']});
    return JSON.parse(text);
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
}

// The preference store the page holds.
async function storedPrefs(page) {
  return prefsOf(await page.evaluate(() => Array.from(Module.FS.readFile('/player/prefs.sqlite'))));
}

// The preference store IndexedDB holds, read by the page through a connection of its own.
async function prefsInIndexedDB(page) {
  const bytes = await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('cubewell-player');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const get = db.transaction('files').objectStore('files').get('/player/prefs.sqlite');
      get.onerror = () => reject(get.error);
      get.onsuccess = () => {
        db.close();
        resolve(get.result ? Array.from(get.result.contents) : null);
      };
    };
  }));
  assert.ok(bytes, 'IndexedDB holds the preference store');
  return prefsOf(bytes);
}

async function playShoppingGame(browser) {
  const game = await openGame(browser, url, {args: kShoppingGame});
  await game.page.waitForFunction(() => Module.runEnded, {timeout: 120000, polling: 200});
  await waitStored(game.page);
  return game;
}

function savedState(line) {
  const m = /of (\w+)[^:]*: (\d+) cubes, score (\d+), ([\d.]+) s left/.exec(line);
  assert.ok(m, `no game state in: ${line}`);
  return {level: m[1], cubes: Number(m[2]), score: Number(m[3]), seconds: Number(m[4])};
}

test('money, purchases and records survive closing and reopening the browser', async () => {
  const profile = newProfile();
  try {
    let browser = await launch(profile);
    const first = await playShoppingGame(browser);
    const before = await storedPrefs(first.page);
    assert.ok(before.Money.value > 0, 'the bot earned money');
    assert.match(before.BoostsSave.value, /"count":[1-9]/, 'the bot bought a boost');
    assert.ok(before.RecordEarth2Score.value > 0, 'the game set a record');
    await browser.close();

    browser = await launch(profile);
    try {
      const game = await openGame(browser, url);
      await waitForLog(game, /Scene loaded: 0/);
      const reopened = await storedPrefs(game.page);
      for (const key of ['Money', 'BoostsSave', 'RecordEarth2Score', 'GamesPlayed', 'SimpleTutorial'])
        assert.deepEqual(reopened[key], before[key], key);
    } finally {
      await browser.close();
    }
  } finally {
    removeProfile(profile);
  }
});

test('a tab hidden mid-game stores the game; a reload resumes it as stored', async () => {
  const profile = newProfile();
  const browser = await launch(profile);
  try {
    // A first game ends the tutorial, so the next one is in play at once.
    await (await playShoppingGame(browser)).page.close();

    const game = await openGame(browser, url, {args: ['--autoplay', '--seed', '8']});
    await waitForLog(game, /Control scheme \w+ in play/, 120000);
    // The bot's second quick drop, in the run's replay: the bot drops a piece only once the one
    // before has landed. (A wait of fixed length sees no piece land on a loaded machine.)
    await game.page.waitForFunction(() => {
      const replay = new TextDecoder().decode(Module.FS.readFile('/tmp/run.replay'));
      return (replay.match(/"cmd":"drop"/g) || []).length >= 2;
    }, {timeout: 120000, polling: 250});

    const session = await game.page.createCDPSession();
    const {windowId} = await session.send('Browser.getWindowForTarget');
    await session.send('Browser.setWindowBounds', {windowId, bounds: {windowState: 'minimized'}});
    assert.equal(await game.page.evaluate(() => document.visibilityState), 'hidden');
    const saved = savedState(await waitForLog(game, /Saved the game of \w+ on pause/));
    await waitStored(game.page);
    assert.ok(saved.cubes > 0, 'pieces had landed before the tab was hidden');

    // Reloaded while hidden (nothing plays on meanwhile), then shown: the page runs frames only
    // while it is visible.
    game.log.length = 0;
    await game.page.reload({waitUntil: 'load'});
    await session.send('Browser.setWindowBounds', {windowId, bounds: {windowState: 'normal'}});
    const resumed = savedState(await waitForLog(game, /Resumed the saved game of/, 120000));
    assert.equal(resumed.level, saved.level);
    assert.equal(resumed.cubes, saved.cubes);
    assert.equal(resumed.score, saved.score);
    // The page closing saves once more, at most a frame later.
    assert.ok(Math.abs(resumed.seconds - saved.seconds) < 0.2, `${resumed.seconds} vs ${saved.seconds}`);
  } finally {
    await browser.close();
    removeProfile(profile);
  }
});

test('after the first visit the game starts offline', async () => {
  const profile = newProfile();
  const browser = await launch(profile);
  try {
    const game = await openGame(browser, url);
    await waitForLog(game, /Scene loaded: 0/, 120000);
    // The service worker has cached the site and controls the page's next load.
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    await game.page.setOfflineMode(true);
    game.log.length = 0;
    await game.page.reload({waitUntil: 'load'});
    await waitForLog(game, /Scene loaded: 0/, 120000);
    assert.ok(await game.page.evaluate(() => !!navigator.serviceWorker.controller),
              'the page was served by its service worker');
  } finally {
    await browser.close();
    removeProfile(profile);
  }
});

test('storage the browser denies is told on screen and play goes on', async () => {
  const profile = newProfile();
  const browser = await launch(profile);
  try {
    // A private window that refuses the page any stored data.
    const deny = (page) => page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', {
        get() {
          throw new DOMException('storage is blocked for this site', 'SecurityError');
        },
      });
    });
    const game = await openGame(browser, url, {args: ['--autoplay', '--seed', '7'], prepare: deny});
    await waitForLog(game, /Told the player that progress cannot be saved \(storage denied\)/, 120000);
    await waitForLog(game, /Tutorial page \w+ confirmed/, 120000);
  } finally {
    await browser.close();
    removeProfile(profile);
  }
});

test('browser storage that is full is told on screen, play goes on, and all is stored once there is room', async () => {
  const profile = newProfile();
  const browser = await launch(profile);
  try {
    const origin = new URL(url).origin;
    let session;
    // Room for the empty database and nothing more.
    const fill = async (page) => {
      session = await page.createCDPSession();
      await session.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: 1000});
    };
    const game = await openGame(browser, url, {args: ['--autoplay', '--seed', '7'], prepare: fill});
    await waitForLog(game, /Told the player that progress cannot be saved \(browser storage full\)/, 120000);
    await waitForLog(game, /Tutorial page \w+ confirmed/, 120000);

    const held = await storedPrefs(game.page);
    await session.send('Storage.overrideQuotaForOrigin', {origin});
    await waitForLog(game, /Told the player that progress is saved again/, 30000);
    await waitStored(game.page);
    const stored = await prefsInIndexedDB(game.page);
    for (const key of Object.keys(held)) assert.ok(key in stored, `${key} is stored`);
  } finally {
    await browser.close();
    removeProfile(profile);
  }
});

test('site data cleared while the game runs is told on screen and stored again from the page', async () => {
  const profile = newProfile();
  const browser = await launch(profile);
  try {
    const game = await openGame(browser, url, {args: ['--autoplay', '--seed', '7']});
    await waitForLog(game, /Tutorial page \w+ confirmed/, 120000);
    await waitStored(game.page);
    const before = await prefsInIndexedDB(game.page);

    // What the browser's "clear site data" does to the open page.
    const session = await game.page.createCDPSession();
    game.log.length = 0;
    await session.send('Storage.clearDataForOrigin',
                       {origin: new URL(url).origin, storageTypes: 'indexeddb'});
    await waitForLog(game, /Told the player that stored data was lost and is stored again \(stored data cleared\)/, 30000);
    await waitForLog(game, /Tutorial page \w+ completed/, 60000);
    const after = await prefsInIndexedDB(game.page);
    for (const key of Object.keys(before)) assert.ok(key in after, `${key} is stored again`);
  } finally {
    await browser.close();
    removeProfile(profile);
  }
});
