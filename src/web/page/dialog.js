// The settings dialog: one element per row of the control table, at its
// place in twips; every event goes to the dialog model through the
// bindings, and the elements then show the model's state. No rule of the
// dialog is kept here.
'use strict';

const pageIndex = { motion: 0, colour: 1, other: 2 };

function controlId(name, index) {
  return index >= 0 ? name + '_' + index : name;
}

class SettingsDialog {
  // `host`: carryOut(requests) for the saver behind the dialog, ended(saved).
  constructor(module, tables, host) {
    this.module = module;
    this.tables = tables;
    this.host = host;
    this.model = new module.Dialog(host.saver);
    this.elements = [];
    const w = tables.window;
    const made = boxes.makeWindow(w.caption, w.width, w.height, 'settings_dialog');
    this.win = made.win;
    this.client = made.client;
    for (const row of tables.controls) this.elements.push(this.make(row));
    this.showState();
    this.host.carryOut(this.model.openingRequests());
  }

  parentOf(row) {
    if (row.frame) return this.byId(row.frame);
    if (row.page !== 'dialog') return this.byId(controlId('Frame3', pageIndex[row.page]));
    return this.client;
  }

  byId(id) { return this.win.querySelector('#' + CSS.escape(id)); }

  // After any event: the model's state shown, then its requests carried out.
  after(requests) {
    this.showState();
    if (requests) this.host.carryOut(requests);
  }

  make(row) {
    const m = this.model;
    let el;
    switch (row.kind) {
      case 'tab_strip': {
        el = document.createElement('div');
        el.className = 'tab-strip';
        const tabs = document.createElement('div');
        tabs.className = 'tabs';
        this.tables.tabs.forEach((caption, i) => {
          const tab = document.createElement('button');
          tab.className = 'tab';
          tab.id = 'tab_' + (i + 1);
          tab.textContent = caption;
          tab.addEventListener('click', () => { m.tabStripClick(i + 1); this.after(); });
          tabs.append(tab);
        });
        el.append(tabs);
        break;
      }
      case 'page':
        el = document.createElement('div');
        el.className = 'page';
        break;
      case 'group_frame': {
        el = document.createElement('fieldset');
        const legend = document.createElement('legend');
        legend.textContent = row.caption;
        el.append(legend);
        break;
      }
      case 'title':
        el = document.createElement('span');
        el.textContent = row.caption;
        el.style.textAlign = row.align === 'right' ? 'right' : row.align === 'centre' ? 'center' : 'left';
        break;
      case 'value_label':
        el = document.createElement('span');
        el.className = 'value-label';
        break;
      case 'slider': {
        el = document.createElement('input');
        el.type = 'range';
        el.min = row.minimum;
        el.max = row.maximum;
        el.step = 1;
        const bar = row.index;
        el.addEventListener('input', () => { m.barScroll(bar, Number(el.value)); this.after(); });
        if (this.tables.range_sliders.includes(bar)) {
          el.addEventListener('pointerdown', () => { m.barMouseDown(bar, Number(el.value)); this.after(); });
          el.addEventListener('pointerup', () => { m.barMouseUp(bar, Number(el.value)); this.after(); });
        }
        break;
      }
      case 'check_box':
      case 'option_button': {
        el = document.createElement('label');
        const input = document.createElement('input');
        input.type = row.kind === 'check_box' ? 'checkbox' : 'radio';
        if (row.kind === 'option_button') input.name = row.name;
        const caption = document.createElement('span');
        caption.textContent = row.caption;
        el.append(input, caption);
        if (row.command === 'preview') {
          input.addEventListener('click', () => this.after(m.check3Click(input.checked)));
        } else if (row.kind === 'check_box') {
          input.addEventListener('click', () => { m.checkClick(row.name, row.index, input.checked); this.after(); });
        } else {
          input.addEventListener('click', () => { m.optionClick(row.name, row.index); this.after(); });
        }
        break;
      }
      case 'toggle_button':
        el = document.createElement('button');
        el.textContent = row.caption;
        el.addEventListener('click', () => {
          m.checkClick(row.name, row.index, el.getAttribute('aria-pressed') !== 'true');
          this.after();
        });
        break;
      case 'drop_down':
        el = document.createElement('select');
        if (row.command === 'pick_preset') {
          el.addEventListener('change', () => this.after(m.loadPreset(el.selectedIndex)));
        } else {
          for (const entry of row.entries) el.add(new Option(entry));
          el.addEventListener('change', () => this.after(m.combo2Click(el.selectedIndex)));
        }
        break;
      case 'swatch':
        el = document.createElement('div');
        el.className = 'swatch';
        break;
      case 'push_button':
        el = document.createElement('button');
        el.textContent = row.caption;
        el.addEventListener('click', () => this.command(row));
        break;
    }
    el.id = controlId(row.name, row.index);
    el.dataset.name = row.name;
    el.dataset.index = row.index;
    el.dataset.kind = row.kind;
    if (row.tool_tip) el.title = row.tool_tip;
    if (row.small_font) el.classList.add('small');
    boxes.place(el, row.place);
    this.parentOf(row).append(el);
    return el;
  }

