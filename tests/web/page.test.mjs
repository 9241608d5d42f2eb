// The page in headless Chromium: its render against the Linux program's,
// the dialog against the model, the stored file against the files the
// desktop dialogs write, loading files, and the full-screen run.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { fixture, freshPage, gradient, linuxRender, renderCases, servePageInBrowser, settingsFile } from './harness.mjs';

let server;
let browser;
servePageInBrowser((s, b) => { server = s; browser = b; });

// The changes of tests/core/dialog_model/parity_changes.h, which the Linux
// and Windows dialogs' tests make too.
const parityChanges = [
  ['slide', 'Bar', 0, 300],
  ['slide', 'Bar', 15, 50],
  ['slide', 'Bar', 5, 137],
  ['click', 'Option2', 2],
  ['click', 'Check1', -1],
  ['pick', 'Combo2', -1, 5],
  ['click', 'Option1', 7],
  ['slide', 'Bar', 11, 900],
  ['click', 'Check4', 1],
];
const parityPresetName = 'ウィンドウズ';
const crlf = (text) => Buffer.from(text.replaceAll('\n', '\r\n'), 'latin1');
const firstRunPresets = crlf('[PRESET]\nINDEX=0\n');

const id = (name, index) => (index >= 0 ? `${name}_${index}` : name);
const sel = (name, index) => `#settings_dialog #${id(name, index)}`;

async function openDialog(page) {
  await page.click('#settings');
  await page.waitForSelector('#settings_dialog');
}

// One change as a user makes it: the control's tab first, then the control.
async function change(page, [kind, name, index, value]) {
  const row = await page.evaluate(([n, i]) => page.tables.controls.find((r) => r.name === n && r.index === i),
                                  [name, index]);
  const tab = { motion: 1, colour: 2, other: 3 }[row.page];
  if (tab) await page.click(`#settings_dialog #tab_${tab}`);
  if (kind === 'slide' || kind === 'drag') {
    // A slide as the keyboard makes it; a drag with the press and release.
    await page.$eval(sel(name, index), (el, [v, drag]) => {
      if (drag) el.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true }));
      el.value = v;
      el.dispatchEvent(new Event('input', { bubbles: true }));
      if (drag) el.dispatchEvent(new PointerEvent('pointerup', { bubbles: true }));
    }, [value, kind === 'drag']);
  } else if (kind === 'pick') {
    await page.selectOption(sel(name, index), { index: value });
  } else if (row.kind === 'toggle_button' || row.kind === 'push_button') {
    await page.click(sel(name, index));
  } else {
    await page.click(`${sel(name, index)} input`);
  }
}

// Every row of the table has its element with its caption and tool-tip,
// enabled and shown exactly as the model's state says.
async function checkView(page, when) {
  const wrong = await page.evaluate(() => {
    const state = page.dialog.model.state();
    const out = [];
    page.tables.controls.forEach((row, i) => {
      const name = row.index >= 0 ? `${row.name}(${row.index})` : row.name;
      const el = document.querySelector(`#settings_dialog #${row.index >= 0 ? row.name + '_' + row.index : row.name}`);
      if (!el) return out.push(`${name} missing`);
      if (row.caption) {
        const shown = (el.querySelector('legend, span') || el).textContent;
        if (shown !== row.caption) out.push(`${name} shows ${JSON.stringify(shown)}, not ${JSON.stringify(row.caption)}`);
      }
      if ((el.title || '') !== row.tool_tip) out.push(`${name}'s tool-tip is ${JSON.stringify(el.title)}`);
      const input = el.matches('label') ? el.querySelector('input') : el;
      const enabled = 'disabled' in input ? !input.disabled : !el.classList.contains('disabled');
      if (enabled !== state[i].enabled) out.push(`${name} enabled ${enabled}, the model says ${state[i].enabled}`);
      const visible = getComputedStyle(el).display !== 'none';
      if (visible !== state[i].visible) out.push(`${name} shown ${visible}, the model says ${state[i].visible}`);
      if (row.kind === 'slider' && Number(el.value) !== state[i].value) out.push(`${name} at ${el.value}, not ${state[i].value}`);
      if (row.kind === 'value_label' && el.textContent !== state[i].text) out.push(`${name} reads ${el.textContent}`);
    });
    return out;
  });
  assert.deepEqual(wrong, [], `after ${when}`);
}

