// The rules do not depend on the platform: the browser build plays the same bot games as the
// native headless build for the same seed and prints the same result lines.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {test} from 'node:test';

import {browserForFile, native, openGame} from './harness.mjs';

const kArgs = ['--headless', '--autoplay', '--seed', '7', '--games', '3'];

const shared = browserForFile();

test('same seed, same result lines as the native headless build', async () => {
  const data = mkdtempSync(join(tmpdir(), 'cubewell-native-'));
  let expected;
  try {
    expected = execFileSync(native, [...kArgs, '--player-data', data], {encoding: 'utf8'})
        .split('\n').filter((l) => l.startsWith('{'));
  } finally {
    rmSync(data, {recursive: true, force: true});
  }
  assert.equal(expected.length, 3);
  const game = await openGame(shared.browser, shared.url, {args: kArgs});
  await game.page.waitForFunction(() => window.Module && Module.runEnded, {timeout: 240000, polling: 500});
  const lines = await game.page.evaluate(() => Module.printedLines.filter((l) => l.startsWith('{')));
  assert.deepEqual(lines, expected);
  assert.equal(await game.page.evaluate(() => Module.runEnded.status), 0);
});
