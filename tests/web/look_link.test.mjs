// A link that carries a look: copied from the toolbar, opened in a fresh
// browser, shown at once and stored only by OK; a damaged or foreign one
// said, the stored settings left as they were.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fixture, freshPage, servePageInBrowser, settingsFile } from './harness.mjs';

let server;
let browser;
servePageInBrowser((s, b) => { server = s; browser = b; });

const field = (page, name) => page.evaluate((n) => page.dialog.model.field(n), name);

test('the copied link opens the look in a fresh browser, unstored until OK', async () => {
  const from = await freshPage(browser, server.url, { permissions: ['clipboard-read', 'clipboard-write'] });
  // parity_ok.ini's record, at 18.2 ticks a second.
  const ok = fixture('parity_ok.ini');
  await from.setInputFiles('#load', { name: 'look.ini', mimeType: 'text/plain',
                                      buffer: Buffer.concat([ok, Buffer.from('[mokemoke]\r\nTicksPerSecond=18.2\r\n', 'latin1')]) });
  await from.waitForFunction(() => window.mokemoke.pace() === 18.2);
  await from.click('#copy-look');
  await from.waitForFunction(() => document.getElementById('copy-look').textContent === 'コピーしました');
  const link = await from.evaluate(() => navigator.clipboard.readText());
  assert.ok(link.startsWith(`${server.url}#m1_`), link);
  assert.ok(link.length < 300, `${link.length} characters`);
  assert.match(link, /^[\w:/.#~-]+$/, 'a character the address escapes');
  await from.click('#settings');
  const want = await from.evaluate(() => page.tables.parameters.map((n) => page.dialog.model.field(n)));

  const to = await freshPage(browser, link);
  const firstRun = await settingsFile(to);
  assert.equal(await to.evaluate(() => window.mokemoke.pace()), 18.2);
  await to.click('#settings');
  assert.deepEqual(await to.evaluate(() => page.tables.parameters.map((n) => page.dialog.model.field(n))), want);
  assert.deepEqual(await settingsFile(to), firstRun, 'opening the link stored its look');
  // キャンセル keeps the link's look, OK stores it.
  await to.click('#settings_dialog #btn_1');
  await to.click('#settings');
  assert.equal(await field(to, 'speed'), 300);
  await to.click('#settings_dialog #btn_0');
  assert.equal((await settingsFile(to)).includes(Buffer.from('=300\r\n')), true);
  assert.equal(await to.evaluate(() => location.hash), '');
  assert.deepEqual([...from.errors, ...to.errors], []);
});

test('a damaged or foreign fragment is said and the stored settings stay', async () => {
  const cases = [
    ['#m1_192_512', /値が 38 個ではなく 2 個あります/],
    ['#somewhere-else', /もけもけの見た目のリンクではありません/],
    ['#m1_%E0%A4%A', /値が 38 個ではなく 1 個あります/],
    [`#m1_${'1_'.repeat(37)}x`, /の値が数ではありません/],
    [`#m1_${'1_'.repeat(37)}1_t900`, /ペース/],
  ];
  for (const [fragment, said] of cases) {
    const page = await freshPage(browser, server.url + fragment);
    await page.waitForSelector('#message_box');
    const text = await page.textContent('#message_box .text');
    assert.match(text, said, fragment);
    assert.match(text, /保存されている設定のままです/);
    await page.click('#message_box .buttons button');
    await page.click('#settings');
    assert.equal(await field(page, 'speed'), 192, fragment);
    await page.context().close();
  }
});
