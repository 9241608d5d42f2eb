// The dialog and its boxes as the desktop draws them: every caption inside
// its box at the designed size, greyed controls greyed, Combo2's entries
// with their spaces, every box captioned, with a close box, Escape as its
// cancel and Enter as its default button; About's link to a page it serves.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { freshPage, root, servePageInBrowser, settingsFile, webFolder } from './harness.mjs';

let server;
let browser;
servePageInBrowser((s, b) => { server = s; browser = b; });

const sel = (name, index = -1) => `#settings_dialog #${index >= 0 ? `${name}_${index}` : name}`;

async function openDialog(page) {
  await page.click('#settings');
  await page.waitForSelector('#settings_dialog');
}

// Each shown control of `root` whose text runs out of its box (a value
// label, centred on its box as the desktop's, may run over it but not over
// another control), and each text outside the window.
function overflows(root) {
  const win = document.querySelector(root).getBoundingClientRect();
  const textOf = (el) => {
    const node = el.matches('label') ? el.querySelector('span') : el.matches('fieldset') ? el.querySelector('legend') : el;
    // The caption's glyphs: trailing spaces (About's title has five) show nothing.
    const textNode = [...node.childNodes].find((n) => n.nodeType === Node.TEXT_NODE && n.data.trim());
    if (!textNode) return null;
    const range = document.createRange();
    range.setStart(textNode, 0);
    range.setEnd(textNode, textNode.data.replace(/[\s\u3000]+$/, '').length);
    return range.getBoundingClientRect();
  };
  // The tab strip's captions are its tabs'; a list shows its entry cut, as on the desktop.
  const shown = [...document.querySelectorAll(`${root} .control, ${root} .tab`)]
    .filter((el) => el.getClientRects().length && !el.matches('.tab-strip, .page, select, input'));
  const out = [];
  const inside = (a, b) => a.left >= b.left - 0.5 && a.right <= b.right + 0.5 && a.top >= b.top - 0.5 && a.bottom <= b.bottom + 0.5;
  const meet = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  for (const el of shown) {
    const text = textOf(el);
    if (!text) continue;
    const box = el.getBoundingClientRect();
    const what = `${el.id || el.textContent} (${Math.round(text.width)} px in ${Math.round(box.width)})`;
    if (!inside(text, win)) out.push(`${what} outside the window`);
    if (el.classList.contains('value-label')) {
      for (const other of shown)
        if (other !== el && !other.contains(el) && !other.matches('fieldset') && meet(text, other.getBoundingClientRect()))
          out.push(`${what} over ${other.id}`);
    } else if (!inside(text, box) || el.scrollWidth > el.clientWidth + 0.5) {
      out.push(what);
    }
  }
  return out;
}

describe('the dialog\'s look', () => {
  test('every caption fits its box at the designed size, on every page and in every box', async () => {
    const page = await freshPage(browser, server.url);
    await openDialog(page);
    const font = (s) => page.$eval(s, (el) => getComputedStyle(el).fontSize);
    assert.equal(await font(sel('Tit_13')), '13px', '9.75 pt');
    for (const tab of [1, 2, 3]) {
      await page.click(`#settings_dialog #tab_${tab}`);
      assert.deepEqual(await page.evaluate(overflows, '#settings_dialog'), [], `page ${tab}`);
    }
    assert.equal(await font(sel('Option4', 0)), '10px', 'Frame6\'s 7.5 pt');
    for (const [opener, box] of [['Command1', '#about_box'], ['Command2', '#save_as_box']]) {
      await page.click(sel(opener));
      await page.waitForSelector(box);
      assert.deepEqual(await page.evaluate(overflows, box), [], box);
      await page.keyboard.press('Escape');
    }
    assert.deepEqual(page.errors, []);
  });

  test('greyed titles and values are drawn greyed, and Combo2\'s entries keep their spaces', async () => {
    const page = await freshPage(browser, server.url);
    await openDialog(page);
    const colour = (s) => page.$eval(s, (el) => getComputedStyle(el).color);
    // At the defaults the speed's change is off: its rate's title and value greyed.
    for (const s of [sel('Tit_16'), sel('Par_15')]) assert.equal(await colour(s), 'rgb(128, 128, 128)', s);
    for (const s of [sel('Tit_1'), sel('Par_0')]) assert.equal(await colour(s), 'rgb(0, 0, 0)', s);
    const entries = await page.evaluate(() => page.tables.controls.find((r) => r.name === 'Combo2').entries);
    assert.ok(entries.some((e) => / {2}/.test(e)), 'no entry with spaces to keep');
    assert.deepEqual(await page.$$eval(`${sel('Combo2')} option`, (o) => o.map((x) => x.text.replace(/\u00a0/g, ' '))), entries);
  });
});

