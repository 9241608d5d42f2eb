// The settings file in the browser's storage as users meet it: two tabs on
// one storage, a large file, storage that holds something else or keeps
// nothing.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { fixture, servePageInBrowser, settingsFile } from './harness.mjs';

let server;
let browser;
servePageInBrowser((s, b) => { server = s; browser = b; });

const sel = (name, index = -1) => `#settings_dialog #${index >= 0 ? `${name}_${index}` : name}`;

async function open(context, init = null, arg = undefined) {
  const page = await context.newPage();
  if (init) await page.addInitScript(init, arg);
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(server.url);
  await page.waitForFunction(() => window.mokemoke && window.mokemoke.ready);
  return page;
}

const newContext = () => browser.newContext({ viewport: { width: 1280, height: 720 } });

async function openDialog(page) {
  await page.click('#settings');
  await page.waitForSelector('#settings_dialog');
}

async function savePreset(page, name) {
  await page.click(sel('Command2'));
  await page.fill('#save_as_Text1', name);
  await page.click('#save_as_Command1');
  await page.waitForSelector('#save_as_box', { state: 'detached' });
}

const presets = (page) => page.$$eval(`${sel('Combo1')} option`, (o) => o.map((x) => x.textContent));
const speed = (page) => page.evaluate(() => page.dialog.model.field('speed'));

async function slide(page, tab, name, index, value) {
  await page.click(`#settings_dialog #tab_${tab}`);
  await page.$eval(sel(name, index), (el, v) => {
    el.value = v;
    el.dispatchEvent(new Event('input', { bubbles: true }));
  }, value);
}

describe('two tabs', () => {
  test('a save in one never loses what the other saved, and each hears the other\'s', async () => {
    const context = await newContext();
    const a = await open(context);
    const b = await open(context);
    await openDialog(a);
    await openDialog(b);
    await savePreset(a, 'fromA');
    // B's dialog lists A's preset without being opened again.
    await b.waitForFunction(() => [...document.querySelectorAll('#settings_dialog #Combo1 option')].some((o) => o.textContent === 'fromA'));
    await savePreset(b, 'fromB');
    await a.waitForFunction(() => document.querySelectorAll('#settings_dialog #Combo1 option').length === 2);
    // A's OK writes its record, and keeps B's preset.
    await slide(a, 1, 'Bar', 0, 300);
    await a.click(sel('btn', 0));
    const c = await open(context);
    await openDialog(c);
    assert.deepEqual(await presets(c), ['fromA', 'fromB']);
    assert.equal(await speed(c), 300);
    await c.click(sel('btn', 1));

    // B's キャンセル reads the stored record, A's; C, with no dialog, runs
    // on B's OK at once.
    await b.click(sel('btn', 1));
    await openDialog(b);
    assert.equal(await speed(b), 300);
    await slide(b, 1, 'Bar', 0, 77);
    await b.click(sel('btn', 0));
    await c.waitForFunction(() => page.saver && page.running);
    await openDialog(c);
    assert.equal(await speed(c), 77);
    for (const p of [a, b, c]) assert.deepEqual(p.errors, []);
    await context.close();
  });
});

describe('the stored bytes', () => {
  // 10,000 presets, each the defaults' RayStyle section under its own name.
  const big = (count) => {
    const ok = fixture('parity_ok.ini');
    const body = ok.subarray(ok.indexOf(0x0a) + 1);
    const parts = [Buffer.from(`[PRESET]\r\nINDEX=${count}\r\n` +
                               Array.from({ length: count }, (_, i) => `${i}=p${i}\r\n`).join(''), 'latin1')];
    for (let i = 0; i < count; ++i) parts.push(Buffer.from(`[p${i}]\r\n`, 'latin1'), body);
    return Buffer.concat(parts);
  };

  test('a 4 MB file is kept, a byte a character; one that truly does not fit is said with its size', async () => {
    const context = await newContext();
    const page = await open(context);
    const file = big(10000);
    assert.ok(file.length > 4e6, `${file.length} bytes`);
    await page.setInputFiles('#load', { name: 'big.ini', mimeType: 'text/plain', buffer: file });
    await page.waitForFunction((n) => (localStorage.getItem('mokemoke.file') || '').length >= n, file.length, { timeout: 60000 });
    assert.equal(await page.locator('#message_box').count(), 0);
    const again = await open(context);
    assert.equal((await settingsFile(again)).length, (await settingsFile(page)).length);
    await openDialog(again);
    assert.equal(await again.locator(`${sel('Combo1')} option`).count(), 10000);

    const huge = big(13000);
    await page.setInputFiles('#load', { name: 'huge.ini', mimeType: 'text/plain', buffer: huge });
    await page.waitForSelector('#message_box', { timeout: 60000 });
    const size = (await settingsFile(page)).length.toLocaleString('ja-JP');
    assert.match(await page.textContent('#message_box .text'), new RegExp(`設定ファイル（${size} バイト）が大きすぎて`));
    await context.close();
  });

  test('what the page did not store is kept aside and said, and the page starts afresh', async () => {
    for (const [key, value] of [['mokemoke.settings', '%% not base64'], ['mokemoke.file', 'ありえない']]) {
      const context = await newContext();
      const page = await open(context, ([k, v]) => {
        if (!sessionStorage.getItem('seeded')) {
          sessionStorage.setItem('seeded', '1');
          localStorage.setItem(k, v);
        }
      }, [key, value]);
      await page.waitForSelector('#message_box');
      assert.match(await page.textContent('#message_box .text'), /「mokemoke\.settings\.damaged」として取っておき/, key);
      assert.equal(await page.evaluate(() => localStorage.getItem('mokemoke.settings.damaged')), value);
      assert.match((await settingsFile(page)).toString('latin1'), /^\[PRESET\]\r\nINDEX=0\r\n/);
      assert.deepEqual(page.errors, []);
      await context.close();
    }
  });

  test('an earlier page\'s base64 is read and stored again compactly', async () => {
    const context = await newContext();
    const stored = Buffer.concat([Buffer.from('[PRESET]\r\nINDEX=0\r\n', 'latin1'), fixture('parity_ok.ini')]);
    const page = await open(context, (text) => {
      if (!sessionStorage.getItem('seeded')) {
        sessionStorage.setItem('seeded', '1');
        localStorage.setItem('mokemoke.settings', text);
      }
    }, stored.toString('base64'));
    assert.deepEqual(await settingsFile(page), stored);
    assert.deepEqual(await page.evaluate(() => [localStorage.getItem('mokemoke.settings'), localStorage.getItem('mokemoke.file')]),
                     [null, stored.toString('latin1')]);
    await context.close();
  });

  test('a storage that keeps nothing is said, at the start and at OK, which then leaves the dialog open', async () => {
    const context = await newContext();
    const page = await open(context, () => {
      Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
    });
    await page.waitForSelector('#message_box');
    assert.match(await page.textContent('#message_box .text'), /ブラウザが設定を保存しませんでした/);
    await page.click('#message_box button');
    await openDialog(page);
    await slide(page, 1, 'Bar', 0, 300);
    await page.click(sel('btn', 0));
    await page.waitForSelector('#message_box');
    assert.match(await page.textContent('#message_box .text'), /ブラウザが設定を保存しませんでした/);
    await page.click('#message_box button');
    assert.equal(await page.locator('#settings_dialog').count(), 1);
    await context.close();
  });
});
