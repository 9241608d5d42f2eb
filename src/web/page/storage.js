// The settings file's bytes in the browser's storage, and the file system
// the program reads them from.
'use strict';

const settingsStorage = {
  key: 'mokemoke.settings',

  load() {
    const text = localStorage.getItem(this.key);
    if (text === null) return null;
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  },

  store(bytes) {
    let raw = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      raw += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    localStorage.setItem(this.key, btoa(raw));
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
  save(module) {
    this.store(module.settingsFile());
  },
};
