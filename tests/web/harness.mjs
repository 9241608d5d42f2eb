// What the page's tests share: the built page served on 127.0.0.1 (a port
// of its own), headless Chromium through playwright-core, a fresh browser
// context (empty storage) per page, and the Linux program's render.
import { chromium } from 'playwright-core';
import { after, before } from 'node:test';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const webFolder = process.env.MOKEMOKE_WEB_OUTPUT || join(root, 'build', 'web');
export const linuxBuild = process.env.MOKEMOKE_LINUX_BUILD || join(root, 'build', 'test');
export const fixture = (name) => readFileSync(join(root, 'tests', 'core', 'dialog_model', name));

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
                '.png': 'image/png', '.webp': 'image/webp' };

export async function serve() {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(webFolder, path === '/' ? 'index.html' : path);
    try {
      const body = readFileSync(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// The caller's environment without its locale and toolkit settings, in a
// UTF-8 locale of the tests' own, with `extra` over it.
function ownEnvironment(extra = {}) {
  const env = {};
  for (const [name, value] of Object.entries(process.env))
    if (!/^(LANG|LANGUAGE|LC_.*|QT_.*)$/.test(name)) env[name] = value;
  return { ...env, LC_ALL: 'C.UTF-8', ...extra };
}

// The browser in a UTF-8 locale of its own, whatever the caller's: without
// one it names a download of a Japanese name "download".
export async function launch() {
  return chromium.launch({ executablePath: process.env.MOKEMOKE_CHROMIUM || '/usr/bin/chromium',
                           args: ['--no-sandbox'],
                           env: ownEnvironment({ LANG: 'C.UTF-8' }) });
}

// A page with nothing stored yet, once window.mokemoke is there; `init`
// runs in it (given `arg`) before the page's own scripts.
export async function freshPage(browser, url, options = {}, init = null, arg = undefined) {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 720 }, ...options });
  if (init) await context.addInitScript(init, arg);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.mokemoke && window.mokemoke.ready);
  page.errors = errors;
  return page;
}

export async function settingsFile(page) {
  return Buffer.from(await page.evaluate(async () => Array.from(await window.mokemoke.settingsFile())));
}

// The Linux program's --render as R, G, B bytes, with no settings file of
// the user's (a home of its own).
// `files`: {settings, background} bytes to give it as --settings and
// --background (a PPM).
export function linuxRender(seed, ticks, width, height, files = {}) {
  const home = mkdtempSync(join(tmpdir(), 'mokemoke-web-'));
  try {
    const out = join(home, 'render.ppm');
    const extra = [];
    for (const [option, name, bytes] of [['--settings', 'settings.ini', files.settings], ['--background', 'background.ppm', files.background]]) {
      if (!bytes) continue;
      writeFileSync(join(home, name), bytes);
      extra.push(option, join(home, name));
    }
    execFileSync(join(linuxBuild, 'src', 'linux', 'app', 'mokemoke'),
                 ['--render', out, '--seed', String(seed), '--ticks', String(ticks), '--size', `${width}x${height}`, ...extra],
                 { env: ownEnvironment({ HOME: home, XDG_CONFIG_HOME: join(home, '.config'), QT_QPA_PLATFORM: 'offscreen' }),
                   stdio: ['ignore', 'ignore', 'inherit'] });
    const ppm = readFileSync(out);
    // P6, width, height, 255, then the pixels.
    let at = 0;
    for (let fields = 0; fields < 4; ++fields) {
      while (/\s/.test(String.fromCharCode(ppm[at]))) ++at;
      while (!/\s/.test(String.fromCharCode(ppm[at]))) ++at;
    }
    return ppm.subarray(at + 1);
  } finally {
    rmSync(home, { recursive: true, force: true });
  }
}

// The table of renders every front end's test makes (tests/support/render_cases.txt).
export function renderCases() {
  const lines = readFileSync(join(root, 'tests', 'support', 'render_cases.txt'), 'utf8').split('\n');
  return lines.filter((l) => l.trim() && !l.startsWith('#')).map((line) => {
    const [seed, ticks, size, background, ...fields] = line.trim().split(/\s+/);
    const [width, height] = size.split('x').map(Number);
    if (!['-', 'gradient'].includes(background)) throw new Error(`render_cases.txt: no background ${background}`);
    return { line, seed: Number(seed), ticks: Number(ticks), width, height, gradient: background === 'gradient',
             fields: fields.map((f) => f.split('=')) };
  });
}

// The table's gradient: R, G, B, A bytes, and as a PPM.
export function gradient() {
  const width = 300, height = 200;
  const rgba = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x)
      rgba.set([32 + y, 64 + Math.floor(y / 2), 128 + Math.floor(y / 4) + (x % 3), 255], (y * width + x) * 4);
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) rgba.subarray(i * 4, i * 4 + 3).forEach((v, c) => { rgb[i * 3 + c] = v; });
  return { width, height, rgba, ppm: Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`), rgb]) };
}

// One test file's server of the page and its browser: made before the
// file's tests and given to `take`, closed after them.
export function servePageInBrowser(take) {
  let server;
  let browser;
  before(async () => {
    server = await serve();
    browser = await launch();
    take(server, browser);
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });
}