const controlState = (page, name, index) =>
  page.evaluate(([n, i]) => page.dialog.model.state()[page.tables.controls.findIndex((r) => r.name === n && r.index === i)],
                [name, index]);

describe('the render', () => {
  test('is the Linux program\'s render, pixel for pixel, on several seeds and sizes', async () => {
    const page = await freshPage(browser, server.url);
    for (const [seed, ticks, width, height] of [[1, 1000, 64, 48], [7, 4000, 320, 200], [123456789, 700, 257, 99], [42, 2500, 31, 400]]) {
      const rgb = Buffer.from(await page.evaluate(async ([s, t, w, h]) => {
        const canvas = await window.mokemoke.render(s, t, w, h);
        const rgba = canvas.getContext('2d').getImageData(0, 0, w, h).data;
        const out = new Uint8Array(w * h * 3);
        for (let i = 0, j = 0; i < rgba.length; i += 4) {
          out[j++] = rgba[i];
          out[j++] = rgba[i + 1];
          out[j++] = rgba[i + 2];
        }
        return Array.from(out);
      }, [seed, ticks, width, height]));
      const want = linuxRender(seed, ticks, width, height);
      assert.equal(rgb.length, want.length);
      const first = rgb.findIndex((b, i) => b !== want[i]);
      assert.equal(first, -1, `seed ${seed}, ${ticks} ticks, ${width}x${height}: pixel ${Math.floor(first / 3)} differs`);
    }
    for (const bad of [[-1, 10, 10, 10], [1.5, 10, 10, 10], [1, 1e9, 10, 10], [1, 10, 0, 10], [1, 10, 10, 9000], [NaN, 1, 1, 1]])
      assert.match(await page.evaluate((args) => window.mokemoke.render(...args).then(() => 'made', (e) => e.name), bad),
                   /RangeError/, JSON.stringify(bad));
    assert.deepEqual(page.errors, []);
  });
});

describe('the render with a settings file', () => {
  test('is the Linux program\'s on every case of the table, the settings given as a file\'s bytes', async () => {
    const page = await freshPage(browser, server.url);
    const { parameters, parameter_keys: keys } = await page.evaluate(() => page.tables);
    const picture = gradient();
    for (const c of renderCases()) {
      // UTF-8 with its mark: both parsers read it as the Windows program's file.
      const settings = Buffer.from('\ufeff[RayStyle]\r\n' + c.fields.map(([name, value]) => {
        const at = parameters.indexOf(name);
        assert.ok(at >= 0, `${c.line}: no field ${name}`);
        return `${keys[at]}=${value}\r\n`;
      }).join(''), 'utf8');
      const rgb = Buffer.from(await page.evaluate(async ([s, t, w, h, file, background]) => {
        const picture = background && { width: background.width, height: background.height, data: new Uint8ClampedArray(background.rgba) };
        const canvas = await window.mokemoke.render(s, t, w, h, new Uint8Array(file), picture);
        const rgba = canvas.getContext('2d').getImageData(0, 0, w, h).data;
        return Array.from(rgba.filter((_, i) => i % 4 !== 3));
      }, [c.seed, c.ticks, c.width, c.height, [...settings],
          c.gradient ? { width: picture.width, height: picture.height, rgba: [...picture.rgba] } : null]));
      const want = linuxRender(c.seed, c.ticks, c.width, c.height, { settings, background: c.gradient ? picture.ppm : null });
      assert.equal(rgb.length, want.length, c.line);
      const first = rgb.findIndex((b, i) => b !== want[i]);
      assert.equal(first, -1, `${c.line}: pixel ${Math.floor(first / 3)} differs`);
      // Its file and picture took effect: not the defaults' render.
      if (c.fields.length || c.gradient)
        assert.notDeepEqual(want, linuxRender(c.seed, c.ticks, c.width, c.height), `${c.line}: the defaults' picture`);
    }
    // The stored settings are not what it rendered with.
    assert.match((await settingsFile(page)).toString('latin1'), /^\[PRESET\]\r\nINDEX=0\r\n/);
    assert.deepEqual(page.errors, []);
  });
});

