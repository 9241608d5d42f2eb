// The settings file's bytes in the browser's storage, and the file system
// the program reads them from. Every write of the program's starts from the
// stored file as it is now, so that it changes only what it means to (the
// program's own writes read the file afresh and merge), and a save in
// another tab is heard and read.
'use strict';

const settingsStorage = {
  key: 'mokemoke.file',           // the bytes, one character a byte
  oldKey: 'mokemoke.settings',    // base64, as the page stored them before
  asideKey: 'mokemoke.settings.damaged',

  keep: 'このページを閉じるまでは使えます。残すには「もけもけ光線.ini を保存」でダウンロードしてください。',

  text(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return text;
  },

  // The bytes of a stored text, or null when it is not one this page stores.
  bytes(text) {
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) {
      const c = text.charCodeAt(i);
      if (c > 0xff) return null;
      bytes[i] = c;
    }
    return bytes;
  },

  get(key) {
    try {
      return localStorage.getItem(key);
    } catch (e) {
      return null;  // storage switched off: nothing stored
    }
  },

  // What cannot be read is kept under a key of its own, never overwritten.
  // What to tell the user.
  setAside(key, text, why = 'このページが保存したものではないため読めませんでした') {
    let aside = this.asideKey;
    for (let n = 2; this.get(aside) !== null; ++n) aside = this.asideKey + '.' + n;
    try {
      localStorage.setItem(aside, text);
      localStorage.removeItem(key);
      return `ブラウザに保存されていた設定は、${why}。そのまま「${aside}」として取っておき、初期設定で始めます。`;
    } catch (e) {
      return `ブラウザに保存されていた設定は、${why}。取っておく場所もないため、保存されたままにして初期設定で始めます。`;
    }
  },

  // The stored file, which the program cannot use, set aside at the user's word.
  setAsideStored() {
    const text = this.get(this.key);
    return text === null ? '' : this.setAside(this.key, text, 'このままでは使えないため');
  },

  // {bytes, said}: the stored file (null for none) and what the user is
  // to be told about it ('' for nothing).
  load() {
    const text = this.get(this.key);
    if (text !== null) {
      const bytes = this.bytes(text);
      return bytes ? { bytes, said: '' } : { bytes: null, said: this.setAside(this.key, text) };
    }
    const old = this.get(this.oldKey);
    if (old === null) return { bytes: null, said: '' };
    let raw;
    try {
      raw = atob(old);
    } catch (e) {
      return { bytes: null, said: this.setAside(this.oldKey, old) };
    }
    // An earlier page's base64, stored again the compact way.
    const bytes = this.bytes(raw);
    if (this.store(bytes) === '') localStorage.removeItem(this.oldKey);
    return { bytes, said: '' };
  },

  // '' when the browser kept the bytes, else the message to show.
  store(bytes) {
    try {
      localStorage.setItem(this.key, this.text(bytes));
      return '';
    } catch (e) {
      if (this.takesAnything())
        return `設定ファイル（${bytes.length.toLocaleString('ja-JP')} バイト）が大きすぎて、ブラウザの保存領域に入りませんでした。` + this.keep;
      return 'ブラウザが設定を保存しませんでした（保存領域がいっぱいか、使えないようになっています）。' + this.keep;
    }
  },

  takesAnything() {
    try {
      localStorage.setItem('mokemoke.probe', '1');
      localStorage.removeItem('mokemoke.probe');
      return true;
    } catch (e) {
      return false;
    }
  },

  intoFile(module, bytes) {
    const path = module.settingsPath();
    const folder = path.substring(0, path.lastIndexOf('/'));
    try { module.FS.mkdir(folder); } catch (e) { /* there already */ }
    module.FS.writeFile(path, bytes);
  },

  // Before the program's first read: the stored bytes into its file. What
  // to tell the user about them, or ''.
  restore(module) {
    const { bytes, said } = this.load();
    if (bytes !== null) this.intoFile(module, bytes);
    return said;
  },

  // Before a write or a read of the program's: the file as stored now,
  // whatever another tab saved meanwhile.
  refresh(module) {
    const text = this.get(this.key);
    const bytes = text === null ? null : this.bytes(text);
    if (bytes !== null) this.intoFile(module, bytes);
  },

  // After every write of the program's: its file back into the storage.
  // The message to show when the browser did not keep it, else ''.
  save(module) {
    return this.store(module.settingsFile());
  },

  // `heard(bytes)` after another tab stored the file.
  listen(heard) {
    window.addEventListener('storage', (e) => {
      if (e.key !== this.key || e.newValue === null) return;
      const bytes = this.bytes(e.newValue);
      if (bytes) heard(bytes);
    });
  },
};
