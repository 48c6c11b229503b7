// The well as the gameplay tests see it: a small level of the game's own data for a test to
// fill, and the falling piece read from the game: its first cube (a piece's cubes are "Cube"s
// under its root, under the well's node "Plane"; landed ones become the well's "Box"es). A
// figure here lists first the cube at its root, so the first cube's place and turn are the
// piece's.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';

import {Fingers, nextFrame, widget} from './touch.mjs';

const dataDir = new URL('../../data/', import.meta.url);

export const kCube = {name: 'Cube', cubes: [[0, 0, 0]]};

// The first planet as a well of 3 x `height` x 3 with one figure: every piece enters the middle
// column and hangs above the well until it is dropped, so a test knows where each one goes, and
// nine single cubes fill a layer. Files for window.cubewellFiles.
export function smallWell({height = 3, figure = kCube} = {}) {
  const level = JSON.parse(readFileSync(new URL('levels/Earth2.json', dataDir), 'utf8'));
  Object.assign(level, {fieldSize: [3, height, 3], startTime: 600});
  const figures = {figures: [{minBlocksLowered: 0, rotated: false, ...figure}]};
  return {
    '/data/levels/Earth2.json': JSON.stringify(level),
    '/data/figures/Earth2.json': JSON.stringify(figures),
  };
}

// Hands files to the page before the game starts (see pre.js).
export function withFiles(files) {
  return (page) => page.evaluateOnNewDocument((f) => {
    window.cubewellFiles = f;
  }, files);
}

// A piece waits where it stopped, five units below the camera rig, until it is dropped.
const kWaitBelowCamera = 5;

export class Well {
  constructor(page, fingers) {
    this.page = page;
    this.fingers = fingers;
  }

  static async of(page) {
    return new Well(page, await Fingers.on(page));
  }

  async piece() {
    const w = await widget(this.page, 'Plane/Cube');
    return w && w.active ? w : null;
  }

  // How many landed cubes the well holds.
  async landed() {
    const box = await widget(this.page, 'Plane/Box');
    return box ? box.count : 0;
  }

  // The falling piece once it hangs at its waiting height, still over two frames, with `cubes`
  // landed cubes in the well (when given): a piece that a pause caught on its way down is still
  // too, and the count tells a dropped piece caught so from the next one. Null as soon as
  // `unless()` holds.
  async waiting(cubes, {timeout = 60000, unless} = {}) {
    const deadline = Date.now() + timeout;
    let last = null;
    for (;;) {
      if (unless?.()) return null;
      const [piece, rig, landed] =
          await Promise.all([this.piece(), widget(this.page, 'CameraRig'), this.landed()]);
      const low = piece && piece.position[1] <= rig.position[1] - kWaitBelowCamera + 1e-3;
      if (low && last && samePlace(last, piece) && (cubes === undefined || landed === cubes)) return piece;
      last = piece;
      if (Date.now() > deadline)
        throw new Error(`no piece waiting in ${timeout} ms over ${landed} cubes: ${JSON.stringify(piece)}`);
      await nextFrame(this.page);
    }
  }

  tapDrop(scheme) {
    return this.fingers.tapWidget(`${scheme}Controls/QuickDrop`);
  }

  // Drops the piece and resolves once it has landed (the well's cubes changed: more of them, or
  // fewer when a layer cleared); returns their number.
  async drop(scheme) {
    const before = await this.landed();
    await this.tapDrop(scheme);
    const deadline = Date.now() + 60000;
    for (;;) {
      const now = await this.landed();
      if (now !== before) return now;
      if (Date.now() > deadline)
        throw new Error(`the dropped piece never landed (${before} cubes in the well)`);
      await nextFrame(this.page);
    }
  }

  // Swipes from `from` by `by` (CSS pixels, y down) and returns the piece once it has moved or
  // turned.
  async swipe(from, by, {steps = 2, id = 0} = {}) {
    const before = await this.piece();
    await this.fingers.swipe(from, {x: from.x + by.x, y: from.y + by.y}, {steps, id});
    return this.changed(before);
  }

  // The piece once its place or turn differs from `before`.
  async changed(before, timeout = 30000) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const piece = await this.piece();
      if (piece && !samePlace(piece, before)) return piece;
      if (Date.now() > deadline)
        throw new Error(`the piece never moved from ${JSON.stringify(before?.position)}`);
      await nextFrame(this.page);
    }
  }

  // A point of the play area where a touch reaches no widget: above the bottom quarter (where a
  // drag moves the piece), at the height of the screen's middle.
  moveArea() {
    return this.page.evaluate(() => ({x: innerWidth / 2, y: innerHeight * 0.45}));
  }
}

function samePlace(a, b) {
  const near = (u, v) => u.every((x, i) => Math.abs(x - v[i]) < 1e-4);
  return near(a.position, b.position) && near(a.rotation, b.rotation);
}

// The cell column (i, k) a piece's root is over.
export function column(piece) {
  return [Math.floor(piece.position[0]), Math.floor(piece.position[2])];
}

export function assertColumn(piece, expected, what) {
  assert.deepEqual(column(piece), expected, `${what}: the piece is over ${column(piece)}`);
}


// The quarter turn that took a piece from `before` to `after`, in the well's axes: {axis: 'x',
// 'y' or 'z', sign: 1 or -1}, or null when the turn between them is not a quarter turn about one
// axis.
export function quarterTurn(before, after) {
  const [ax, ay, az, aw] = after.rotation;
  const [bx, by, bz, bw] = before.rotation.map((v, i) => (i < 3 ? -v : v));  // the inverse
  // after * inverse(before): the turn applied in the world's frame.
  const d = [
    aw * bx + ax * bw + ay * bz - az * by,
    aw * by - ax * bz + ay * bw + az * bx,
    aw * bz + ax * by - ay * bx + az * bw,
    aw * bw - ax * bx - ay * by - az * bz,
  ];
  const s = Math.sign(d[3]) || 1;
  const [x, y, z, w] = d.map((v) => v * s);
  const half = Math.SQRT1_2;
  if (Math.abs(w - half) > 1e-3) return null;
  const i = [x, y, z].findIndex((v) => Math.abs(Math.abs(v) - half) < 1e-3);
  return i < 0 ? null : {axis: 'xyz'[i], sign: Math.sign([x, y, z][i])};
}