describe('the boxes\' keys and close boxes', () => {
  test('a message box: the program\'s title, its close box, Escape and Enter close it', async () => {
    const page = await freshPage(browser, server.url);
    await openDialog(page);
    await page.click(sel('Command2'));
    for (const close of ['close box', 'Escape', 'Enter']) {
      await page.click('#save_as_Command1');
      await page.waitForSelector('#message_box');
      assert.equal(await page.textContent('#message_box .title .caption'), 'もけもけポルメナ光線');
      if (close === 'close box') await page.click('#message_box .close-box');
      else await page.keyboard.press(close);
      assert.equal(await page.locator('#message_box').count(), 0, close);
      assert.equal(await page.locator('#save_as_box').count(), 1, `${close} closed the save-as box too`);
    }
    // The save-as box: Enter saves, its close box cancels.
    await page.fill('#save_as_Text1', 'エンター');
    await page.keyboard.press('Enter');
    assert.equal(await page.locator('#save_as_box').count(), 0);
    await page.click(sel('Command2'));
    await page.fill('#save_as_Text1', '閉じた');
    await page.click('#save_as_box .close-box');
    assert.equal(await page.locator('#save_as_box').count(), 0);
    assert.deepEqual(await page.$$eval(`${sel('Combo1')} option`, (o) => o.map((x) => x.text)), ['エンター']);
    // About: each way closes it.
    for (const close of ['close box', 'Escape', 'Enter']) {
      await page.click(sel('Command1'));
      await page.waitForSelector('#about_box');
      if (close === 'close box') await page.click('#about_box .close-box');
      else await page.keyboard.press(close);
      assert.equal(await page.locator('#about_box').count(), 0, close);
    }
    assert.equal(await page.evaluate(() => page.dialog.model.inert()), false);
    assert.deepEqual(page.errors, []);
  });

  test('the dialog: Escape and its close box are キャンセル, Enter off a button is OK', async () => {
    const page = await freshPage(browser, server.url);
    const firstRun = await settingsFile(page);
    const speed = async (value) => {
      await page.$eval(sel('Bar', 0), (el, v) => {
        el.value = v;
        el.dispatchEvent(new Event('input', { bubbles: true }));
      }, value);
      await page.focus(sel('Bar', 0));
    };
    for (const close of ['Escape', 'close box']) {
      await openDialog(page);
      await speed(300);
      if (close === 'Escape') await page.keyboard.press('Escape');
      else await page.click('#settings_dialog .close-box');
      assert.equal(await page.locator('#settings_dialog').count(), 0, close);
      assert.deepEqual(await settingsFile(page), firstRun, `${close} stored the change`);
    }
    await openDialog(page);
    await speed(300);
    await page.keyboard.press('Enter');
    assert.equal(await page.locator('#settings_dialog').count(), 0);
    assert.match((await settingsFile(page)).toString('latin1'), /=300\r\n/);
    assert.deepEqual(page.errors, []);
  });
});

describe('About', () => {
  test('links to the README the page serves, red while held and blue after, in its own font', async () => {
    const files = [];
    const walk = (folder) => {
      for (const entry of readdirSync(folder, { withFileTypes: true })) {
        const path = join(folder, entry.name);
        if (entry.isDirectory()) walk(path);
        else files.push(path);
      }
    };
    walk(webFolder);
    const here = Buffer.from(root);
    assert.deepEqual(files.filter((f) => readFileSync(f).includes(here)).map((f) => relative(webFolder, f)), [],
                     'files that name the build machine\'s folder');

    const page = await freshPage(browser, server.url);
    await openDialog(page);
    await page.click(sel('Command1'));
    const link = page.locator('#about_Label1');
    assert.equal(await link.textContent(), `${server.url}README.html`);
    const style = () => link.evaluate((el) => {
      const s = getComputedStyle(el);
      return [s.color, s.cursor, s.fontSize, s.fontFamily.split(',')[0]];
    });
    assert.deepEqual(await style(), ['rgb(0, 0, 255)', 'pointer', '12px', 'mm-link']);
    const box = await link.boundingBox();
    await page.mouse.move(box.x + 5, box.y + box.height / 2);
    await page.mouse.down();
    assert.equal((await style())[0], 'rgb(255, 0, 0)');
    const opened = page.context().waitForEvent('page');
    await page.mouse.up();
    assert.equal((await style())[0], 'rgb(0, 0, 255)');
    const readme = await opened;
    await readme.waitForLoadState();
    assert.equal(readme.url(), `${server.url}README.html`);
    assert.equal(await readme.title(), 'mokemoke');
    assert.ok(await readme.locator('img[src="docs/gallery/readme-clip.webp"]').count() > 0);
    assert.deepEqual(page.errors, []);
  });
});
