// The page's run in headless Chromium on a 1920 x 1080 viewport at the
// defaults: after a start of WARMUP seconds, for SECONDS, the ticks and
// frames a second (the page's own counts) and the CPU of every process of
// the browser (the scheduler's count of their threads' time); then, in the
// same browser, a blank page whose full-window canvas has four 64 x 64
// tiles repainted 30 times a second, about what the ray changes: the
// browser's own floor. Run by bench/web-saver-cpu; prints a line of
// figures for each and, on the last, the two totals.
import { readFileSync, readdirSync } from 'node:fs';
import { freshPage, launch, serve } from '../tests/web/harness.mjs';

const [seconds, warmup] = [Number(process.argv[2] || 10), Number(process.argv[3] || 3)];

function descendants(root) {
  const children = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch { /* gone */ }
  }
  const out = [];
  const walk = (pid) => { out.push(pid); for (const c of children.get(pid) || []) walk(c); };
  walk(root);
  return out;
}

function cpuNs(pid) {
  let sum = 0;
  try {
    for (const task of readdirSync(`/proc/${pid}/task`))
      sum += Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
  } catch { /* gone */ }
  return sum;
}

// A canvas the size of the window, a few tiles of it repainted every other
// frame of a 60 Hz screen.
const blank = `<!DOCTYPE html><body style="margin:0;overflow:hidden;background:#000">
<canvas id="c" style="position:fixed;inset:0;width:100vw;height:100vh"></canvas><script>
const c = document.getElementById('c');
c.width = innerWidth; c.height = innerHeight;
const ctx = c.getContext('2d');
const tile = new ImageData(64, 64);
let n = 0, last = -Infinity;
window.frames30 = 0;
function frame(t) {
  if (!(t - last < 30)) {
    last = t; ++window.frames30; ++n;
    tile.data.fill(n % 256);
    for (let i = 0; i < 4; ++i) ctx.putImageData(tile, (n * 37 + i * 400) % (c.width - 64), (n * 23 + i * 250) % (c.height - 64));
  }
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script>`;

// The browser's CPU in % of a core over `seconds`, and what `count()` in the page grew by a second.
async function measure(page, count) {
  await page.waitForTimeout(warmup * 1000);
  // The browser is this script's child, its other processes the browser's.
  const pids = descendants(process.pid).filter((p) => p !== process.pid);
  const before = pids.map(cpuNs);
  const c0 = await page.evaluate(count);
  const t0 = process.hrtime.bigint();
  await page.waitForTimeout(seconds * 1000);
  const c1 = await page.evaluate(count);
  const t1 = process.hrtime.bigint();
  const after = pids.map(cpuNs);
  const wall = Number(t1 - t0) / 1e9;
  const total = after.reduce((s, v, i) => s + (v - before[i]), 0) / 1e9 / wall * 100;
  const rates = Object.fromEntries(Object.keys(c1).map((k) => [k, (c1[k] - c0[k]) / wall]));
  return { total, rates, processes: pids.length };
}

const server = await serve();
const browser = await launch();
try {
  const page = await freshPage(browser, server.url, { viewport: { width: 1920, height: 1080 } });
  const ray = await measure(page, () => window.mokemoke.counts());
  console.log(`page: ${ray.rates.ticks.toFixed(1)} ticks/s, ${ray.rates.frames.toFixed(1)} frames/s, ` +
              `${ray.processes} browser processes, ${ray.total.toFixed(2)} %`);
  await page.context().close();
  const context = await browser.newContext({ viewport: { width: 1920, height: 1080 } });
  const empty = await context.newPage();
  await empty.setContent(blank);
  const floor = await measure(empty, () => ({ frames: window.frames30 }));
  console.log(`blank canvas page: ${floor.rates.frames.toFixed(1)} frames/s, ${floor.processes} browser processes, ` +
              `${floor.total.toFixed(2)} %`);
  console.log(ray.total.toFixed(2), floor.total.toFixed(2));
} finally {
  await browser.close();
  server.close();
}