describe('the dialog', () => {
  test('shows every control of the table as the model says after each kind of event', async () => {
    const page = await freshPage(browser, server.url);
    await openDialog(page);
    await checkView(page, 'opening');
    const count = await page.evaluate(() => page.tables.controls.length);
    assert.equal(await page.locator('#settings_dialog .control[data-kind]').count(), count);

    // Speed-change chance above 0: range mode, and its sliders come alive.
    assert.equal((await controlState(page, 'Bar', 16)).enabled, false);
    await change(page, ['slide', 'Bar', 15, 50]);
    await checkView(page, 'a slide');
    assert.equal((await controlState(page, 'Bar', 16)).enabled, true);
    assert.equal(await page.isEnabled(sel('Bar', 16)), true);

    await change(page, ['click', 'Check1', -1]);
    await checkView(page, 'a check box');
    await change(page, ['click', 'Option3', 2]);
    await checkView(page, 'an option button');
    assert.equal(await page.isChecked(`${sel('Option3', 2)} input`), true);
    assert.equal(await page.isChecked(`${sel('Option3', 0)} input`), false);
    // A drag on a range slider: the range's selection.
    await change(page, ['drag', 'Bar', 0, 250]);
    await checkView(page, 'a drag on a range slider');
    assert.equal(await page.getAttribute(sel('Bar', 0), 'data-selection-shown'), 'true');
    await change(page, ['click', 'Check4', 1]);
    await checkView(page, 'a toggle button');
    assert.equal(await page.getAttribute(sel('Check4', 1), 'aria-pressed'), 'true');
    await change(page, ['pick', 'Combo2', -1, 5]);
    await checkView(page, 'a pick');
    await page.click('#settings_dialog #tab_1');
    await checkView(page, 'a tab');
    assert.equal(await page.isVisible(sel('Frame3', 0)), true);
    assert.equal(await page.isVisible(sel('Frame3', 2)), false);

    // The preview: the ray runs behind the dialog, and the length is greyed.
    await page.click(`${sel('Check3', -1)} input`);
    await checkView(page, 'the preview on');
    assert.equal(await page.evaluate(() => page.running), true);
    await page.click(`${sel('Check3', -1)} input`);
    await checkView(page, 'the preview off');
    assert.equal(await page.evaluate(() => page.running), false);
    assert.deepEqual(page.errors, []);
  });

  test('キャンセル stores nothing; OK stores what the desktop dialogs write', async () => {
    const page = await freshPage(browser, server.url);
    const firstRun = await settingsFile(page);
    assert.deepEqual(firstRun.subarray(0, firstRunPresets.length), firstRunPresets);

    await openDialog(page);
    for (const c of parityChanges) await change(page, c);
    await page.click(sel('btn', 1));
    assert.equal(await page.locator('#settings_dialog').count(), 0);
    assert.deepEqual(await settingsFile(page), firstRun);
    await openDialog(page);
    assert.equal((await controlState(page, 'Bar', 0)).value, 192, 'キャンセル left the changes in the record');

    for (const c of parityChanges) await change(page, c);
    await page.click(sel('btn', 0));
    assert.equal(await page.locator('#settings_dialog').count(), 0);
    // The first run's preset index, then the section OK writes.
    const stored = Buffer.concat([firstRunPresets, fixture('parity_ok.ini')]);
    assert.deepEqual(await settingsFile(page), stored);

    // The storage keeps it: a new visit reads it.
    await page.reload();
    await page.waitForFunction(() => window.mokemoke && window.mokemoke.ready);
    assert.deepEqual(await settingsFile(page), stored);
    await openDialog(page);
    assert.equal((await controlState(page, 'Bar', 0)).value, 300);
    await page.click(sel('btn', 1));

    const download = page.waitForEvent('download');
    await page.click('#download');
    const file = await download;
    assert.equal(file.suggestedFilename(), 'もけもけ光線.ini');
    const chunks = [];
    for await (const chunk of await file.createReadStream()) chunks.push(chunk);
    assert.deepEqual(Buffer.concat(chunks), stored);
  });

  test('a preset is saved as the desktop saves it, picked and deleted', async () => {
    const page = await freshPage(browser, server.url);
    const firstRun = await settingsFile(page);
    await openDialog(page);
    for (const c of parityChanges) await change(page, c);
    await page.click(sel('Command2', -1));
    await page.waitForSelector('#save_as_box');

    // No name: the box asks for one and stays.
    await page.click('#save_as_Command1');
    assert.equal(await page.textContent('#message_box .text'), '保存する名前を入力してください');
    await page.click('#message_box button');
    await page.fill('#save_as_Text1', parityPresetName);
    await page.click('#save_as_Command1');
    assert.equal(await page.locator('#save_as_box').count(), 0);

    // parity_preset.ini's list and preset, in the first run's file: its
    // preset index comes first, its RayStyle before the preset.
    const preset = fixture('parity_preset.ini');
    const split = preset.indexOf(Buffer.from('\r\n[', 'latin1')) + 2;
    const lines = preset.subarray(0, split).toString('latin1').split('\r\n');
    assert.deepEqual([lines[0], lines[2]], ['[PRESET]', 'INDEX=1']);
    const list = Buffer.from([lines[0], lines[2], lines[1], ''].join('\r\n'), 'latin1');
    const rayStyle = firstRun.subarray(firstRunPresets.length);
    assert.deepEqual(await settingsFile(page), Buffer.concat([list, rayStyle, preset.subarray(split)]));
    assert.deepEqual(await page.$$eval(`${sel('Combo1', -1)} option`, (o) => o.map((x) => x.textContent)), [parityPresetName]);

    // Back to the stored settings, then the preset picked.
    await page.click(sel('btn', 1));
    await openDialog(page);
    assert.equal((await controlState(page, 'Bar', 0)).value, 192);
    await page.selectOption(sel('Combo1', -1), { index: 0 });
    assert.equal((await controlState(page, 'Bar', 0)).value, 300);
    assert.equal(await page.getAttribute(sel('Check4', 1), 'aria-pressed'), 'true');
    await checkView(page, 'a preset picked');

    await page.click(sel('Command3', -1));
    assert.equal(await page.locator(`${sel('Combo1', -1)} option`).count(), 0);
    assert.equal((await settingsFile(page)).includes(Buffer.from(`[${parityPresetName}]`, 'utf8')), false);
    const stored = (await settingsFile(page)).toString('latin1');
    assert.match(stored, /^\[PRESET\]\r\nINDEX=0\r\n/);
    assert.equal(await page.locator('#message_box').count(), 0);
  });

  test('About and the save-as box take the dialog and the toolbar until they close, however they close', async () => {
    const page = await freshPage(browser, server.url);
    await openDialog(page);
    const turnChance = () => page.evaluate(() => page.dialog.model.field('turn_chance'));
    const focusedIn = () => page.evaluate(() => ['settings_dialog', 'toolbar']
      .filter((id) => document.getElementById(id).contains(document.activeElement)));
    for (const [opener, box, close] of [['Command1', '#about_box', 'Escape'], ['Command2', '#save_as_box', 'Escape'],
                                        ['Command1', '#about_box', '#about_Command1'], ['Command2', '#save_as_box', '#save_as_Command2']]) {
      await page.click(sel(opener, -1));
      await page.waitForSelector(box);
      assert.equal(await page.getAttribute('#settings_dialog', 'inert'), '');
      assert.equal(await page.getAttribute('#toolbar', 'inert'), '');
      for (let i = 0; i < 8; ++i) {
        await page.keyboard.press('Tab');
        assert.deepEqual(await focusedIn(), [], `${box}: Tab ${i + 1} left the box`);
      }
      await page.keyboard.press('ArrowLeft');
      assert.equal(await turnChance(), Math.fround(0.9), `${box}: an arrow key reached 曲がりやすさ`);
      if (close === 'Escape') {
        await page.focus(`${box} button`);
        await page.keyboard.press('Escape');
      } else {
        await page.click(close);
      }
      assert.equal(await page.locator(box).count(), 0);
      assert.equal(await page.evaluate(() => [document.getElementById('settings_dialog').inert, page.dialog.model.inert()].join()),
                   'false,false');
      assert.equal(await page.evaluate(() => document.activeElement.id), opener, 'the focus back where it was');
    }
    assert.match(await page.evaluate(() => page.tables.about.controls.map((c) => c.caption).join()), /もけもけポルメナ光線95/);
    // The dialog takes keys again.
    await page.focus(sel('Bar', 3));
    await page.keyboard.press('ArrowLeft');
    assert.equal(await turnChance(), Math.fround(0.89));
    assert.deepEqual(page.errors, []);
  });
});

