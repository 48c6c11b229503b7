// What the browser tests share: the built site served on a free port, headless chromium at a
// phone's size with real touch events, and readers of what the game prints.
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before} from 'node:test';
import puppeteer from 'puppeteer-core';

import {serve} from '../tools/serve.mjs';

export const kPhone = {width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true};

export const site = process.env.CUBEWELL_SITE || new URL('../../build/web/site', import.meta.url).pathname;

// The native build some tests hold the page against.
export const native = process.env.CUBEWELL_NATIVE ||
    new URL('../../build/release/cubewell', import.meta.url).pathname;

// A chromium found on PATH (or in CUBEWELL_CHROMIUM); never one downloaded by a tool.
export function chromiumPath() {
  return process.env.CUBEWELL_CHROMIUM || '/usr/bin/chromium';
}

export async function startServer() {
  const server = await serve(site, 0);
  const {port} = server.address();
  return {server, url: `http://127.0.0.1:${port}/`};
}

// A browser on a profile folder of its own (given, to reopen the same profile).
export async function launch(profile) {
  const args = [
    '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--no-default-browser-check',
    // Hidden tabs keep their timers and frames as a visible one: the tests hide pages on purpose.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    // A screen and window as large as the phone: touches outside the headless default of 800 x 600
    // would otherwise reach the page as if it had no handler for them (not cancelable, and their
    // moves held back and sent in bunches, as while the page scrolls).
    `--screen-info={0,0 ${kPhone.width}x${kPhone.height}}`, `--window-size=${kPhone.width},${kPhone.height}`,
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: chromiumPath(), args, headless: true,
                           defaultViewport: kPhone, protocolTimeout: 120000});
}

export function newProfile() {
  return mkdtempSync(join(tmpdir(), 'cubewell-profile-'));
}
export function removeProfile(dir) {
  rmSync(dir, {recursive: true, force: true});
}

// A page of the game with its console kept; `args` is the game's command line, `script` an
// input script's text, `prepare(page)` runs before the page loads.
export async function openGame(browser, url, {args, script, prepare} = {}) {
  const page = await browser.newPage();
  if (prepare) await prepare(page);
  await page.emulate({viewport: kPhone, userAgent: await browser.userAgent()});
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('pageerror: ' + e.message + (process.env.CUBEWELL_STACKS ? '\n' + e.stack : '')));
  if (args || script !== undefined) {
    await page.evaluateOnNewDocument((a, s) => {
      if (a) window.cubewellArguments = a;
      if (s !== undefined) window.cubewellInputScript = s;
    }, args || null, script);
  }
  await page.goto(url, {waitUntil: 'load'});
  return {page, log};
}

export async function waitForLog(game, pattern, timeout = 60000) {
  const start = Date.now();
  for (;;) {
    const line = game.log.find((l) => pattern.test(l));
    if (line) return line;
    if (Date.now() - start > timeout)
      throw new Error(`no log line ${pattern} in ${timeout} ms; last lines:\n` + game.log.slice(-25).join('\n'));
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Resolves once `count` log lines match `pattern`; returns the last of them.
export async function waitForLogCount(game, pattern, count, timeout = 60000) {
  const start = Date.now();
  for (;;) {
    const lines = game.log.filter((l) => pattern.test(l));
    if (lines.length >= count) return lines[count - 1];
    if (Date.now() - start > timeout)
      throw new Error(`${lines.length} of ${count} log lines ${pattern} in ${timeout} ms; ` +
                      'last lines:\n' + game.log.slice(-25).join('\n'));
    await new Promise((r) => setTimeout(r, 100));
  }
}

// One server and one browser on a profile of its own for all the tests of a file: started before
// the first, closed after the last. The returned object holds url and browser once they run.
export function browserForFile() {
  const shared = {};
  before(async () => {
    ({server: shared.server, url: shared.url} = await startServer());
    shared.profile = newProfile();
    shared.browser = await launch(shared.profile);
  });
  after(async () => {
    await shared.browser?.close();
    shared.server?.close();
    if (shared.profile) removeProfile(shared.profile);
  });
  return shared;
}

// Runs `play(browser)` in a browser on a new profile, closed and removed afterwards.
export async function withFreshBrowser(play) {
  const profile = newProfile();
  const browser = await launch(profile);
  try {
    return await play(browser);
  } finally {
    await browser.close();
    removeProfile(profile);
  }
}

// Resolves once the browser's storage holds every change the game asked to store.
export function waitStored(page, timeout = 30000) {
  return page.waitForFunction(() => {
    const changes = Module._cubewell_storage_changes?.();
    return changes > 0 && Module._cubewell_storage_stored() >= changes;
  }, {timeout, polling: 100});
}
