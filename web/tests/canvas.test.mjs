// The game's canvas is opaque: the renderer keeps data of its own in the frame's alpha (the sky
// leaves 0 there), which the page must not show through.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {launch, newProfile, openGame, removeProfile, startServer, waitForLog} from './harness.mjs';

let server, url, browser, profile;
before(async () => {
  ({server, url} = await startServer());
  profile = newProfile();
  browser = await launch(profile);
});
after(async () => {
  await browser?.close();
  server?.close();
  removeProfile(profile);
});

test('every pixel of the canvas is opaque over a planet and its sky', async () => {
  const game = await openGame(browser, url, {args: ['--level', 'Earth2']});
  await waitForLog(game, /Scene loaded: Earth2/);
  // A few frames after the fade-in.
  await new Promise((r) => setTimeout(r, 3000));
  const seen = await game.page.evaluate(() => {
    const canvas = document.querySelector('canvas');
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const g = copy.getContext('2d');
    g.drawImage(canvas, 0, 0);
    const px = g.getImageData(0, 0, copy.width, copy.height).data;
    let clear = 0, colours = new Set();
    for (let i = 0; i < px.length; i += 4) {
      if (px[i + 3] !== 255) ++clear;
      if (i % 4096 === 0) colours.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    }
    return {clear, pixels: px.length / 4, colours: colours.size};
  });
  // Something was drawn (not one flat colour), and nothing of it lets the page through.
  assert.ok(seen.colours > 16, `only ${seen.colours} colours on the canvas`);
  assert.equal(seen.clear, 0, `${seen.clear} of ${seen.pixels} pixels are not opaque`);
  await game.page.close();
});