describe('the dialog\'s preview', () => {
  const preview = (page) => page.evaluate(() => window.mokemoke.preview());

  test('opening the dialog keeps the ray the page ran, and プレビュー goes on with it', async () => {
    const page = await freshPage(browser, server.url);
    await page.waitForFunction(() => window.mokemoke.counts().ticks > 100);
    await openDialog(page);
    // What the ray drew is still on the canvas, not the desktop drawn afresh.
    const drawn = await page.evaluate(() => {
      const c = document.getElementById('saver');
      const shown = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      const desktop = page.desktop(c.width, c.height);
      let differ = 0;
      for (let i = 0; i < shown.length; i += 4) if (shown[i] !== desktop[i] || shown[i + 1] !== desktop[i + 1]) ++differ;
      return differ;
    });
    assert.ok(drawn > 0, 'the canvas shows the desktop without the ray');
    assert.deepEqual(await preview(page), { loaded: true, shown: false, loads: 1, closes: 0, running: false,
                                            ticks: 0, drawMode: 13, rings: 512 });

    let seen = 0;
    for (let on = 0; on < 3; ++on) {
      await page.click(`${sel('Check3', -1)} input`);
      assert.ok((await preview(page)).ticks >= seen, 'the walker started afresh');
      await page.waitForFunction((t) => window.mokemoke.preview().ticks > t + 20, seen);
      await page.click(`${sel('Check3', -1)} input`);
      const p = await preview(page);
      assert.ok(p.ticks > seen && !p.running && p.loads === 1, `shown ${on + 1} times: ${JSON.stringify(p)}`);
      seen = p.ticks;
    }
    assert.deepEqual(page.errors, []);
  });

  test('input on the running preview closes it by the saver\'s rule; input on the dialog does not', async () => {
    const page = await freshPage(browser, server.url);
    await openDialog(page);
    await change(page, ['slide', 'Bar', 18, 5]);  // a tolerance of 50 pixels
    const check3 = `${sel('Check3', -1)} input`;
    const at = [60, 60];  // the canvas, clear of the dialog
    // プレビュー from the keyboard, the pointer over the canvas: where it is
    // when the preview appears is where moves are measured from.
    const show = async () => {
      await page.mouse.move(...at);
      await page.focus(check3);
      await page.keyboard.press('Space');
      assert.equal((await preview(page)).running, true);
    };
    const closes = [
      ['a click on the canvas', () => page.mouse.click(...at)],
      ['a key off the dialog', async () => {
        await page.evaluate(() => document.activeElement.blur());
        await page.keyboard.press('a');
      }],
      ['a jump of the mouse', () => page.mouse.move(at[0] + 200, at[1])],
    ];
    for (const [what, input] of closes) {
      await show();
      await page.mouse.move(at[0] + 40, at[1] + 30);
      await page.keyboard.press('Tab');
      await page.keyboard.press('Shift+Tab');
      await page.waitForTimeout(50);
      assert.equal((await preview(page)).running, true, `${what}: a move within the tolerance or a key in the dialog closed it`);
      const closesBefore = (await preview(page)).closes;
      await input();
      const p = await preview(page);
      assert.deepEqual([p.loaded, p.shown, p.running, p.closes], [false, false, false, closesBefore + 1], what);
      assert.equal(await page.isChecked(check3), false, `${what}: プレビュー still ticked`);
      assert.equal((await controlState(page, 'Check3', -1)).tick, 'off');
      assert.equal(await page.locator('#settings_dialog').count(), 1, `${what}: the dialog went`);
    }
    // The next use loads afresh.
    await show();
    assert.equal((await preview(page)).loads, 4);
    assert.deepEqual(page.errors, []);
  });
});