  async command(row) {
    const m = this.model;
    const caption = this.tables.window.caption.trim();
    if (row.command === 'ok') {
      const failure = m.ok() || settingsStorage.save(this.module);
      if (failure) return boxes.message(failure, caption);
      this.end(true);
    } else if (row.command === 'cancel') {
      this.end(false);
    } else if (row.command === 'about') {
      boxes.about(this.tables);
    } else if (row.command === 'save_as') {
      boxes.saveAs(this.tables, (name) => {
        const reply = m.savePresetAs(name);
        if (reply.message) return [reply.message, false];
        this.after(reply);
        return [settingsStorage.save(this.module), true];
      });
    } else if (row.command === 'delete_preset') {
      const message = m.deletePreset() || settingsStorage.save(this.module);
      this.after();
      if (message) await boxes.message(message, caption);
    }
  }

  end(saved) {
    boxes.close(this.win);
    this.model.delete();
    this.host.ended(saved);
  }

  showState() {
    const state = this.model.state();
    const presets = this.model.presetNames();
    this.tables.controls.forEach((row, i) => {
      const s = state[i];
      const el = this.elements[i];
      switch (row.kind) {
        case 'tab_strip':
          el.querySelectorAll('.tab').forEach((tab, t) => tab.setAttribute('aria-selected', String(t + 1 === s.value)));
          break;
        case 'value_label':
          el.textContent = s.text;
          break;
        case 'slider': {
          el.value = s.value;
          if (s.height) el.style.height = boxes.twips(s.height) + 'px';
          if (s.selection_shown) {
            const span = row.maximum - row.minimum || 1;
            const from = (100 * (s.selection_start - row.minimum)) / span;
            const to = (100 * (s.selection_start + s.selection_length - row.minimum)) / span;
            el.style.background = `linear-gradient(to right, transparent ${from}%, #0a246a ${from}%, #0a246a ${to}%, transparent ${to}%)`;
          } else {
            el.style.background = '';
          }
          el.dataset.selectionShown = s.selection_shown;
          el.dataset.selectionStart = s.selection_start;
          el.dataset.selectionLength = s.selection_length;
          break;
        }
        case 'check_box':
        case 'option_button': {
          const input = el.querySelector('input');
          input.checked = s.tick === 'on';
          input.indeterminate = row.kind === 'check_box' && s.tick === 'mixed';
          input.disabled = !s.enabled;
          break;
        }
        case 'toggle_button':
          el.setAttribute('aria-pressed', String(s.tick === 'on'));
          break;
        case 'drop_down':
          if (row.command === 'pick_preset') {
            const same = el.options.length === presets.length &&
              presets.every((name, p) => el.options[p].text === name);
            if (!same) {
              el.length = 0;
              for (const name of presets) el.add(new Option(name));
            }
          }
          el.selectedIndex = s.value;
          break;
        case 'swatch': {
          const c = s.colour;
          el.style.background = `rgb(${c & 0xff}, ${(c >> 8) & 0xff}, ${(c >> 16) & 0xff})`;
          break;
        }
      }
      if ('disabled' in el) el.disabled = !s.enabled;
      el.classList.toggle('disabled', !s.enabled);
      el.hidden = !s.visible;
      el.style.display = s.visible ? '' : 'none';
    });
  }
}
