// The game as a phone web app in a real browser: it installs from its manifest, the browser's
// safe-area insets reach its layout, touches on the page do to it only what the game makes of
// them (the first one unlocks sound and goes full screen; none scrolls, zooms, selects text or
// opens a menu), and a browser without WebGL 2 gets a page that says so.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {browserForFile, openGame, waitForLog} from './harness.mjs';
import {decodePng} from './png.mjs';
import {Fingers, nextFrame, widget} from './touch.mjs';

const shared = browserForFile();

test('the page installs as a home-screen app from its manifest', async () => {
  const game = await openGame(shared.browser, shared.url);
  await waitForLog(game, /Scene loaded: /, 120000);
  const session = await game.page.createCDPSession();
  const {errors, manifest} = await session.send('Page.getAppManifest');
  assert.deepEqual(errors, [], 'the manifest parses without errors');
  assert.equal(manifest.name, 'Cubewell');
  assert.equal(manifest.display, 'kFullscreen');
  assert.equal(manifest.orientation, 'PORTRAIT');
  assert.deepEqual((await session.send('Page.getInstallabilityErrors')).installabilityErrors, [],
                   'chromium would offer to install it');
  // Each icon is a PNG of the size the manifest gives.
  assert.ok(manifest.icons.length >= 2);
  for (const icon of manifest.icons) {
    const bytes = await game.page.evaluate(
        async (u) => Array.from(new Uint8Array(await (await fetch(u)).arrayBuffer())), icon.url);
    const png = decodePng(bytes);
    assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.url);
  }
  await game.page.close();
});

test('the browser\'s safe-area insets move the widgets in from the screen\'s edges', async () => {
  // The score at the top of the level and the menu bar at its bottom, without insets and with a
  // notch of 48 CSS pixels and a home indicator of 34.
  const places = async (insets) => {
    const game = await openGame(shared.browser, shared.url, {
      prepare: async (page) => {
        if (insets)
          await (await page.createCDPSession()).send('Emulation.setSafeAreaInsetsOverride', {insets});
      },
    });
    await waitForLog(game, /Scene loaded: Earth2/, 120000);
    const [score, menu] = await Promise.all(['Score', 'DownMenu'].map((p) => widget(game.page, p)));
    await game.page.close();
    return {top: score.y, bottom: menu.y + menu.height};
  };
  const plain = await places(null);
  const inset = await places({top: 48, bottom: 34, left: 0, right: 0});
  assert.ok(Math.abs(inset.top - plain.top - 48) < 0.5, `the score moved down by ${inset.top - plain.top}`);
  assert.ok(Math.abs(plain.bottom - inset.bottom - 34) < 0.5,
            `the menu bar moved up by ${plain.bottom - inset.bottom}`);
});

test('the first touch unlocks sound and goes full screen; no touch scrolls, zooms, selects or opens a menu',
     async () => {
  const game = await openGame(shared.browser, shared.url, {
    // Every audio context the page makes, to read its state.
    prepare: (page) => page.evaluateOnNewDocument(() => {
      window.testAudio = [];
      const Original = window.AudioContext;
      window.AudioContext = class extends Original {
        constructor(options) {
          super(options);
          window.testAudio.push(this);
        }
      };
    }),
  });
  await waitForLog(game, /Scene loaded: Earth2/, 120000);
  const {page} = game;
  const sound = () => page.evaluate(() => window.testAudio.map((c) => c.state));
  assert.ok((await sound()).length > 0, 'the game made an audio context');
  assert.ok((await sound()).every((s) => s === 'suspended'), 'no sound before a touch');

  const fingers = await Fingers.on(page);
  await fingers.tapWidget('TouchToPlay');
  await waitForLog(game, /Control scheme \w+ in play/);
  await page.waitForFunction(() => window.testAudio.every((c) => c.state === 'running') &&
                                   !!document.fullscreenElement, {timeout: 30000, polling: 100});

  await page.evaluate(() => {
    window.testSelections = 0;
    addEventListener('selectstart', (e) => {
      if (!e.defaultPrevented) ++window.testSelections;
    });
  });
  // A swipe, a two-finger spread, and a press held for a second and a half: on a plain page they
  // scroll it, zoom it five-fold and start a text selection.
  await fingers.swipe({x: 200, y: 700}, {x: 200, y: 300}, {steps: 4});
  await fingers.press(150, 450, 1);
  await fingers.press(250, 450, 2);
  for (let i = 1; i <= 4; ++i) {
    fingers.down.set(1, {x: 150 - 25 * i, y: 450 - 25 * i});
    await fingers.moveTo(250 + 25 * i, 450 + 25 * i, 2);
  }
  await fingers.lift(1);
  await fingers.lift(2);
  await fingers.press(100, 300);
  const since = await page.evaluate(() => performance.now());
  while (await page.evaluate(() => performance.now()) - since < 1500) await nextFrame(page);
  // (Headless chromium on Linux sends no context menu event for a long touch: the test sends the
  // one a phone would and sees that the page cancels it.)
  const menuShown = await page.evaluate(() => document.elementFromPoint(100, 300).dispatchEvent(
      new MouseEvent('contextmenu', {bubbles: true, cancelable: true, clientX: 100, clientY: 300})));
  await fingers.lift();

  const view = await page.evaluate(() => ({
    scale: visualViewport.scale, scrollX, scrollY, top: visualViewport.pageTop,
    selected: getSelection().toString(), selections: window.testSelections,
  }));
  assert.deepEqual(view, {scale: 1, scrollX: 0, scrollY: 0, top: 0, selected: '', selections: 0});
  assert.equal(menuShown, false, 'the page cancels the context menu');
  await page.close();
});

test('a browser without WebGL 2 gets a page that says so', async () => {
  // Either the page's own check finds no WebGL 2, or the game's canvas gets none when it starts.
  for (const onlyTheGame of [false, true]) {
    const page = await shared.browser.newPage();
    await page.evaluateOnNewDocument((onlyGame) => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function(kind, ...rest) {
        if (kind === 'webgl2' && (!onlyGame || this.id === 'canvas')) return null;
        return get.call(this, kind, ...rest);
      };
    }, onlyTheGame);
    await page.goto(shared.url);
    await page.waitForFunction(() => location.pathname.endsWith('/nowebgl.html'), {timeout: 60000});
    await page.waitForFunction(() => document.readyState === 'complete');
    const text = await page.evaluate(() => document.body.innerText);
    const where = onlyTheGame ? 'the game\'s canvas' : 'every canvas';
    assert.match(text, /This browser cannot run Cubewell/, where);
    assert.match(text, /Этот браузер не может запустить Cubewell/, where);
    // The game says what it found missing.
    if (onlyTheGame)
      assert.match(await page.$eval('#reason', (e) => e.textContent), /WebGL 2/, 'the reason');
    await page.close();
  }
});
