// The page's run in headless Chromium on a 1920 x 1080 viewport at the
// defaults: after a start of WARMUP seconds, for SECONDS, the ticks and
// frames a second (the page's own counts) and the CPU of every process of
// the browser (the scheduler's count of their threads' time). Run by
// bench/web-saver-cpu; prints one line of figures and the total on the last.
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

const server = await serve();
const browser = await launch();
try {
  const page = await freshPage(browser, server.url, { viewport: { width: 1920, height: 1080 } });
  await page.waitForTimeout(warmup * 1000);
  // The browser is this script's child, its other processes the browser's.
  const pids = descendants(process.pid).filter((p) => p !== process.pid);
  const before = pids.map(cpuNs);
  const c0 = await page.evaluate(() => window.mokemoke.counts());
  const t0 = process.hrtime.bigint();
  await page.waitForTimeout(seconds * 1000);
  const c1 = await page.evaluate(() => window.mokemoke.counts());
  const t1 = process.hrtime.bigint();
  const after = pids.map(cpuNs);
  const wall = Number(t1 - t0) / 1e9;
  const total = after.reduce((s, v, i) => s + (v - before[i]), 0) / 1e9 / wall * 100;
  console.log(`page: ${((c1.ticks - c0.ticks) / wall).toFixed(1)} ticks/s, ${((c1.frames - c0.frames) / wall).toFixed(1)} frames/s, ` +
              `${pids.length} browser processes`);
  console.log(total.toFixed(2));
} finally {
  await browser.close();
  server.close();
}
