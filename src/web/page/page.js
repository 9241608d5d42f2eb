// The page: the ray on a canvas over a picture standing in for the desktop,
// Start for the full-screen run, the settings dialog, the settings file's
// download and loading, and window.mokemoke for tests.
'use strict';

// A desktop of sorts when the user picked no picture of their own.
function drawBuiltInDesktop(ctx, width, height) {
  const sky = ctx.createLinearGradient(0, 0, 0, height);
  sky.addColorStop(0, '#3a6ea5');
  sky.addColorStop(1, '#0b2a4a');
  ctx.fillStyle = sky;
  ctx.fillRect(0, 0, width, height);
  const windows = [[0.08, 0.1, 0.4, 0.45, 'メモ帳'], [0.45, 0.3, 0.45, 0.5, 'エクスプローラー']];
  for (const [x, y, w, h, title] of windows) {
    const l = Math.round(x * width), t = Math.round(y * height);
    const r = Math.round(w * width), b = Math.round(h * height);
    ctx.fillStyle = '#d4d0c8';
    ctx.fillRect(l, t, r, b);
    ctx.fillStyle = '#0a246a';
    ctx.fillRect(l + 3, t + 3, r - 6, 18);
    ctx.fillStyle = '#fff';
    ctx.fillRect(l + 6, t + 26, r - 12, b - 32);
    ctx.font = 'bold 12px sans-serif';
    ctx.fillText(title, l + 8, t + 16);
  }
  ctx.fillStyle = '#d4d0c8';
  ctx.fillRect(0, height - 28, width, 28);
}

