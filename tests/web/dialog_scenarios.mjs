// tests/core/dialog_model/scenarios/dialog_scenarios.txt read as the C++
// reader reads it: a line the grammar does not know is refused with its
// line number, so a mistyped step never passes by doing nothing.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { root } from './harness.mjs';

export const scenarioFile = join(root, 'tests', 'core', 'dialog_model', 'scenarios', 'dialog_scenarios.txt');

const acts = new Set(['click', 'scroll', 'press', 'release', 'pick', 'key', 'input', 'close-box']);
const checks = new Set(['expect', 'field', 'inert', 'command', 'preview', 'loads', 'draw-mode', 'rings']);
const bare = new Set(['input', 'close-box']);

// "Bar(3)" as { name: 'Bar', index: 3 }, "Check3" as { name: 'Check3', index: -1 }.
export function controlName(word) {
  const m = /^([^()]+)(?:\((-?\d+)\))?$/.exec(word);
  return m ? { name: m[1], index: m[2] === undefined ? -1 : Number(m[2]) } : null;
}

// `controls`: the control table's rows; `parameters`: the record's field names.
export function readScenarios(controls, parameters, text = readFileSync(scenarioFile, 'utf8')) {
  const table = [];
  const refuse = (line, why) => { throw new Error(`dialog_scenarios.txt:${line}: ${why}`); };
  const row = (line, word) => {
    const c = controlName(word);
    const at = c ? controls.findIndex((r) => r.name === c.name && r.index === c.index) : -1;
    if (at < 0) refuse(line, 'no control ' + word);
    return at;
  };
  const number = (line, word) => {
    if (!/^-?\d+$/.test(word)) refuse(line, 'not a number: ' + word);
    return Number(word);
  };
  const field = (line, name, value) => {
    if (!parameters.includes(name)) refuse(line, 'no field ' + name);
    if (value === undefined || Number.isNaN(Number(value))) refuse(line, 'not a value: ' + value);
  };
  text.split('\n').forEach((raw, i) => {
    const line = i + 1;
    const words = raw.replace(/#.*/, '').trim().split(/\s+/).filter(Boolean);
    if (!words.length) return;
    const [verb, ...rest] = words;
    if (verb === 'scenario') {
      const name = raw.replace(/#.*/, '').trim().slice('scenario'.length).trim();
      if (!name) refuse(line, 'a scenario without a name');
      table.push({ name, record: [], steps: [] });
      return;
    }
    if (!table.length) refuse(line, 'a step before the first scenario');
    const scenario = table[table.length - 1];
    if (verb === 'record') {
      if (rest.length !== 2 || scenario.steps.length) refuse(line, 'record FIELD VALUE, before the steps');
      field(line, rest[0], rest[1]);
      scenario.record.push([rest[0], Number(rest[1])]);
      return;
    }
    if (!acts.has(verb) && !checks.has(verb)) refuse(line, 'no step ' + verb);
    if (!bare.has(verb) && !rest.length) refuse(line, verb + ' wants words');
    const step = { line, verb, words: rest, where: `dialog_scenarios.txt:${line}: ${words.join(' ')}` };
    if (verb === 'field') field(line, rest[0], rest[1]);
    if (verb === 'expect' || (acts.has(verb) && !bare.has(verb))) step.row = row(line, rest[0]);
    if (['scroll', 'press', 'release', 'pick'].includes(verb)) step.value = number(line, rest[1] ?? '');
    if (['loads', 'draw-mode', 'rings'].includes(verb)) step.value = number(line, rest[0]);
    if (verb === 'key') {
      if (!['left', 'right'].includes(rest[1])) refuse(line, 'no key ' + rest[1]);
      step.direction = rest[1] === 'right' ? 1 : -1;
    }
    if (verb === 'expect' && !['tick', 'value', 'enabled', 'selection'].includes(rest[1])) refuse(line, 'no property ' + rest[1]);
    scenario.steps.push(step);
  });
  return table;
}