describe('loading a settings file', () => {
  const load = async (page, name, buffer) => {
    await page.setInputFiles('#load', { name, mimeType: 'text/plain', buffer });
  };

  test('a UTF-16 file is stored in code page 932, and a code-page-932 file as it is', async () => {
    const page = await freshPage(browser, server.url);
    const ok = fixture('parity_ok.ini');
    const text = new TextDecoder('shift_jis').decode(ok);
    await load(page, 'windows.ini', Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(text, 'utf16le')]));
    await page.waitForFunction(async (n) => (await window.mokemoke.settingsFile()).length === n, ok.length);
    assert.deepEqual(await settingsFile(page), ok);
    await openDialog(page);
    assert.equal((await controlState(page, 'Bar', 0)).value, 300);
    await page.click(sel('btn', 1));

    const preset = fixture('parity_preset.ini');
    await load(page, 'もけもけ光線.ini', preset);
    await page.waitForFunction(async () => (await window.mokemoke.settingsFile()).length > 1000);
    await openDialog(page);
    assert.deepEqual(await page.$$eval(`${sel('Combo1', -1)} option`, (o) => o.map((x) => x.textContent)), [parityPresetName]);
    assert.equal((await controlState(page, 'Bar', 0)).value, 192, 'the file has no RayStyle: the defaults');
  });

  test('a broken UTF-16 file is refused with a message and stores nothing', async () => {
    const page = await freshPage(browser, server.url);
    const before = await settingsFile(page);
    // A lone high surrogate.
    await load(page, 'broken.ini', Buffer.from([0xff, 0xfe, 0x5b, 0x00, 0x00, 0xd8, 0x5d, 0x00, 0x0d, 0x00, 0x0a, 0x00]));
    await page.waitForSelector('#message_box');
    assert.match(await page.textContent('#message_box .text'), /broken\.ini/);
    assert.deepEqual(await settingsFile(page), before);
  });
});

