// The print page's benchmark, in Debian's headless Chromium at full speed
// and with the processor slowed 4× (a school Chromebook): a class set of 40 sheets of 20
// problems with their 40 keys (80 A4 pages),
// - from opening the page to the sheets drawn in its preview;
// - from a changed setting to all 80 pages drawn again;
// - from 「印刷」 to the pages laid out for print, which is what the
//   browser's print preview waits for: the same layout printed to PDF;
// the served print page and the print page in one file opened from disk
// (temarik-print.html, made from the same site as script/package makes
// it, told the drill's address as a teacher tells it, so that it draws the
// same QR codes) in alternating runs, with the one file's size.
// Usage: node bench/web/print.mjs SITE_DIR [RUNS]
import { chromium } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';
import { serveSite } from '../../tests/web/site_server.mjs';

const site = path.resolve(process.argv[2] ?? 'build-web/site');
const runs = Number(process.argv[3] ?? 7);
const asRoot = process.getuid?.() === 0;
const QUERY = '?problems=20&sheets=40&from=1&answers=1';

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const ms = (v) => `${v.toFixed(0)} ms`;

async function oneRun(browser, url, rate) {
  const context = await browser.newContext({ serviceWorkers: 'block', viewport: { width: 1280, height: 900 } });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  const start = Date.now();
  await page.goto(url);
  await page.waitForSelector('html[data-ready="1"][data-pages="80"]');
  const opened = Date.now() - start;

  // A changed start number: every page drawn anew, then one frame.
  const redrawn = await page.evaluate(async () => {
    const from = document.getElementById('from');
    const t0 = performance.now();
    from.value = '41';
    from.dispatchEvent(new Event('change', { bubbles: true }));
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
    return performance.now() - t0;
  });

  // 「印刷」 itself only asks the browser to print; the wait a teacher sees is
  // the print layout of every page, timed here as printToPDF.
  await page.evaluate(() => {
    window.print = () => {};
  });
  const t0 = Date.now();
  await page.click('#print');
  const pdf = await page.pdf({ preferCSSPageSize: true });
  const printed = Date.now() - t0;
  await context.close();
  return { opened, redrawn, printed, bytes: pdf.length };
}

const here = path.dirname(new URL(import.meta.url).pathname);
const oneFile = path.join(path.dirname(site), 'bench-temarik-print.html');
execFileSync('/usr/bin/python3', [path.join(here, '../../web/make_single_file.py'), site,
  path.join(path.dirname(site), 'bench-temarik.html'), oneFile]);
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
const bytes = fs.readFileSync(oneFile);
console.log(`the print page in one file (temarik-print.html): ${kb(bytes.length)} plain,` +
  ` ${kb(zlib.gzipSync(bytes, { level: 9 }).length)} gzip,` +
  ` ${kb(zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length)} brotli`);

const server = await serveSite(site);
const browser = await chromium.launch({
  executablePath: process.env.TEMARIK_CHROMIUM ?? '/usr/bin/chromium-headless-shell',
  args: asRoot ? ['--no-sandbox'] : [],
});
const pages = {
  served: `${server.url}print.html${QUERY}`,
  'one file from disk': `${pathToFileURL(oneFile).href}${QUERY}&drill=${encodeURIComponent('https://school.example/temarik/')}`,
};
try {
  for (const rate of [1, 4]) {
    const results = Object.fromEntries(Object.keys(pages).map((name) => [name, []]));
    for (const url of Object.values(pages)) await oneRun(browser, url, rate);
    // In turn, first one page first and then the other.
    for (let i = 0; i < runs; ++i) {
      const order = Object.entries(pages);
      if (i % 2) order.reverse();
      for (const [name, url] of order) results[name].push(await oneRun(browser, url, rate));
    }
    const speed = rate === 1 ? 'full speed' : `CPU ${rate}×`;
    console.log(`print page, 40 sheets of 20 problems and their keys (80 pages), ${speed}, ${runs} alternating runs, medians:`);
    for (const [name, list] of Object.entries(results)) {
      const m = (key) => median(list.map((r) => r[key]));
      console.log(`  ${name}: opened to sheets drawn ${ms(m('opened'))}; a setting changed to all drawn again` +
        ` ${ms(m('redrawn'))}; 「印刷」 to all pages laid out for print (as PDF) ${ms(m('printed'))};` +
        ` the PDF ${(m('bytes') / 1024).toFixed(0)} KB`);
    }
  }
} finally {
  await browser.close();
  await server.stop();
}
