// The settings file's bytes in the browser's storage, and the file system
// the program reads them from.
'use strict';

const settingsStorage = {
  key: 'mokemoke.settings',

  load() {
    const text = localStorage.getItem(this.key);
    if (text === null) return null;
    let raw;
    try {
      raw = atob(text);
    } catch (e) {
      // Not what this page stores: kept aside, never overwritten.
      localStorage.setItem(this.key + '.damaged', text);
      localStorage.removeItem(this.key);
      return null;
    }
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  },

  // False when the browser would not keep it (its storage is full or
  // switched off).
  store(bytes) {
    let raw = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      raw += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    try {
      localStorage.setItem(this.key, btoa(raw));
      return true;
    } catch (e) {
      return false;
    }
  },

  // Before the program's first read: the stored bytes into its file.
  restore(module) {
    const path = module.settingsPath();
    const folder = path.substring(0, path.lastIndexOf('/'));
    try { module.FS.mkdir(folder); } catch (e) { /* there already */ }
    const bytes = this.load();
    if (bytes !== null) module.FS.writeFile(path, bytes);
  },

  // After every write of the program's: its file back into the storage.
  // The message to show when the browser did not keep it, else ''.
  save(module) {
    if (this.store(module.settingsFile())) return '';
    return 'The browser did not keep the settings (its storage is full or switched off): ' +
      'they last until this page is closed. Download もけもけ光線.ini to keep them.';
  },
};