describe('the desktop\'s picture', () => {
  test('is the picture the user picks, under the ray', async () => {
    const page = await freshPage(browser, server.url);
    const png = Buffer.from(await page.evaluate(() => {
      const c = document.createElement('canvas');
      c.width = c.height = 4;
      const ctx = c.getContext('2d');
      ctx.fillStyle = 'rgb(10, 200, 30)';
      ctx.fillRect(0, 0, 4, 4);
      return c.toDataURL('image/png').split(',')[1];
    }), 'base64');
    await page.setInputFiles('#background', { name: 'green.png', mimeType: 'image/png', buffer: png });
    // A corner, far from where the ray starts.
    await page.waitForFunction(() => {
      const d = document.getElementById('saver').getContext('2d').getImageData(2, 2, 1, 1).data;
      return d[0] === 10 && d[1] === 200 && d[2] === 30;
    });
    assert.deepEqual(page.errors, []);
  });
});

describe('the full-screen run', () => {
  const started = async (page) => {
    await page.click('#start');
    await page.waitForFunction(() => document.fullscreenElement !== null && window.mokemoke.fullScreen());
  };
  const pointerHidden = (page) => page.$eval('#saver', (el) => el.classList.contains('no-pointer'));
  const left = (page) => page.waitForFunction(() => document.fullscreenElement === null && !window.mokemoke.fullScreen());

  test('Start enters full screen, and a key or a jump of the mouse ends it', async () => {
    const page = await freshPage(browser, server.url);
    await started(page);
    assert.equal(await pointerHidden(page), false, 'the pointer is shown unless the record hides it');
    await page.keyboard.press('a');
    await left(page);
    assert.equal(await page.evaluate(() => page.running), true, 'the ray goes on in the page');

    // The mouse's sensitivity 5: moves within 50 pixels of where Start was
    // clicked are allowed, a jump is not. The pointer hidden meanwhile.
    await openDialog(page);
    await change(page, ['slide', 'Bar', 18, 5]);
    await change(page, ['click', 'Check6', -1]);
    await page.click(sel('btn', 0));
    const box = await page.locator('#start').boundingBox();
    await started(page);
    assert.equal(await pointerHidden(page), true);
    await page.waitForTimeout(200);
    await page.mouse.move(box.x + box.width / 2 + 40, box.y + box.height / 2 - 30);
    await page.waitForTimeout(50);
    assert.equal(await page.evaluate(() => window.mokemoke.fullScreen()), true);
    await page.mouse.move(700, 500);
    await left(page);
    assert.equal(await pointerHidden(page), false);
    assert.deepEqual(page.errors, []);
  });
});
