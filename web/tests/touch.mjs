// Touches as a phone's screen sends them, through the DevTools protocol
// (Input.dispatchTouchEvent), and where the game's widgets are, read from the game itself
// (Module.describeWidget), so the tests press what a player would press without knowing pixels.
// Each event waits until the game has run a frame after it: the game reads its touches once per
// frame, and a finger that goes down and moves within one frame would be one event to it.

// The frames the game has run so far.
export function framesRun(page) {
  return page.evaluate(() => Module._cubewell_frames_run());
}

// Resolves once the game has run a frame more than it had when called.
export async function nextFrame(page, timeout = 30000) {
  const from = await framesRun(page);
  await page.waitForFunction((f) => Module._cubewell_frames_run() > f, {polling: 'raf', timeout}, from);
}

// A widget as the game describes it (see BrowserInput::DescribeWidget), or null.
export function widget(page, path) {
  return page.evaluate((p) => Module.describeWidget(p), path);
}

// Resolves with the widget once `test(widget)` holds (by default: a touch at its centre reaches
// it and it takes presses) and it has kept its place over a frame (a panel sliding in would
// move a button between a finger's down and up, and a press that ends off a button is none).
export async function waitWidget(page, path, test = (w) => w.hit && w.interactable, timeout = 30000) {
  const deadline = Date.now() + timeout;
  let last = null;
  for (;;) {
    const w = await widget(page, path);
    const ready = w && test(w);
    const kept = last && ['x', 'y', 'width', 'height'].every((k) => Math.abs(w[k] - last[k]) < 0.01);
    if (ready && kept) return w;
    last = ready ? w : null;
    if (Date.now() > deadline)
      throw new Error(`widget ${path} never got ready in ${timeout} ms: ${JSON.stringify(w)}`);
    await nextFrame(page);
  }
}

export function centre(w) {
  return {x: w.x + w.width / 2, y: w.y + w.height / 2};
}

export class Fingers {
  static async on(page) {
    return new Fingers(page, await page.createCDPSession());
  }

  constructor(page, session) {
    this.page = page;
    this.session = session;
    this.down = new Map();  // finger id -> {x, y} in CSS pixels
  }

  async send(type) {
    const touchPoints = [...this.down].map(([id, p]) => ({id, x: p.x, y: p.y, radiusX: 4, radiusY: 4}));
    await this.session.send('Input.dispatchTouchEvent', {type, touchPoints});
    await nextFrame(this.page);
  }

  async press(x, y, id = 0) {
    this.down.set(id, {x, y});
    await this.send('touchStart');
  }

  async moveTo(x, y, id = 0) {
    this.down.set(id, {x, y});
    await this.send('touchMove');
  }

  // Lifts one finger; the others stay down.
  async lift(id = 0) {
    this.down.delete(id);
    await this.send('touchEnd');
  }

  async tap(x, y, id = 0) {
    await this.press(x, y, id);
    await this.lift(id);
  }

  // A straight swipe in `steps` moves of one frame each.
  async swipe(from, to, {steps = 4, id = 0} = {}) {
    await this.press(from.x, from.y, id);
    for (let i = 1; i <= steps; ++i)
      await this.moveTo(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps, id);
    await this.lift(id);
  }

  // Taps a widget at its centre once it is ready for it; returns the widget.
  async tapWidget(path, test) {
    const w = await waitWidget(this.page, path, test);
    const c = centre(w);
    await this.tap(c.x, c.y);
    return w;
  }
}
