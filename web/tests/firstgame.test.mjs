// A new player's first game in the browser, played with touches at a phone's size: the tutorial
// in the Simple scheme (its pages confirmed by tapping OK, the piece moved by swipes, rolled and
// dropped by the scheme's buttons, the camera turned by its buttons), a cleared layer, the game
// over, the sponsor screen that stands in for a rewarded video, and play again. The well is
// small (see smallWell) so that the test knows where every cube goes.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {browserForFile, openGame, waitForLog, waitForLogCount} from './harness.mjs';
import {assertColumn, smallWell, Well, withFiles} from './well.mjs';

const shared = browserForFile();

// Swipes in CSS pixels (y down): a step is a tenth of the screen's width, 41 CSS pixels here; a
// swipe of 60 moves the piece one cell, and one at 45 degrees two cells at once (up or down,
// then sideways).
const kRight = {x: 60, y: 0}, kLeft = {x: -60, y: 0}, kUp = {x: 0, y: -60}, kDown = {x: 0, y: 60};
const kUpLeft = {x: -45, y: -45}, kUpRight = {x: 45, y: -45};
const kDownLeft = {x: -45, y: 45}, kDownRight = {x: 45, y: 45};

test('the first game by touch: tutorial, a cleared layer, game over, the sponsor screen',
     {timeout: 600000}, async () => {
  const game = await openGame(shared.browser, shared.url,
                             {args: ['--seed', '5'], prepare: withFiles(smallWell())});
  await waitForLog(game, /Scene loaded: Earth2/, 120000);
  const well = await Well.of(game.page);
  const {fingers} = well;
  const page = async (name) => {
    await waitForLog(game, new RegExp(`Tutorial page ${name} opened`));
    await fingers.tapWidget('OkBtn');
  };
  const moves = await well.moveArea();

  await fingers.tapWidget('TouchToPlay');
  await waitForLog(game, /Control scheme Simple in play/);

  // A page opens a moment after the last action it asks for and pauses the game, so nothing
  // else is done between that action and the next page: the piece moved for one page is dropped
  // after the next page's OK, and a page's own action comes last.
  await page('Welcome');
  await page('MovePiece');
  assertColumn(await well.waiting(0), [1, 1], 'a piece enters the middle');
  await well.drop('Simple');
  await well.waiting(1);
  assertColumn(await well.swipe(moves, kLeft), [0, 1], 'left');
  assertColumn(await well.swipe(moves, kRight), [1, 1], 'right');
  assertColumn(await well.swipe(moves, kRight), [2, 1], 'right again');

  // A cube does not turn, but the page counts every roll: the next page opens only after both.
  await page('RotatePiece');
  await well.drop('Simple');
  await well.waiting(2);
  assertColumn(await well.swipe(moves, kLeft), [0, 1], 'left');
  await fingers.tapWidget('SimpleControls/RollUp');
  await fingers.tapWidget('SimpleControls/RollDown');

  // The camera turned and back: the page counts both turns.
  await page('TurnCamera');
  await well.drop('Simple');
  await well.waiting(3);
  assertColumn(await well.swipe(moves, kUp), [1, 2], 'up');
  await fingers.tapWidget('LeftCam');
  await fingers.tapWidget('RightCam');

  await page('QuickDrop');
  await well.drop('Simple');

  // Five cubes make a cross on the floor; the four corners complete the layer, which clears.
  await page('FillLayer');
  await well.waiting(4);
  assertColumn(await well.swipe(moves, kDown), [1, 0], 'down');
  await well.drop('Simple');
  const corners = [[kUpLeft, [0, 2]], [kUpRight, [2, 2]], [kDownLeft, [0, 0]], [kDownRight, [2, 0]]];
  for (const [i, [by, cell]] of corners.entries()) {
    await well.waiting(5 + i);
    assertColumn(await well.swipe(moves, by), cell, `corner ${cell}`);
    if (i < corners.length - 1) await well.drop('Simple');
  }
  assert.equal(await well.drop('Simple'), 9);
  await waitForLog(game, /Deleted layer 0/);

  await page('Clock');
  await page('GoodLuck');
  await waitForLog(game, /Tutorial SimpleTutorial finished/);

  // Cubes dropped in the middle column fill it, three deep; the game is over when one sticks out
  // of the top (the fourth, or the one after the third if it stops no higher than the full
  // column: where a piece waits follows the camera, which glides after each landing).
  const over = () => game.log.find((l) => /Game over on Earth2/.test(l));
  for (let i = 0; i < 4 && await well.waiting(i, {unless: over}); ++i) await well.drop('Simple');
  assert.match(await waitForLog(game, /Game over on Earth2/), /the well overflowed.*layers 1,/);

  // The video offer of the game-over panel: the sponsor screen runs to its end and pays.
  await fingers.tapWidget('GameOverMenu/VideoAdsBtn');
  await waitForLog(game, /Sponsor screen: /);
  await waitForLog(game, /Sponsor screen ended: Finished/, 60000);
  const paid = await waitForLog(game, /Video bonus paid: /);
  assert.ok(Number(/paid: ([\d.]+)/.exec(paid)[1]) > 0, paid);

  // Play again: the level anew.
  await fingers.tapWidget('GameOverMenu/AgainBtn');
  await waitForLogCount(game, /Scene loaded: Earth2/, 2);
});
