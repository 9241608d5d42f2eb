// Windows over the page: the one-line message box, the About box and the
// save-as box, built from their tables. While a box is open, the window
// under it takes no input; Escape closes a box as its cancel would.
'use strict';

const boxes = {
  twips: (t) => Math.round(t / 15),
  layer: () => document.getElementById('modal-layer'),
  open: [],

  // A window of `width` x `height` twips of client area, centred.
  makeWindow(caption, width, height, id, className) {
    const win = document.createElement('div');
    win.className = 'window' + (className ? ' ' + className : '');
    if (id) win.id = id;
    const title = document.createElement('div');
    title.className = 'title';
    title.textContent = caption;
    const client = document.createElement('div');
    client.className = 'client';
    if (width) client.style.width = this.twips(width) + 'px';
    if (height) client.style.height = this.twips(height) + 'px';
    win.append(title, client);
    this.keepTab(win);
    this.layer().append(win);
    this.centre(win);
    const under = this.open[this.open.length - 1];
    if (under) under.inert = true;
    this.open.push(win);
    return { win, client, close: () => this.close(win) };
  },

  centre(win) {
    win.style.left = Math.max(0, Math.round((innerWidth - win.offsetWidth) / 2)) + 'px';
    win.style.top = Math.max(0, Math.round((innerHeight - win.offsetHeight) / 2)) + 'px';
  },

  close(win) {
    const at = this.open.indexOf(win);
    if (at >= 0) this.open.splice(at, 1);
    win.remove();
    const under = this.open[this.open.length - 1];
    if (under && at === this.open.length) under.inert = false;
  },

  // Tab goes round the window's controls, as in a desktop window, and
  // never out of it to the page.
  keepTab(win) {
    win.addEventListener('keydown', (e) => {
      if (e.key !== 'Tab') return;
      const stops = [...win.querySelectorAll('button, input, select, a[href]')]
        .filter((el) => !el.disabled && el.tabIndex >= 0 && el.getClientRects().length > 0);
      if (!stops.length) return;
      const first = stops[0], last = stops[stops.length - 1];
      const at = document.activeElement;
      if (e.shiftKey && (at === first || at === win)) {
        e.preventDefault();
        last.focus();
      } else if (!e.shiftKey && at === last) {
        e.preventDefault();
        first.focus();
      }
    });
  },

  // Escape in `win` does what `cancel` does.
  onEscape(win, cancel) {
    win.addEventListener('keydown', (e) => {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      e.stopPropagation();
      cancel();
    });
  },

  place(el, place) {
    el.classList.add('control');
    el.style.left = this.twips(place.x) + 'px';
    el.style.top = this.twips(place.y) + 'px';
    el.style.width = this.twips(place.width) + 'px';
    el.style.height = this.twips(place.height) + 'px';
  },

  // The message and its OK; resolves when it is closed.
  message(text, caption) {
    return new Promise((resolve) => {
      const { win, client, close } = this.makeWindow(caption, 0, 0, 'message_box', 'message');
      const p = document.createElement('div');
      p.className = 'text';
      p.textContent = text;
      const buttons = document.createElement('div');
      buttons.className = 'buttons';
      const ok = document.createElement('button');
      ok.textContent = 'OK';
      const done = () => { close(); resolve(); };
      ok.addEventListener('click', done);
      this.onEscape(win, done);
      buttons.append(ok);
      client.append(p);
      win.append(buttons);
      this.centre(win);
      ok.focus();
    });
  },

  // The controls of a box table into `client`, by name.
  build(table, client) {
    const made = {};
    for (const c of table.controls) {
      let el;
      if (c.kind === 'label') {
        el = document.createElement('span');
        el.textContent = c.caption;
      } else if (c.kind === 'link_label') {
        el = document.createElement('a');
        el.className = 'link';
      } else if (c.kind === 'text_box') {
        el = document.createElement('input');
        el.type = 'text';
      } else {
        el = document.createElement('button');
        el.textContent = c.caption;
      }
      el.id = table.id + '_' + c.name;
      this.place(el, c.place);
      client.append(el);
      made[c.name] = el;
    }
    return made;
  },

  // Resolves when it is closed.
  about(tables) {
    return new Promise((resolve) => {
      const table = Object.assign({ id: 'about' }, tables.about);
      const { win, client, close } = this.makeWindow(table.caption, table.width, table.height, 'about_box');
      const c = this.build(table, client);
      c.Label1.textContent = tables.home_page + ' ';
      c.Label1.href = tables.home_page;
      c.Label1.target = '_blank';
      c.Label1.style.width = 'auto';
      const done = () => { close(); resolve(); };
      c.Command1.addEventListener('click', done);
      this.onEscape(win, done);
      this.centre(win);
      c.Command1.focus();
    });
  },

  // `save(name)` gives [the message to show or '', whether it saved]: the
  // box closes once it saved, after the message, shown by `message(text,
  // caption)` (a promise, boxes.message by default). Resolves when closed.
  saveAs(tables, save, message = (text, caption) => this.message(text, caption)) {
    return new Promise((resolve) => {
      const table = Object.assign({ id: 'save_as' }, tables.save_as);
      const { win, client, close } = this.makeWindow(table.caption, table.width, table.height, 'save_as_box');
      const c = this.build(table, client);
      const done = () => { close(); resolve(); };
      const commit = async () => {
        const [text, saved] = save(c.Text1.value);
        if (text) await message(text, table.caption);
        if (saved) done();
        else c.Text1.focus();
      };
      c.Command1.addEventListener('click', commit);
      c.Text1.addEventListener('keydown', (e) => { if (e.key === 'Enter') commit(); });
      c.Command2.addEventListener('click', done);
      this.onEscape(win, done);
      this.centre(win);
      c.Text1.focus();
    });
  },
};
