// The page never freezes and never fails silently: a long render runs off
// the page's thread, and what it cannot use (stored bytes, a picture, a
// pace, a file) is said, in Japanese, with what it does instead.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { fixture, freshPage, servePageInBrowser, settingsFile } from './harness.mjs';

let server;
let browser;
servePageInBrowser((s, b) => { server = s; browser = b; });

const message = async (page) => {
  await page.waitForSelector('#message_box');
  return page.textContent('#message_box .text');
};
const closeMessage = (page) => page.click('#message_box .buttons button');
const load = (page, name, buffer) => page.setInputFiles('#load', { name, mimeType: 'text/plain', buffer });

describe('nothing frozen', () => {
  test('a render of a hundred million ticks leaves the page answering', async () => {
    const page = await freshPage(browser, server.url);
    await page.evaluate(() => { window.long = window.mokemoke.render(1, 1e8, 1, 1).then(() => 'done', (e) => e.message); });
    const ticks = await page.evaluate(() => window.mokemoke.counts().ticks);
    for (let i = 0; i < 5; ++i) {
      const asked = Date.now();
      const answer = await Promise.race([page.evaluate(() => 'here'), new Promise((r) => setTimeout(() => r('frozen'), 1000))]);
      assert.equal(answer, 'here', `asked ${i + 1}: no answer within a second`);
      assert.ok(Date.now() - asked < 1000);
      await page.waitForTimeout(100);
    }
    assert.ok(await page.evaluate(() => window.mokemoke.counts().ticks) > ticks, 'the ray stopped meanwhile');
    await page.click('#settings');
    await page.waitForSelector('#settings_dialog', { timeout: 1000 });
    await page.context().close();
  });

  test('a resize while the preview runs follows the new size, with the same walker', async () => {
    const page = await freshPage(browser, server.url);
    await page.click('#settings');
    await page.click('#settings_dialog #Check3 input');
    await page.waitForFunction(() => window.mokemoke.preview().ticks > 10);
    await page.setViewportSize({ width: 1000, height: 650 });
    await page.waitForFunction(() => document.getElementById('saver').width === 1000);
    const p = await page.evaluate(() => window.mokemoke.preview());
    assert.deepEqual([p.running, p.loads], [true, 1]);
    assert.equal(await page.evaluate(() => document.getElementById('saver').height), 650);
    await page.waitForFunction((t) => window.mokemoke.preview().ticks > t + 10, p.ticks);
    assert.deepEqual(page.errors, []);
  });
});

describe('nothing silent', () => {
  test('no error in the console on load', async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    const logged = [];
    page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') logged.push(m.text()); });
    page.on('requestfailed', (r) => logged.push(`${r.url()} failed`));
    page.on('response', (r) => { if (r.status() >= 400) logged.push(`${r.url()} ${r.status()}`); });
    await page.goto(server.url);
    await page.waitForFunction(() => window.mokemoke && window.mokemoke.ready);
    await page.waitForTimeout(300);
    assert.deepEqual(logged, []);
    await context.close();
  });

  test('stored bytes the program cannot use are said at the start, with the way out', async () => {
    // A lone high surrogate: not UTF-16, so never written back.
    const broken = String.fromCharCode(0xff, 0xfe, 0x5b, 0x00, 0x00, 0xd8, 0x5d, 0x00, 0x0d, 0x00, 0x0a, 0x00);
    const page = await freshPage(browser, server.url, {}, (text) => {
      if (!sessionStorage.getItem('seeded')) {
        sessionStorage.setItem('seeded', '1');
        localStorage.setItem('mokemoke.file', text);
      }
    }, broken);
    const said = await message(page);
    assert.match(said, /このままでは使えません：UTF-16 のテキストとして壊れて/);
    assert.match(said, /「設定ファイルを読み込む…」で別のファイルを読み込むか、「初期設定で始める」/);
    await page.click('#message_box button:text("初期設定で始める")');
    assert.match(await message(page), /「mokemoke\.settings\.damaged」として取っておき、初期設定で始めます/);
    await closeMessage(page);
    assert.equal(await page.evaluate(() => localStorage.getItem('mokemoke.settings.damaged')), broken);
    assert.match((await settingsFile(page)).toString('latin1'), /^\[PRESET\]\r\nINDEX=0\r\n\[RayStyle\]/);
    // Saves work again.
    await page.click('#settings');
    await page.click('#settings_dialog #btn_0');
    assert.equal(await page.locator('#settings_dialog').count(), 0);
    assert.deepEqual(page.errors, []);
  });

  test('a picture that is not one, a pace that is not one and a refused file are said, in Japanese and printable', async () => {
    const page = await freshPage(browser, server.url);
    await page.setInputFiles('#background', { name: 'notes.png', mimeType: 'image/png', buffer: Buffer.from('not a picture') });
    assert.equal(await message(page), '「notes.png」は画像として読めません。背景は今のままです。');
    await closeMessage(page);

    const ok = fixture('parity_ok.ini');
    await load(page, 'fast.ini', Buffer.concat([ok, Buffer.from('[mokemoke]\r\nTicksPerSecond=fast\r\n', 'latin1')]));
    assert.match(await message(page), /TicksPerSecond=fast は 1 から 500 までの 1 秒あたりのティック数ではないため、64 を使います。/);
    await closeMessage(page);

    // A lone surrogate in a file whose name holds a bell.
    await load(page, 'bad\u0007.ini', Buffer.from([0xff, 0xfe, 0x5b, 0x00, 0x00, 0xd8, 0x5d, 0x00]));
    const said = await message(page);
    assert.match(said, /を読めません。UTF-16 のテキストとして壊れています。/);
    assert.doesNotMatch(said, /[\u0000-\u0009\u000b-\u001f]/, 'a raw control character');
    assert.deepEqual(page.errors, []);
  });
});
