// The browser draws what the native build draws: a run recorded by the native build offscreen
// at the page's canvas size (the phone's CSS size at the capped pixel ratio of 2), played back in
// the page from its replay (the same seed, input and frame times), and the same frame of both
// compared pixel by pixel. The two rasterize on different software renderers (the browser's
// WebGL 2 and the desktop's OpenGL), so the frames are close, not equal; both take the presets of
// a software rasterizer, which draw the scene straight into the page's canvas.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, test} from 'node:test';

import {browserForFile, kPhone, native, openGame} from './harness.mjs';
import {compareImages, decodePng} from './png.mjs';

// The canvas' pixels: BrowserInput caps the pixel ratio at 2.
const kWidth = Math.round(kPhone.width * Math.min(2, kPhone.deviceScaleFactor));
const kHeight = Math.round(kPhone.height * Math.min(2, kPhone.deviceScaleFactor));
// Play starts at frame 10; by frame 60 the first piece is on its way down, the clock runs and
// the play screen's controls are in place.
const kScript = '10 tap 0.5 0.55\n';
const kFrame = 60;

const shared = browserForFile();
let dir;
before(() => {
  dir = mkdtempSync(join(tmpdir(), 'cubewell-frame-'));
});
after(() => {
  if (dir) rmSync(dir, {recursive: true, force: true});
});

test('a frame of the page matches the native offscreen frame of the same run', {timeout: 300000},
     async () => {
  writeFileSync(join(dir, 'input.txt'), kScript);
  const run = spawnSync(native, [
    '--offscreen', '--window', `${kWidth}x${kHeight}`, '--seed', '11',
    '--frames', String(kFrame + 1),
    '--input', join(dir, 'input.txt'), '--record', join(dir, 'run.replay'),
    '--screenshot', `${kFrame}:${join(dir, 'native.png')}`, '--player-data', join(dir, 'player'),
  ], {encoding: 'utf8', stdio: ['ignore', 'ignore', 'pipe']});
  assert.equal(run.status, 0, run.stderr);
  const replay = readFileSync(join(dir, 'run.replay'));

  const game = await openGame(shared.browser, shared.url, {
    args: ['--replay', '/tmp/run.replay', '--screenshot', `${kFrame}:/tmp/frame.png`],
    prepare: (page) => page.evaluateOnNewDocument((bytes) => {
      window.cubewellFiles = {'/tmp/run.replay': bytes};
    }, Array.from(replay)),
  });
  await game.page.waitForFunction(() => Module.runEnded, {timeout: 240000, polling: 200});
  assert.equal(await game.page.evaluate(() => Module.runEnded.status), 0, 'played back as recorded');
  // The page sees through the browser's masked renderer name to the presets the native build
  // takes on its software rasterizer.
  const presets = (text) => /presets of an? ([\w ]+)/.exec(text)?.[1];
  assert.equal(presets(game.log.join('\n')), presets(run.stderr));
  const page = decodePng(await game.page.evaluate(() => Array.from(Module.FS.readFile('/tmp/frame.png'))));
  const expected = decodePng(readFileSync(join(dir, 'native.png')));
  assert.equal(`${page.width}x${page.height}`, `${kWidth}x${kHeight}`);

  const d = compareImages(page, expected);
  console.log(`frame ${kFrame}: mean difference ${d.meanDifference.toFixed(3)} of 255 a channel, ` +
              `${(100 * d.differingShare).toFixed(3)} % of pixels more than 24 apart, ` +
              `PSNR ${d.psnr.toFixed(2)} dB`);
  // Measured: 0.30 of 255, 0.46 % of pixels (edges of shadows and cubes), 36.7 dB. A blank or
  // shifted frame is far off all three, and so is one whose piece's shadow lost its stencil
  // (2.7 of 255, 3.2 %, 24 dB: the shadow's whole box darkened).
  assert.ok(d.meanDifference < 1, `mean difference ${d.meanDifference}`);
  assert.ok(d.differingShare < 0.015, `${d.differingShare} of the pixels differ`);
  assert.ok(d.psnr > 32, `PSNR ${d.psnr}`);
});
