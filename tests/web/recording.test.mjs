// The toolbar's recording: a WebM of the seconds asked for, downloaded,
// which Chromium plays.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { freshPage, servePageInBrowser } from './harness.mjs';

let server;
let browser;
servePageInBrowser((s, b) => { server = s; browser = b; });

test('録画 downloads a WebM of the seconds asked for, which Chromium plays', async () => {
  const page = await freshPage(browser, server.url);
  const seconds = 3;
  await page.fill('#record-seconds', String(seconds));
  const download = page.waitForEvent('download', { timeout: 30000 });
  await page.click('#record');
  assert.equal(await page.textContent('#record'), '録画中…');
  const file = await download;
  assert.equal(file.suggestedFilename(), 'もけもけ光線.webm');
  const chunks = [];
  for await (const chunk of await file.createReadStream()) chunks.push(chunk);
  const webm = Buffer.concat(chunks);
  // EBML's magic, then the document type.
  assert.deepEqual([...webm.subarray(0, 4)], [0x1a, 0x45, 0xdf, 0xa3]);
  assert.ok(webm.subarray(0, 64).includes(Buffer.from('webm')), 'not a WebM document');

  const played = await page.evaluate(async (bytes) => {
    const video = document.createElement('video');
    video.muted = true;
    const events = (name) => new Promise((done, fail) => {
      video.addEventListener(name, done, { once: true });
      video.addEventListener('error', () => fail(new Error(`video error ${video.error?.code}`)), { once: true });
    });
    const metadata = events('loadedmetadata');
    video.src = URL.createObjectURL(new Blob([new Uint8Array(bytes)], { type: 'video/webm' }));
    await metadata;
    const size = [video.videoWidth, video.videoHeight];
    // MediaRecorder writes no duration: a seek past the end makes the
    // browser find it.
    if (!Number.isFinite(video.duration)) {
      const changed = events('durationchange');
      video.currentTime = 1e101;
      await changed;
      while (!Number.isFinite(video.duration)) await new Promise((r) => setTimeout(r, 20));
    }
    const duration = video.duration;
    video.currentTime = 0;
    const playing = events('playing');
    await video.play();
    await playing;
    await new Promise((r) => setTimeout(r, 300));
    return { size, duration, time: video.currentTime };
  }, [...webm]);
  const canvas = await page.evaluate(() => [document.getElementById('saver').width, document.getElementById('saver').height]);
  assert.deepEqual(played.size, canvas);
  assert.ok(Math.abs(played.duration - seconds) <= seconds / 10, `${played.duration} s, not ${seconds}`);
  assert.ok(played.time > 0, 'it does not play');
  assert.equal(await page.textContent('#record'), '録画');
  assert.deepEqual(page.errors, []);
});
