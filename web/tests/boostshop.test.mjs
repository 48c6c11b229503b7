// A boost bought by touch in the browser and used in play: from the level's menu bar to the boost
// shop, a bomb bought with the money of a first game, back to the level, and the bomb taken from
// its slot on the play screen in place of the falling piece.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {browserForFile, openGame, waitForLog, waitForLogCount, waitStored} from './harness.mjs';
import {Fingers, widget} from './touch.mjs';

const shared = browserForFile();

test('a bomb bought in the boost shop by touch and used in play', {timeout: 300000}, async () => {
  // The bot's first game, without drawing: it ends the tutorial and earns the money (more than
  // the 50 a bomb costs on this seed).
  const bot = ['--headless', '--autoplay', '--seed', '7', '--games', '1'];
  const first = await openGame(shared.browser, shared.url, {args: bot});
  await first.page.waitForFunction(() => Module.runEnded, {timeout: 120000, polling: 200});
  const earned = Number(/money (\d+)/.exec(await waitForLog(first, /Game over on Earth2/))[1]);
  assert.ok(earned >= 50, `the first game earned ${earned}`);
  await waitStored(first.page);
  await first.page.close();

  const game = await openGame(shared.browser, shared.url, {args: ['--seed', '7']});
  await waitForLog(game, /Scene loaded: Earth2/, 120000);
  const fingers = await Fingers.on(game.page);
  await fingers.tapWidget('DownMenu/ShopBtn');
  await fingers.tapWidget('ShopSubMenu/Boosts');
  await waitForLog(game, /Scene loaded: BoostShop/);

  assert.equal((await widget(game.page, 'Boost0/Counter/Num')).text, 'X0');
  // The first panel is the bomb's.
  await fingers.tapWidget('Boost0/BuyBtn');
  const bought = await waitForLog(game, /Boost bought: /);
  assert.match(bought, new RegExp(`Boost bought: Bomb for 50, balance ${earned - 50}\\b`));
  assert.equal((await widget(game.page, 'Boost0/Counter/Num')).text, 'X1');

  await fingers.tapWidget('BackButton');
  await waitForLogCount(game, /Scene loaded: Earth2/, 2);
  await fingers.tapWidget('TouchToPlay');
  await waitForLog(game, /Control scheme Simple in play/);
  // The slots show the boosts selected for play while it runs.
  await fingers.tapWidget('BoostsPanel/BoostSlot0');
  const used = await waitForLog(game, /Boost "Bomb" used at frame/);
  assert.match(used, /0 left, 1 of 1 uses this game/);
});
