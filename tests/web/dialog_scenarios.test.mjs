// The table of dialog scenarios through the page's real elements: playwright's
// mouse at the elements, keys to the focused one, a real press, drag and
// release on a range slider, the page's saver behind the dialog. Each check
// holds for the model's state and for what the elements show.
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { freshPage, launch, serve, settingsFile } from './harness.mjs';
import { readScenarios } from './dialog_scenarios.mjs';

const server = await serve();
const browser = await launch();
after(async () => {
  await browser.close();
  server.close();
});

const probe = await freshPage(browser, server.url);
const { controls, parameters } = await probe.evaluate(() => ({ controls: page.tables.controls, parameters: page.tables.parameters }));
await probe.context().close();
const scenarios = readScenarios(controls, parameters);

const selector = (row) => {
  const r = controls[row];
  return `#settings_dialog #${r.index >= 0 ? `${r.name}_${r.index}` : r.name}`;
};
// What the mouse and the keyboard reach of row `row`.
const target = (row) => (['check_box', 'option_button'].includes(controls[row].kind) ? `${selector(row)} input` : selector(row));

// A click at the middle of what `sel` names, wherever it is drawn.
async function clickAt(tab, sel, where) {
  const box = await tab.locator(sel).boundingBox();
  assert.ok(box, `${where}: ${sel} is not shown`);
  await tab.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

const sliderValue = (tab, row) => tab.$eval(selector(row), (el) => Number(el.value));

// Arrow keys (Home and End at the ends) on the focused slider until its
// thumb is at `value`.
async function keysTo(tab, row, value, where) {
  const { minimum, maximum } = controls[row];
  await tab.locator(selector(row)).focus();
  assert.ok(await tab.$eval(selector(row), (el) => document.activeElement === el), `${where}: the slider takes no focus`);
  if (value === maximum) await tab.keyboard.press('End');
  else if (value === minimum) await tab.keyboard.press('Home');
  for (let at = await sliderValue(tab, row), tries = 0; at !== value && tries < 3; at = await sliderValue(tab, row), ++tries) {
    const key = at < value ? 'ArrowRight' : 'ArrowLeft';
    for (let n = Math.abs(value - at); n > 0; --n) await tab.keyboard.press(key);
  }
  assert.equal(await sliderValue(tab, row), value, `${where}: the thumb`);
}

// Where the thumb of a plain range input sits for `value`.
async function thumbPoint(tab, row, value) {
  const { minimum, maximum } = controls[row];
  const box = await tab.locator(selector(row)).boundingBox();
  const thumb = 16;
  return [box.x + thumb / 2 + ((value - minimum) / (maximum - minimum)) * (box.width - thumb), box.y + box.height / 2];
}

// What the elements of row `row` show, in the model's words.
function shown(tab, row) {
  return tab.evaluate(([i, sel]) => {
    const r = page.tables.controls[i];
    const el = document.querySelector(sel);
    const input = r.kind === 'check_box' || r.kind === 'option_button' ? el.querySelector('input') : el;
    const out = { enabled: !input.disabled };
    if (r.kind === 'check_box' || r.kind === 'option_button') out.tick = input.indeterminate ? 'mixed' : input.checked ? 'on' : 'off';
    if (r.kind === 'toggle_button') out.tick = el.getAttribute('aria-pressed') === 'true' ? 'on' : 'off';
    if (r.kind === 'slider') {
      out.value = Number(el.value);
      out.selection = [Number(el.dataset.selectionStart), Number(el.dataset.selectionLength)];
    }
    if (r.kind === 'drop_down') out.value = el.selectedIndex;
    if (r.kind === 'tab_strip') out.value = [...el.querySelectorAll('.tab')].findIndex((t) => t.getAttribute('aria-selected') === 'true') + 1;
    const s = page.dialog.model.state()[i];
    out.model = { enabled: s.enabled, tick: s.tick, value: s.value, selection: [s.selection_start, s.selection_length] };
    return out;
  }, [row, selector(row)]);
}

// A control on a page not shown is reached as a user reaches it: its tab first.
async function reach(tab, row, where) {
  const tabNumber = { motion: 1, colour: 2, other: 3 }[controls[row].page];
  if (tabNumber && !(await tab.locator(selector(row)).isVisible())) await clickAt(tab, `#settings_dialog #tab_${tabNumber}`, where);
}

const preview = (tab) => tab.evaluate(() => window.mokemoke.preview());

async function run(tab, scenario) {
  for (const [name, value] of scenario.record)
    assert.ok(await tab.evaluate(([n, v]) => page.saver.setField(n, v), [name, value]), `record ${name}`);
  await clickAt(tab, '#settings', 'opening');
  await tab.waitForSelector('#settings_dialog');
  const fileAtOpening = await settingsFile(tab);

  let pressed = null;  // the slider the mouse holds
  let ticksSeen = 0;
  let loadsSeen = (await preview(tab)).loads;
  for (const step of scenario.steps) {
    const where = step.where;
    const [first, second, ...more] = step.words;
    if (['click', 'scroll', 'press', 'key'].includes(step.verb) ||
        (step.verb === 'pick' && controls[step.row].kind !== 'tab_strip'))
      await reach(tab, step.row, where);
    switch (step.verb) {
      case 'click':
        await clickAt(tab, target(step.row), where);
        break;
      case 'scroll':
        if (pressed === step.row) {
          // A drag: the mouse as near as its pixels go, the keys for the rest.
          const [x, y] = await thumbPoint(tab, step.row, step.value);
          await tab.mouse.move(x, y, { steps: 4 });
        }
        await keysTo(tab, step.row, step.value, where);
        break;
      case 'press': {
        await keysTo(tab, step.row, step.value, where);
        const [x, y] = await thumbPoint(tab, step.row, step.value);
        await tab.mouse.move(x, y);
        await tab.mouse.down();
        pressed = step.row;
        break;
      }
      case 'release':
        assert.equal(pressed, step.row, `${where}: the mouse holds no such slider`);
        await keysTo(tab, step.row, step.value, where);
        await tab.mouse.up();
        pressed = null;
        break;
      case 'pick':
        if (controls[step.row].kind === 'tab_strip') {
          await clickAt(tab, `#settings_dialog #tab_${step.value}`, where);
        } else if (await tab.$eval(selector(step.row), (el) => el.closest('[inert]') !== null)) {
          // The list cannot open under a box: what a user gets is a click.
          await clickAt(tab, selector(step.row), where);
        } else {
          await tab.selectOption(selector(step.row), { index: step.value });
        }
        break;
      case 'key':
        await tab.locator(target(step.row)).focus();
        await tab.keyboard.press(step.direction > 0 ? 'ArrowRight' : 'ArrowLeft');
        break;
      case 'input':
        assert.ok((await preview(tab)).running, `${where}: input on a preview that is not shown`);
        // The canvas's top left corner, clear of the dialog and the toolbar.
        await tab.mouse.click(5, 5);
        break;
      case 'close-box':
        if (await tab.locator('#message_box').count()) await tab.click('#message_box button');
        else if (await tab.locator('#about_box').count()) await clickAt(tab, '#about_Command1', where);
        else if (await tab.locator('#save_as_box').count()) await tab.keyboard.press('Escape');
        else assert.fail(`${where}: no box is open`);
        break;
      case 'expect': {
        const s = await shown(tab, step.row);
        if (second === 'tick') {
          assert.equal(s.model.tick, more[0], `${where}: the model`);
          assert.equal(s.tick, more[0], `${where}: the element`);
        } else if (second === 'value') {
          assert.equal(s.model.value, Number(more[0]), `${where}: the model`);
          assert.equal(s.value, Number(more[0]), `${where}: the element`);
        } else if (second === 'enabled') {
          assert.equal(s.model.enabled, more[0] === 'yes', `${where}: the model`);
          assert.equal(s.enabled, more[0] === 'yes', `${where}: the element`);
        } else {
          const want = [Number(more[0]), Number(more[1])];
          assert.deepEqual(s.model.selection, want, `${where}: the model`);
          assert.deepEqual(s.selection, want, `${where}: the element`);
        }
        break;
      }
      case 'field':
        assert.equal(await tab.evaluate((n) => page.dialog.model.field(n), first), Math.fround(Number(second)), where);
        break;
      case 'inert': {
        const want = first === 'yes';
        const is = await tab.evaluate(() => ({
          model: page.dialog.model.inert(),
          dialog: document.getElementById('settings_dialog').inert,
          toolbar: document.getElementById('toolbar').inert,
        }));
        assert.deepEqual([is.model, is.dialog], [want, want], `${where}: the model, the dialog`);
        if (want) assert.ok(is.toolbar, `${where}: the toolbar`);
        break;
      }
      case 'command': {
        const shows = { about: '#about_box', save_as: '#save_as_box' }[first];
        if (shows) {
          assert.equal(await tab.locator(shows).count(), 1, `${where}: its box`);
        } else {
          assert.ok(['ok', 'cancel'].includes(first), `${where}: no command ${first}`);
          assert.equal(await tab.locator('#settings_dialog').count(), 0, `${where}: the dialog ended`);
          const saved = !(await settingsFile(tab)).equals(fileAtOpening);
          assert.equal(saved, first === 'ok', `${where}: the record stored`);
        }
        break;
      }
      case 'preview': {
        const p = await preview(tab);
        if (first === 'running') {
          assert.ok(p.shown && p.running, `${where}: shown and running`);
          if (p.loads === loadsSeen) assert.ok(p.ticks >= ticksSeen, `${where}: the same ray goes on (${p.ticks} ticks, ${ticksSeen} before)`);
          else ticksSeen = 0;
          await tab.waitForFunction((t) => window.mokemoke.preview().ticks > t, p.ticks);
          ticksSeen = (await preview(tab)).ticks;
          loadsSeen = p.loads;
        } else if (first === 'hidden') {
          assert.ok(p.loaded && !p.shown && !p.running, `${where}: loaded, not shown, stopped`);
          if (p.loads === loadsSeen) {
            // Frames may have run between the last look and the hide; from
            // the hide on, nothing runs and nothing is lost.
            assert.ok(p.ticks >= ticksSeen, `${where}: kept (${p.ticks} ticks, ${ticksSeen} before)`);
            await tab.waitForTimeout(100);
            assert.equal((await preview(tab)).ticks, p.ticks, `${where}: stopped`);
            ticksSeen = p.ticks;
          }
        } else {
          assert.equal(first, 'closed', where);
          assert.ok(!p.loaded && !p.shown, `${where}: unloaded`);
        }
        break;
      }
      case 'loads':
        assert.equal((await preview(tab)).loads, step.value, where);
        break;
      case 'draw-mode':
        assert.equal((await preview(tab)).drawMode, step.value, where);
        break;
      case 'rings':
        assert.ok((await preview(tab)).rings >= step.value, where);
        break;
    }
  }
}

describe('the table\'s reader', () => {
  test('refuses what the grammar does not know, with its line', () => {
    for (const [text, why] of [
      ['click Check3', /:1: a step before the first scenario/],
      ['scenario s\n  clack Check3', /:2: no step clack/],
      ['scenario s\n  click Chekc3', /:2: no control Chekc3/],
      ['scenario s\n  click', /:2: click wants words/],
      ['scenario s\n  click Check3\n  record gravity 1', /:3: record FIELD VALUE, before the steps/],
      ['scenario s\n  record gravitas 1', /:2: no field gravitas/],
      ['scenario s\n  key Bar(3) up', /:2: no key up/],
      ['scenario s\n  scroll Bar(3) lots', /:2: not a number: lots/],
      ['scenario s\n  expect Check3 colour red', /:2: no property colour/],
      ['scenario', /:1: a scenario without a name/],
    ])
      assert.throws(() => readScenarios(controls, parameters, text), why, text);
    const [read] = readScenarios(controls, parameters, 'scenario s # a comment\n  record gravity 2\n\n  input\n  loads 1 # one\n');
    assert.deepEqual([read.name, read.record, read.steps.map((s) => [s.verb, s.value])],
                     ['s', [['gravity', 2]], [['input', undefined], ['loads', 1]]]);
  });
});

describe('the dialog\'s scenarios', () => {
  for (const scenario of scenarios) {
    test(scenario.name, async () => {
      const tab = await freshPage(browser, server.url);
      try {
        await run(tab, scenario);
        assert.deepEqual(tab.errors, []);
      } finally {
        await tab.context().close();
      }
    });
  }
});
