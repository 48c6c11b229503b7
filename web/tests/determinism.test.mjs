// The rules do not depend on the platform: the browser build plays the same bot games as the
// native headless build for the same seed and prints the same result lines.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, test} from 'node:test';

import {launch, newProfile, openGame, removeProfile, startServer} from './harness.mjs';

const native = process.env.CUBEWELL_NATIVE ||
    new URL('../../build/release/cubewell', import.meta.url).pathname;
const kArgs = ['--headless', '--autoplay', '--seed', '7', '--games', '3'];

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

test('same seed, same result lines as the native headless build', async () => {
  const data = mkdtempSync(join(tmpdir(), 'cubewell-native-'));
  const expected = execFileSync(native, [...kArgs, '--player-data', data], {encoding: 'utf8'})
      .split('\n').filter((l) => l.startsWith('{'));
  assert.equal(expected.length, 3);
  const game = await openGame(browser, url, {args: kArgs});
  await game.page.waitForFunction(() => window.Module && Module.runEnded, {timeout: 240000, polling: 500});
  const lines = await game.page.evaluate(() => Module.printedLines.filter((l) => l.startsWith('{')));
  assert.deepEqual(lines, expected);
  assert.equal(await game.page.evaluate(() => Module.runEnded.status), 0);
});
