// The Advanced and Drag control schemes in the browser with touches at a phone's size, each
// chosen in the settings menu by touch (Drag then also from the stored choice after a reload):
// swipes that move the piece (four-way in Advanced, eight-way in Drag), swipes in the bottom
// quarter that roll it, the quick drop, and a second finger on the screen while the first rests.
// A small well of single cubes that turn (see smallWell): each enters the middle column and
// hangs until it is dropped.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {
  openGame, startServer, waitForLog, waitForLogCount, waitStored, withFreshBrowser,
} from './harness.mjs';
import {waitWidget, widget} from './touch.mjs';
import {assertColumn, kCube, quarterTurn, smallWell, Well, withFiles} from './well.mjs';

// (A figure's name is its shape's: one that turns is another figure than the planets' Cube.)
const kFiles = smallWell({figure: {...kCube, name: 'TurningCube', rotated: true}});
const kArgs = ['--seed', '5'];

let server, url;
before(async () => {
  ({server, url} = await startServer());
});
after(() => server?.close());

// Opens the settings menu from the menu bar of a level that waits to be played, picks a control
// scheme in its dropdown and goes back.
async function chooseScheme(game, well, name) {
  const {fingers} = well;
  await fingers.tapWidget('DownMenu/SettingsBtn');
  await fingers.tapWidget('SettingsPanel/ControlMode');
  const list = await waitWidget(game.page, 'SettingsPanel/ControlMode', (w) => w.rows);
  const row = list.rows[['Simple', 'Advanced', 'Drag'].indexOf(name)];
  await fingers.tap(row.x + row.width / 2, row.y + row.height / 2);
  assert.equal((await widget(game.page, 'SettingsPanel/ControlMode/Caption')).text, name);
  await fingers.tapWidget('SettingsPanel/BackToMainMenu');
}

// Where a swipe rolls the piece: the bottom quarter of the screen, below the boost slots and left
// of the quick drop.
async function rollArea(page, scheme) {
  const paths = [`${scheme}Controls/RotateArea`, 'BoostsPanel', `${scheme}Controls/QuickDrop`];
  const [band, boosts, drop] = await Promise.all(paths.map((p) => widget(page, p)));
  const y = (boosts.y + boosts.height + band.y + band.height) / 2;
  const x = Math.min(band.x + band.width / 2, drop.x - 40);
  assert.equal((await page.evaluate((x, y) => Module.describePoint(x, y), x, y)).control, '',
               'no control takes a touch there');
  return {x, y};
}

async function roll(well, from, by, axis) {
  const before = await well.piece();
  const after = await well.swipe(from, by);
  assert.equal(quarterTurn(before, after)?.axis, axis, `a quarter turn about ${axis}`);
  return after;
}

// Swipes of 60 CSS pixels (two frames of 30: fast enough for a rolling swipe, longer than a
// Drag step of a tenth of the screen's width).
const kRight = {x: 60, y: 0}, kLeft = {x: -60, y: 0}, kUp = {x: 0, y: -60}, kDown = {x: 0, y: 60};
const kUpRight = {x: 45, y: -45}, kDownLeft = {x: -45, y: 45};

test('the Advanced scheme chosen by touch: four-way swipes, rolls, two fingers, the drop',
     {timeout: 300000}, () => withFreshBrowser(async (browser) => {
  const game = await openGame(browser, url, {args: kArgs, prepare: withFiles(kFiles)});
  await waitForLog(game, /Scene loaded: Earth2/, 120000);
  const well = await Well.of(game.page);
  const {fingers} = well;
  await chooseScheme(game, well, 'Advanced');
  await fingers.tapWidget('TouchToPlay');
  await waitForLog(game, /Control scheme Advanced in play/);
  assert.equal(game.log.filter((l) => /Tutorial \w+ started/.test(l)).length, 0, 'no tutorial');

  const moves = await well.moveArea();
  assertColumn(await well.waiting(0), [1, 1], 'a piece enters the middle');
  assertColumn(await well.swipe(moves, kRight), [2, 1], 'right');
  // One cell per swipe, whatever its length; a tie of across and along counts as along.
  assertColumn(await well.swipe(moves, kUpRight), [2, 2], 'a diagonal moves up only');
  assertColumn(await well.swipe(moves, {x: -150, y: 0}), [1, 2], 'a long swipe moves one cell');
  assertColumn(await well.swipe(moves, kDown), [1, 1], 'down');

  const rolls = await rollArea(game.page, 'Advanced');
  await roll(well, rolls, kRight, 'z');
  await roll(well, rolls, kUp, 'x');

  // A finger resting on the screen while another swipes: the swipe moves the piece once.
  await fingers.press(moves.x - 100, moves.y - 150, 1);
  const second = {x: moves.x + 50, y: moves.y};
  assertColumn(await well.swipe(second, kLeft, {id: 2}), [0, 1], 'left, two fingers');
  await fingers.lift(1);
  assertColumn(await well.piece(), [0, 1], 'the resting finger lifted: no move');

  assert.equal(await well.drop('Advanced'), 1);
  await well.waiting(1);
}));

test('the Drag scheme chosen by touch and kept: eight-way steps, rolls with a finger resting, the drop',
     {timeout: 300000}, () => withFreshBrowser(async (browser) => {
  const game = await openGame(browser, url, {args: kArgs, prepare: withFiles(kFiles)});
  await waitForLog(game, /Scene loaded: Earth2/, 120000);
  await chooseScheme(game, await Well.of(game.page), 'Drag');
  // Stored in the browser: a reload plays Drag.
  await waitStored(game.page);
  await game.page.reload({waitUntil: 'load'});
  await waitForLogCount(game, /Scene loaded: Earth2/, 2, 120000);
  const well = await Well.of(game.page);
  const {fingers} = well;
  await fingers.tapWidget('TouchToPlay');
  await waitForLog(game, /Control scheme Drag in play/);

  const moves = await well.moveArea();
  assertColumn(await well.waiting(0), [1, 1], 'a piece enters the middle');
  // Eight-way: a swipe at 45 degrees steps up, then sideways, in one go.
  assertColumn(await well.swipe(moves, kUpRight), [2, 2], 'up and right');
  assertColumn(await well.swipe(moves, kDownLeft), [1, 1], 'down and left');
  assertColumn(await well.swipe(moves, kLeft), [0, 1], 'left');
  assertColumn(await well.swipe(moves, kRight), [1, 1], 'right');

  const rolls = await rollArea(game.page, 'Drag');
  await roll(well, rolls, kLeft, 'z');
  // A thumb resting in the play area does not stop the other finger's roll, nor move the piece.
  await fingers.press(moves.x - 100, moves.y, 1);
  await roll(well, rolls, kDown, 'x');
  await fingers.lift(1);
  assertColumn(await well.piece(), [1, 1], 'the resting finger moved nothing');

  assert.equal(await well.drop('Drag'), 1);
  await well.waiting(1);
}));
