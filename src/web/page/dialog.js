// The settings dialog: one element per row of the control table, at its
// place in twips. Every DOM event becomes (row, kind, value) for the model's
// one entry; the elements then show the model's state and the page carries
// out the reply. No rule of the dialog is kept here.
'use strict';

const pageIndex = { motion: 0, colour: 1, other: 2 };

function controlId(name, index) {
  return index >= 0 ? name + '_' + index : name;
}

// An entry's spaces as the list shows them: an option's text collapses
// spaces, which Combo2's entries line up with.
const shown = (entry) => entry.replace(/ /g, '\u00a0');

const arrowDirection = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 };

class SettingsDialog {
  // `host`: saver, hooks (what the saver behind the dialog asks of the
  // page), sync() after anything that changed the saver, ended(saved).
  constructor(module, tables, host) {
    this.module = module;
    this.tables = tables;
    this.host = host;
    this.caption = tables.window.caption.trim();
    this.model = new module.Dialog(host.saver, host.hooks);
    this.elements = [];
    const w = tables.window;
    // The close box and Escape are キャンセル, Enter OK, through the model.
    const pressed = (command) => () => {
      const row = tables.controls.findIndex((r) => r.command === command);
      this.send(row, 'click', 0);
    };
    const made = boxes.makeWindow(w.caption, w.width, w.height, 'settings_dialog', '',
                                  { cancel: pressed('cancel'), accept: pressed('ok') });
    this.win = made.win;
    this.win.tabIndex = -1;  // a click on its background keeps the focus in the dialog
    this.client = made.client;
    // While a box has the dialog, a click on it reaches neither it nor the canvas.
    this.shield = document.createElement('div');
    this.shield.className = 'shield';
    this.shield.hidden = true;
    // Nor does it take the focus from the box.
    this.shield.addEventListener('mousedown', (e) => e.preventDefault());
    this.win.after(this.shield);
    tables.controls.forEach((row, i) => this.elements.push(this.make(row, i)));
    this.showState();
    this.host.sync();
    this.win.focus();
  }

  parentOf(row) {
    if (row.frame) return this.byId(row.frame);
    if (row.page !== 'dialog') return this.byId(controlId('Frame3', pageIndex[row.page]));
    return this.client;
  }

  byId(id) { return this.win.querySelector('#' + CSS.escape(id)); }

  // What the keyboard focuses for row `i`.
  focusable(i) {
    const el = this.elements[i];
    return el.matches('label') ? el.querySelector('input') : el;
  }

  send(row, kind, value) {
    // A pick or a delete reads the file: as stored now, by any tab.
    const command = this.tables.controls[row].command;
    if (command === 'pick_preset' || command === 'delete_preset') settingsStorage.refresh(this.module);
    this.reply(this.model.handle(row, kind, value));
  }

  // The canvas took another size.
  resized() { this.model.resized(); }

  // Another tab stored the file: Combo1 lists its presets.
  heard() {
    this.model.refreshPresets();
    this.showState();
  }

  async reply(r) {
    this.showState();
    this.host.sync();
    if (r.focus >= 0) this.focusable(r.focus).focus();
    // The file changed: the storage keeps it before anything is said.
    const unkept = r.command === 'delete_preset' && settingsStorage.save(this.module);
    if (r.message) await this.box(() => boxes.message(r.message));
    if (unkept) await this.box(() => boxes.message(unkept), true);
    switch (r.command) {
      case 'ok': {
        settingsStorage.refresh(this.module);
        const failure = this.model.ok() || settingsStorage.save(this.module);
        if (failure) return this.box(() => boxes.message(failure), true);
        return this.end(true);
      }
      case 'cancel':
        return this.end(false);
      case 'about':
        return this.box(() => boxes.about(this.tables));
      case 'save_as':
        return this.box(() => boxes.saveAs(this.tables, (name) => this.saveAs(name),
                                           (text) => this.box(() => boxes.message(text), true)));
    }
  }