const page = {
  canvas: document.getElementById('saver'),
  toolbar: document.getElementById('toolbar'),
  picture: null,       // an image the user picked
  saver: null,
  dialog: null,
  fullScreen: false,
  reloadAfterRun: false,  // another tab stored the file during the full-screen run
  look: null,             // the fragment of the link the page was opened with, until stored
  pointer: null,       // where the pointer was last seen, in CSS pixels
  running: false,      // the ray runs on the canvas
  frameRequest: 0,
  frames: 0,           // frames drawn, for the benchmark
  lastFrame: -Infinity,

  size() {
    const ratio = window.devicePixelRatio || 1;
    return [Math.max(1, Math.round(this.canvas.clientWidth * ratio)),
            Math.max(1, Math.round(this.canvas.clientHeight * ratio))];
  },

  // The desktop's pixels at this size, R, G, B, A.
  desktop(width, height) {
    const off = document.createElement('canvas');
    off.width = width;
    off.height = height;
    const ctx = off.getContext('2d');
    if (this.picture) {
      const scale = Math.max(width / this.picture.width, height / this.picture.height);
      const w = this.picture.width * scale, h = this.picture.height * scale;
      ctx.drawImage(this.picture, (width - w) / 2, (height - h) / 2, w, h);
    } else {
      drawBuiltInDesktop(ctx, width, height);
    }
    return ctx.getImageData(0, 0, width, height).data;
  },

  // A new run over the whole canvas: full screen (/s) or in the page.
  start(fullScreen) {
    const [width, height] = this.size();
    this.canvas.width = width;
    this.canvas.height = height;
    this.fullScreen = fullScreen;
    this.saver.start(width, height, this.desktop(width, height), performance.now(), fullScreen);
    this.saver.takeRepaint();
    this.put([0, 0, width, height]);
    if (fullScreen) {
      // As a saver window that appears under the pointer: where it is now
      // is where moves are measured from.
      const ratio = window.devicePixelRatio || 1;
      if (this.pointer) this.saver.mouseMove(this.pointer[0] * ratio, this.pointer[1] * ratio);
      else this.saver.pointerPositionUnknown();
    }
    this.showPointer();
    this.sync();
  },

  // The canvas after the saver changed behind the page's back (the dialog's
  // preview): its size, its whole picture, and the frames while it runs.
  sync() {
    const width = this.saver.width(), height = this.saver.height();
    let whole = this.saver.takeRepaint();
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
      whole = true;
    }
    if (whole) this.put([0, 0, width, height]);
    this.running = this.saver.running();
    if (this.running && !this.frameRequest) this.frameRequest = requestAnimationFrame((t) => this.frame(t));
  },

  stop() {
    this.saver.stop();
    this.running = false;
  },

  // Only the rectangles the ray changed go to the canvas.
  put(rects) {
    if (!rects.length) return;
    const width = this.saver.width(), height = this.saver.height();
    const pixels = this.saver.pixels();
    const image = new ImageData(new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length), width, height);
    const ctx = this.canvas.getContext('2d');
    for (let i = 0; i < rects.length; i += 4)
      ctx.putImageData(image, 0, 0, rects[i], rects[i + 1], rects[i + 2] - rects[i], rects[i + 3] - rects[i + 1]);
  },

  // About 30 frames a second, as the desktop saver shows them: the ticks
  // owed are run and shown every other frame of a 60 Hz screen, within the
  // walker's share of a 30th of a second.
  frame(time) {
    this.frameRequest = 0;
    if (!this.running) return;
    if (!(time - this.lastFrame < 30)) {
      this.lastFrame = time;
      ++this.frames;
      this.put(this.saver.frame(performance.now(), 1000 / 30));
    }
    this.frameRequest = requestAnimationFrame((t) => this.frame(t));
  },

  showPointer() {
    this.canvas.classList.toggle('no-pointer', this.fullScreen && !this.saver.pointerVisible());
  },

  // The run ended by input, or full screen was left otherwise.
  endFullScreen() {
    if (!this.fullScreen) return;
    this.fullScreen = false;
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    if (this.reloadAfterRun) this.reloadAndStart();
    else this.start(false);
  },

  input(kind, event) {
    if (kind !== 'key') this.pointer = [event.clientX, event.clientY];
    if (this.dialog) return this.previewInput(kind, event);
    if (!this.fullScreen) return;
    if (kind === 'move') {
      const ratio = window.devicePixelRatio || 1;
      this.saver.mouseMove(event.clientX * ratio, event.clientY * ratio);
    } else {
      this.saver.keyOrButton();
    }
    this.showPointer();
    if (this.saver.ended()) this.endFullScreen();
  },

  // Input on the canvas behind the dialog, not on the dialog or its boxes,
  // goes to the preview (which it closes by the saver's rule).
  previewInput(kind, event) {
    if (!this.running) return;
    if (kind === 'key' ? document.getElementById('modal-layer').contains(event.target) : event.target !== this.canvas) return;
    const ratio = window.devicePixelRatio || 1;
    this.dialog.previewInput(kind, event.clientX * ratio || 0, event.clientY * ratio || 0);
  },

  async startFullScreen() {
    if (this.dialog) return;
    try {
      await this.canvas.requestFullscreen();
    } catch (e) {
      // No full screen here (a frame that does not allow it): the run fills the page.
    }
    this.start(true);
  },

  openDialog() {
    if (this.dialog) return;
    // The ray the page ran is the one behind the dialog: stopped, there to
    // go on with プレビュー.
    this.stop();
    // The dialog holds the record and the file: nothing else changes them meanwhile.
    this.toolbar.inert = true;
    const ratio = () => window.devicePixelRatio || 1;
    this.dialog = new SettingsDialog(this.module, this.tables, {
      saver: this.saver,
      hooks: {
        size: () => this.size(),
        desktop: (width, height) => this.desktop(width, height),
        now: () => performance.now(),
        pointer: () => (this.pointer ? [this.pointer[0] * ratio(), this.pointer[1] * ratio()] : null),
      },
      sync: () => this.sync(),
      ended: (saved) => {
        this.dialog = null;
        this.toolbar.inert = false;
        if (saved) this.dropLook();
        else this.reloadSettings();
        this.start(false);
      },
    });
  },

  download() {
    const bytes = this.module.settingsFile();
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = 'もけもけ光線.ini';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  },

  // The canvas as a WebM clip of the seconds asked for, downloaded.
  async record() {
    const button = document.getElementById('record');
    const field = document.getElementById('record-seconds');
    const seconds = Math.min(600, Math.max(1, Math.round(Number(field.value)) || 10));
    field.value = seconds;
    button.disabled = field.disabled = true;
    button.textContent = '録画中…';
    try {
      recording.download(await recording.record(this.canvas, seconds));
    } catch (e) {
      boxes.message(e.message);
    } finally {
      button.disabled = field.disabled = false;
      button.textContent = '録画';
    }
  },

  // Another tab stored the file: this one reads it too, and shows it at
  // once unless a full-screen run or the dialog holds the record.
  heard(bytes) {
    settingsStorage.intoFile(this.module, bytes);
    if (this.dialog) return this.dialog.heard();
    if (this.fullScreen) {
      this.reloadAfterRun = true;
      return;
    }
    this.reloadAndStart();
  },

  reloadAndStart() {
    this.reloadAfterRun = false;
    this.reloadSettings();
    this.start(false);
  },

  // The stored settings read again, under the link's look while it is not stored.
  reloadSettings() {
    const why = this.saver.reload();
    if (why !== null) boxes.message(why);
    if (this.look) this.saver.takeLook(this.look);
  },

  // The look of the link the page was opened with, in use until OK stores
  // it or a loaded file takes its place.
  takeLinkLook() {
    if (location.hash.length <= 1) return;
    let fragment = location.hash.slice(1);
    try {
      fragment = decodeURIComponent(fragment);
    } catch (e) {
      // A broken escape: read as it came, which no look is.
    }
    const why = this.saver.takeLook(fragment);
    if (why === null) this.look = fragment;
    else boxes.message(`このリンクの見た目は読めません（${why}）。保存されている設定のままです。`);
  },

  // The link's look stored or replaced: the address no longer carries it.
  dropLook() {
    if (!this.look) return;
    this.look = null;
    history.replaceState(null, '', location.pathname + location.search);
  },

  // A link to this page that opens with the record (and pace) now in use.
  async copyLook() {
    const url = location.origin + location.pathname + location.search + '#' + this.saver.look();
    const button = document.getElementById('copy-look');
    try {
      await navigator.clipboard.writeText(url);
      button.textContent = 'コピーしました';
      setTimeout(() => { button.textContent = '見た目のリンクをコピー'; }, 1500);
    } catch (e) {
      boxes.message(`このリンクをコピーしてください：\n${url}`);
    }
  },

  // A settings file from Linux or Windows, read by the program's parser.
  async load(file) {
    if (this.dialog) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    const failure = this.module.adoptSettingsFile(bytes, file.name);
    if (failure !== null) return boxes.message(failure);
    const unkept = settingsStorage.save(this.module);
    if (unkept) boxes.message(unkept);
    // The file the user picked is the look now, not the link's.
    this.dropLook();
    const why = this.saver.reload();
    if (why !== null) return boxes.message(why);
    if (!this.dialog) this.start(false);
  },

  async pickBackground(file) {
    const image = new Image();
    image.src = URL.createObjectURL(file);
    try {
      await image.decode();
    } catch (e) {
      return boxes.message(`「${file.name}」は画像として読めません。背景は今のままです。`);
    } finally {
      URL.revokeObjectURL(image.src);
    }
    this.picture = image;
    if (!this.dialog) this.start(this.fullScreen);
  },

  // The stored file cannot be used as it is: said with the way out. Until
  // one is taken the page runs on what it could read, and saves fail.
  async unusableFile(why) {
    const choice = await boxes.ask(
      `ブラウザに保存されている設定ファイル（もけもけ光線.ini）は、このままでは使えません：${why}\n\n` +
      '「設定ファイルを読み込む…」で別のファイルを読み込むか、「初期設定で始める」を押してください' +
      '（今のファイルは捨てずに取っておきます）。', ['初期設定で始める', '閉じる']);
    if (choice !== 0 || this.dialog) return;
    const aside = settingsStorage.setAsideStored();
    try { this.module.FS.unlink(this.module.settingsPath()); } catch (e) { /* gone already */ }
    const why2 = this.saver.reload();
    const unkept = settingsStorage.save(this.module);
    for (const text of [aside, why2, unkept]) if (text) await boxes.message(text);
    this.start(false);
  },

  async init() {
    this.module = await createMokemoke();
    const said = settingsStorage.restore(this.module);
    this.tables = this.module.tables();
    boxes.title = this.tables.title;
    boxes.useFonts(this.tables);
    this.saver = new this.module.Saver();
    boxes.paths = [[this.module.settingsPath(), 'ブラウザに保存された もけもけ光線.ini']];
    // The first run may have written the file.
    const unkept = settingsStorage.save(this.module);
    const pace = this.saver.reload();
    for (const text of [said, unkept, pace]) if (text) boxes.message(text);
    const fault = this.module.storedFileFault();
    if (fault) this.unusableFile(fault);
    this.takeLinkLook();
    settingsStorage.listen((bytes) => this.heard(bytes));
    document.getElementById('start').addEventListener('click', () => this.startFullScreen());
    document.getElementById('settings').addEventListener('click', () => this.openDialog());
    document.getElementById('download').addEventListener('click', () => this.download());
    document.getElementById('record').addEventListener('click', () => this.record());
    document.getElementById('copy-look').addEventListener('click', () => this.copyLook());
    document.getElementById('load').addEventListener('change', (e) => {
      if (e.target.files[0]) this.load(e.target.files[0]);
      e.target.value = '';
    });
    document.getElementById('background').addEventListener('change', (e) => {
      if (e.target.files[0]) this.pickBackground(e.target.files[0]);
      e.target.value = '';
    });
    document.addEventListener('keydown', (e) => this.input('key', e));
    document.addEventListener('mousedown', (e) => this.input('button', e));
    document.addEventListener('mousemove', (e) => this.input('move', e));
    document.addEventListener('fullscreenchange', () => {
      if (!document.fullscreenElement) this.endFullScreen();
    });
    window.addEventListener('resize', () => {
      if (this.dialog) {
        this.dialog.resized();
        this.sync();
      } else if (this.running) {
        this.start(this.fullScreen);
      }
    });
    this.start(false);

    window.mokemoke = {
      // A canvas holding exactly the Linux program's --render of these, with
      // `settings` (the bytes of a settings file) or the stored file. It runs
      // in a worker of its own: the page goes on answering meanwhile.
      // `background`, optional: an ImageData (or {width, height, data}, R,
      // G, B, A) to draw over, as the Linux program's --background.
      render: async (seed, ticks, width, height, settings, background) => {
        const whole = (v, low, high) => Number.isSafeInteger(v) && v >= low && v <= high;
        // The render's limits, but sides of 8192 at most: the page's memory
        // holds the picture three times over.
        if (!whole(seed, 0, Number.MAX_SAFE_INTEGER) || !whole(ticks, 0, 100000000) ||
            !whole(width, 1, 8192) || !whole(height, 1, 8192))
          throw new RangeError('render(seed, ticks, width, height, settings): whole numbers, seed from 0, ' +
                               'ticks 0 to 100000000, sides 1 to 8192');
        if (settings !== undefined && settings !== null && !(settings instanceof Uint8Array || settings instanceof ArrayBuffer))
          throw new TypeError('render(seed, ticks, width, height, settings): settings, a Uint8Array or an ArrayBuffer');
        const bytes = settings === undefined || settings === null ? this.module.settingsFile() : new Uint8Array(settings).slice();
        const pixels = await new Promise((resolve, reject) => {
          const worker = new Worker('render_worker.js');
          worker.onmessage = (e) => {
            worker.terminate();
            if (e.data.error) reject(new Error(e.data.error));
            else resolve(e.data.pixels);
          };
          worker.onerror = (e) => {
            worker.terminate();
            reject(new Error(e.message));
          };
          const picture = background && { width: background.width, height: background.height, data: background.data };
          worker.postMessage({ seed, ticks, width, height, settings: bytes, background: picture }, [bytes.buffer]);
        });
        const canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(pixels.buffer), width, height), 0, 0);
        return canvas;
      },
      settingsFile: async () => this.module.settingsFile(),
      fullScreen: () => this.fullScreen,
      pace: () => this.saver.pace(),
      // The run's ticks and the page's frames so far, for the benchmark.
      counts: () => ({ ticks: this.saver.ticksFinished(), frames: this.frames }),
      // The saver behind the dialog: its life's status, and what its walker holds.
      preview: () => this.dialog && Object.assign(this.dialog.model.previewStatus(), {
        running: this.saver.running(), ticks: this.saver.ticksFinished(),
        drawMode: this.saver.drawMode(), rings: this.saver.ringSize(),
      }),
      ready: true,
    };
  },
};

page.init();
