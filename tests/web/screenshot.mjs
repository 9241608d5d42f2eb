// The README's picture of the page: the dialog open with プレビュー on, the
// ray running behind it for two seconds. Run by scripts/web-screenshot.
import { freshPage, launch, serve } from './harness.mjs';

const out = process.argv[2];
const server = await serve();
const browser = await launch();
try {
  const page = await freshPage(browser, server.url, { viewport: { width: 1280, height: 720 } });
  await page.waitForTimeout(1500);
  await page.click('#settings');
  await page.click('#settings_dialog #Check3 input');
  await page.waitForTimeout(2500);
  await page.screenshot({ path: out });
} finally {
  await browser.close();
  server.close();
}
