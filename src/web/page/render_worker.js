// The render off the page's thread, so that a long one never stops the
// page: a module of its own, the settings file's bytes given (none: the
// defaults), the picture's R, G, B, A bytes sent back.
'use strict';

importScripts('mokemoke.js');
const made = createMokemoke();

onmessage = async (e) => {
  const module = await made;
  const { seed, ticks, width, height, settings, background } = e.data;
  const path = module.settingsPath();
  try { module.FS.mkdir(path.substring(0, path.lastIndexOf('/'))); } catch (err) { /* there already */ }
  try { module.FS.unlink(path); } catch (err) { /* none yet */ }
  if (settings) module.FS.writeFile(path, settings);
  try {
    const pixels = module.render(seed, ticks, width, height, background || null);
    postMessage({ pixels }, [pixels.buffer]);
  } catch (err) {
    postMessage({ error: String((err && err.message) || err) });
  }
};