  // The save-as box's 「保存」: [the message to show or '', whether it saved].
  saveAs(name) {
    settingsStorage.refresh(this.module);
    const message = this.model.savePresetAs(name);
    if (message) return [message, false];
    this.showState();
    this.host.sync();
    return [settingsStorage.save(this.module), true];
  }

  // A box over the dialog until `open()`'s promise resolves, however it
  // closes; `own`: the page's box, not one the model opened itself.
  async box(open, own = false) {
    const back = this.win.contains(document.activeElement) ? document.activeElement : this.win;
    if (own) this.model.openBox();
    this.showInert();
    await open();
    this.model.closeBox();
    this.showInert();
    if (!this.model.inert() && this.win.isConnected) back.focus();
  }

  showInert() {
    const inert = this.model.inert();
    this.win.inert = inert;
    this.shield.hidden = !inert;
    if (inert) {
      for (const side of ['left', 'top', 'width', 'height'])
        this.shield.style[side] = this.win['offset' + side[0].toUpperCase() + side.slice(1)] + 'px';
    }
  }

  make(row, i) {
    let el;
    switch (row.kind) {
      case 'tab_strip': {
        el = document.createElement('div');
        el.className = 'tab-strip';
        const tabs = document.createElement('div');
        tabs.className = 'tabs';
        this.tables.tabs.forEach((caption, t) => {
          const tab = document.createElement('button');
          tab.className = 'tab';
          tab.id = 'tab_' + (t + 1);
          tab.textContent = caption;
          tab.addEventListener('click', () => this.send(i, 'pick', t + 1));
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
        el.addEventListener('input', () => this.send(i, 'scroll', Number(el.value)));
        el.addEventListener('pointerdown', (e) => {
          // The release comes here even off the slider.
          if (e.isPrimary) el.setPointerCapture(e.pointerId);
          this.send(i, 'press', Number(el.value));
        });
        el.addEventListener('pointerup', () => this.send(i, 'release', Number(el.value)));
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
        input.addEventListener('click', () => this.send(i, 'click', input.checked ? 1 : 0));
        if (row.kind === 'option_button') {
          input.addEventListener('keydown', (e) => {
            const direction = arrowDirection[e.key];
            if (!direction) return;
            // The model picks the next button; the browser's own would skip its rules.
            e.preventDefault();
            this.send(i, 'arrow', direction);
          });
        }
        break;
      }
      case 'toggle_button':
        el = document.createElement('button');
        el.textContent = row.caption;
        el.addEventListener('click', () => this.send(i, 'click', el.getAttribute('aria-pressed') === 'true' ? 0 : 1));
        break;
      case 'drop_down':
        el = document.createElement('select');
        if (row.command !== 'pick_preset') for (const entry of row.entries) el.add(new Option(shown(entry)));
        el.addEventListener('change', () => this.send(i, 'pick', el.selectedIndex));
        break;
      case 'swatch':
        el = document.createElement('div');
        el.className = 'swatch';
        break;
      case 'push_button':
        el = document.createElement('button');
        el.textContent = row.caption;
        el.addEventListener('click', () => this.send(i, 'click', 0));
        break;
    }
    el.id = controlId(row.name, row.index);
    el.dataset.name = row.name;
    el.dataset.index = row.index;
    el.dataset.kind = row.kind;
    if (row.tool_tip) el.title = row.tool_tip;
    if (row.small_font) el.classList.add('font-small');
    boxes.place(el, row.place);
    this.parentOf(row).append(el);
    return el;
  }

  end(saved) {
    boxes.close(this.win);
    this.shield.remove();
    this.model.delete();
    this.host.ended(saved);
  }

  // Input on the canvas while the preview may run; true when it closed it.
  previewInput(kind, x, y) {
    const closed = this.model.previewInput(kind, x, y);
    if (closed) {
      this.showState();
      this.host.sync();
    }
    return closed;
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
              presets.every((name, p) => el.options[p].text === shown(name));
            if (!same) {
              el.length = 0;
              for (const name of presets) el.add(new Option(shown(name)));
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
