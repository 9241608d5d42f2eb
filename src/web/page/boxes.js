// Windows over the page: the one-line message box, the About box and the
// save-as box, built from their tables. While a box is open, the window
// under it takes no input; its close box and Escape do what its cancel
// does, Enter what its default button does.
'use strict';

const boxes = {
  twips: (t) => Math.round(t / 15),
  layer: () => document.getElementById('modal-layer'),
  open: [],
  title: '',  // the program's: every message box's caption

  // The tables' fonts: the designed family where the browser has it, else
  // IPA P Gothic, which runs wider, scaled down so that every caption
  // still fits its box at the designed size.
  useFonts(tables) {
    const english = { 'ＭＳ Ｐゴシック': 'MS PGothic', 'ＭＳ ゴシック': 'MS Gothic' };
    const faces = [['dialog', tables.window.font, 87], ['small', tables.window.small_font, 100],
                   ['link', tables.link_font, 100]];
    const style = document.createElement('style');
    style.textContent = faces.map(([name, font, scale]) => {
      const names = [font.family, english[font.family]].filter(Boolean).map((f) => `local("${f}")`).join(', ');
      return `@font-face { font-family: "mm-${name}"; src: ${names}; }\n` +
        `@font-face { font-family: "mm-${name}-stand-in"; src: local("IPAPGothic"), local("IPA Pゴシック"); size-adjust: ${scale}%; }\n` +
        `.font-${name} { font-family: "mm-${name}", "mm-${name}-stand-in", sans-serif; font-size: ${font.points}pt; }`;
    }).join('\n');
    document.head.append(style);
  },

  // A window of `width` x `height` twips of client area, centred, with a
  // close box. `keys.cancel()` is what its close box and Escape do,
  // `keys.accept()` what Enter does off a push button (its default button).
  makeWindow(caption, width, height, id, className, keys = {}) {
    const win = document.createElement('div');
    win.className = 'window font-dialog' + (className ? ' ' + className : '');
    if (id) win.id = id;
    win.setAttribute('role', 'dialog');
    win.setAttribute('aria-label', caption.trim());
    const title = document.createElement('div');
    title.className = 'title';
    const text = document.createElement('span');
    text.className = 'caption';
    text.textContent = caption;
    title.append(text);
    if (keys.cancel) {
      const close = document.createElement('button');
      close.className = 'close-box';
      close.tabIndex = -1;
      close.title = '閉じる';
      close.setAttribute('aria-label', '閉じる');
      close.textContent = '×';
      close.addEventListener('click', () => keys.cancel());
      title.append(close);
    }
    const client = document.createElement('div');
    client.className = 'client';
    if (width) client.style.width = this.twips(width) + 'px';
    if (height) client.style.height = this.twips(height) + 'px';
    win.append(title, client);
    this.keepTab(win);
    this.keys(win, keys);
    this.layer().append(win);
    this.centre(win);
    const under = this.open[this.open.length - 1];
    if (under) under.inert = true;
    this.open.push(win);
    return { win, client, close: () => this.close(win) };
  },

  // Escape as the window's cancel; Enter as its default button, unless the
  // focus is on a push button, which Enter presses as on the desktop.
  keys(win, { cancel, accept }) {
    win.addEventListener('keydown', (e) => {
      if (e.key === 'Escape' && cancel) {
        e.preventDefault();
        e.stopPropagation();
        cancel();
      } else if (e.key === 'Enter' && accept && !e.target.matches('button, a[href]')) {
        e.preventDefault();
        e.stopPropagation();
        accept();
      }
    });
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

  place(el, place) {
    el.classList.add('control');
    el.style.left = this.twips(place.x) + 'px';
    el.style.top = this.twips(place.y) + 'px';
    el.style.width = this.twips(place.width) + 'px';
    el.style.height = this.twips(place.height) + 'px';
  },

  // The message and its OK, under the program's title; resolves when it is
  // closed.
  message(text, caption = this.title) {
    return this.ask(text, ['OK'], caption);
  },

  // The message with its buttons, the first the default; resolves with the
  // index of the one pressed (the last for the close box and Escape).
  ask(text, buttons, caption = this.title) {
    return new Promise((resolve) => {
      let close = null;
      const done = (i) => () => { close(); resolve(i); };
      const made = this.makeWindow(caption, 0, 0, 'message_box', 'message',
                                   { cancel: done(buttons.length - 1), accept: done(0) });
      close = made.close;
      const p = document.createElement('div');
      p.className = 'text';
      p.textContent = this.printable(this.shown(text));
      const row = document.createElement('div');
      row.className = 'buttons';
      const shownButtons = buttons.map((caption, i) => {
        const b = document.createElement('button');
        b.textContent = caption;
        b.addEventListener('click', done(i));
        row.append(b);
        return b;
      });
      made.client.append(p);
      made.win.append(row);
      this.centre(made.win);
      shownButtons[0].focus();
    });
  },

  // A message as the user is to read it: the program's paths in the
  // browser's file system named as what they hold, the system's words in
  // Japanese.
  paths: [],
  shown(text) {
    for (const [path, name] of this.paths) text = text.split(path).join(name);
    const words = { 'Illegal byte sequence': '文字として読めないバイトがあります', 'No space left on device': '空きがありません',
                    'Permission denied': '許可がありません', 'No such file or directory': 'ファイルがありません' };
    for (const [english, japanese] of Object.entries(words)) text = text.split(english).join(japanese);
    return text;
  },

  // Line breaks kept; every other control character as U+XXXX.
  printable(text) {
    return text.replace(/\r\n/g, '\n').replace(/[\u0000-\u0009\u000b-\u001f\u007f-\u009f]/g,
      (c) => `<U+${c.charCodeAt(0).toString(16).toUpperCase().padStart(4, '0')}>`);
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
      let close = null;
      const done = () => { close(); resolve(); };
      const { win, client, close: shut } = this.makeWindow(table.caption, table.width, table.height, 'about_box', '',
                                                           { cancel: done, accept: done });
      close = shut;
      const c = this.build(table, client);
      // The address in full, as the desktop shows it: one the page serves
      // itself, or the project's on the web.
      const home = new URL(tables.home_page, location.href).href;
      c.Label1.textContent = home;
      c.Label1.href = home;
      c.Label1.target = '_blank';
      c.Label1.rel = 'noopener';
      c.Label1.classList.add('font-link');
      c.Label1.style.width = 'auto';
      // Red while the button is held, blue after, as the desktop's link.
      c.Label1.style.color = this.colour(tables.link_colour);
      c.Label1.addEventListener('pointerdown', () => { c.Label1.style.color = this.colour(tables.link_pressed_colour); });
      for (const up of ['pointerup', 'pointerleave', 'pointercancel'])
        c.Label1.addEventListener(up, () => { c.Label1.style.color = this.colour(tables.link_colour); });
      c.Command1.addEventListener('click', done);
      this.centre(win);
      c.Command1.focus();
    });
  },

  // 0x00BBGGRR as CSS.
  colour: (c) => `rgb(${c & 0xff}, ${(c >> 8) & 0xff}, ${(c >> 16) & 0xff})`,

  // `save(name)` gives [the message to show or '', whether it saved]: the
  // box closes once it saved, after the message, shown by `message(text)`
  // (a promise, boxes.message by default). Resolves when closed.
  saveAs(tables, save, message = (text) => this.message(text)) {
    return new Promise((resolve) => {
      const table = Object.assign({ id: 'save_as' }, tables.save_as);
      let close = null;
      const done = () => { close(); resolve(); };
      let c = null;
      const commit = async () => {
        const [text, saved] = save(c.Text1.value);
        if (text) await message(text);
        if (saved) done();
        else c.Text1.focus();
      };
      const { win, client, close: shut } = this.makeWindow(table.caption, table.width, table.height, 'save_as_box', '',
                                                           { cancel: done, accept: commit });
      close = shut;
      c = this.build(table, client);
      c.Command1.addEventListener('click', commit);
      c.Command2.addEventListener('click', done);
      this.centre(win);
      c.Text1.focus();
    });
  },
};
