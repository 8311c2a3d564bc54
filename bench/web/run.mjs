// The web page's benchmark, in one run of Debian's headless Chromium:
// - startup: navigation to the drill being ready (出題 wired, data-ready)
//   against a bare page with one label in the same face, alternating runs,
//   each in a fresh context (an empty cache, as on a first visit);
// - bytes of the first load, each file gzipped;
// - the work of one click in the page, timed with performance.now().
// Usage: node bench/web/run.mjs SITE_DIR [RUNS]
import { chromium } from '@playwright/test';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import zlib from 'node:zlib';

const site = path.resolve(process.argv[2] ?? 'build-web/site');
const runs = Number(process.argv[3] ?? 21);
const here = path.dirname(new URL(import.meta.url).pathname);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const gzipped = (bytes) => zlib.gzipSync(bytes, { level: 9 }).length;
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

// The site with the bare page beside it, so both load the face from the
// same place.
function stageSite() {
  const staged = path.join(path.dirname(site), 'bench-site');
  fs.rmSync(staged, { recursive: true, force: true });
  fs.cpSync(site, staged, { recursive: true });
  for (const file of ['bare.html', 'bare.css', 'bare.js'])
    fs.copyFileSync(path.join(here, file), path.join(staged, file));
  return staged;
}

async function freePort() {
  return new Promise((resolve) => {
    const server = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function serve(dir) {
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', dir, String(port)], {
    stdio: 'ignore',
  });
  // However the run ends, the server goes with it.
  process.on('exit', () => server.kill());
  const base = `http://127.0.0.1:${port}/`;
  for (let tries = 0; tries < 100; ++tries) {
    try {
      if ((await fetch(base)).ok) return { base, stop: () => server.kill() };
    } catch {}
    await new Promise((r) => setTimeout(r, 100));
  }
  server.kill();
  throw new Error('the static server did not start');
}

// When the page said it is ready, in ms from the start of navigation.
function watchReady() {
  new MutationObserver((_, observer) => {
    if (document.documentElement?.dataset.ready) {
      window.readyAt = performance.now();
      observer.disconnect();
    }
  }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-ready'] });
}

async function startup(browser, url, onResponse) {
  const context = await browser.newContext({ viewport: { width: 288, height: 247 } });
  await context.addInitScript(watchReady);
  const page = await context.newPage();
  if (onResponse) page.on('response', onResponse);
  await page.goto(url);
  await page.waitForFunction(() => window.readyAt);
  // When ready came, and when the last file it had asked for had arrived.
  const ms = await page.evaluate(() => ({
    ready: window.readyAt,
    loaded: Math.max(
      ...performance
        .getEntriesByType('resource')
        .filter((r) => r.responseEnd <= window.readyAt)
        .map((r) => r.responseEnd),
      performance.getEntriesByType('navigation')[0].responseEnd,
    ),
  }));
  if (onResponse) await page.waitForLoadState('networkidle');
  await context.close();
  return ms;
}

async function firstLoadBytes(browser, url) {
  const files = [];
  const pending = [];
  await startup(browser, url, (response) =>
    pending.push(
      response.body().then(
        (body) => files.push({ name: new URL(response.url()).pathname, raw: body.length, gzip: gzipped(body) }),
        () => {},
      ),
    ),
  );
  await Promise.all(pending);
  return files.sort((a, b) => b.gzip - a.gzip);
}

function siteBytes(dir) {
  return fs.readdirSync(dir).reduce((sum, name) => sum + gzipped(fs.readFileSync(path.join(dir, name))), 0);
}

// One click's work, from the dispatched click to the page drawn anew (the
// focus moved, which makes the browser lay the page out): 出題, and 判定
// with a wrong and with a right answer.
async function clickWork(browser, url) {
  const context = await browser.newContext({ viewport: { width: 288, height: 247 } });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => document.documentElement.dataset.ready);
  const result = await page.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    const samples = 200;
    const batch = 25;
    const x = (t) => (t === '' ? 1 : t === '-' ? -1 : Number(t));
    const y = (t) => (t === '+' ? 1 : t === '-' ? -1 : Number(t));
    const answerRight = () => {
      const sign = $('Label3').textContent === '＋)' ? 1 : -1;
      $('Text1').value = String(x($('Label4').textContent) + sign * x($('Label6').textContent));
      $('Text2').value = String(y($('Label5').textContent) + sign * y($('Label7').textContent));
    };
    const answerWrong = () => {
      $('Text1').value = '0';
      $('Text2').value = '0';
    };
    // Each click timed on its own; the browser coarsens performance.now()
    // (with jitter), so each sample is the mean over a batch of clicks.
    const timed = (button) => {
      const start = performance.now();
      $(button).click();
      return performance.now() - start;
    };
    $('Command1').click();
    const judgeRight = [];
    const poseNext = [];
    const judgeWrong = [];
    for (let s = 0; s < samples; ++s) {
      let right = 0;
      let pose = 0;
      let wrong = 0;
      for (let i = 0; i < batch; ++i) {
        answerWrong();
        wrong += timed('Command2');
        answerRight();
        right += timed('Command2');
        if ($('Label14').textContent !== '○') throw new Error('the right answer was not judged right');
        pose += timed('Command1');
      }
      judgeRight.push(right / batch);
      poseNext.push(pose / batch);
      judgeWrong.push(wrong / batch);
    }
    return { judgeRight, poseNext, judgeWrong };
  });
  await context.close();
  return result;
}

const staged = stageSite();
const server = await serve(staged);
const browser = await chromium.launch({
  executablePath: process.env.TEMARIK_CHROMIUM ?? '/usr/bin/chromium',
  args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
});
try {
  const drillUrl = `${server.base}index.html`;
  const bareUrl = `${server.base}bare.html`;
  await startup(browser, drillUrl);
  await startup(browser, bareUrl);
  const drillMs = [];
  const bareMs = [];
  for (let i = 0; i < runs; ++i) {
    drillMs.push(await startup(browser, drillUrl));
    bareMs.push(await startup(browser, bareUrl));
  }
  const figure = (list, key) => ({
    median: median(list.map((m) => m[key])),
    least: Math.min(...list.map((m) => m[key])),
  });
  const drill = figure(drillMs, 'ready');
  const bare = figure(bareMs, 'ready');
  const drillLoaded = figure(drillMs, 'loaded');
  console.log(`startup, navigation to ready (${runs} alternating runs, fresh cache each):`);
  console.log(`  median: drill ${drill.median.toFixed(1)} ms, bare page ${bare.median.toFixed(1)} ms,` +
    ` ratio ${(drill.median / bare.median).toFixed(2)}`);
  console.log(`  least:  drill ${drill.least.toFixed(1)} ms, bare page ${bare.least.toFixed(1)} ms,` +
    ` ratio ${(drill.least / bare.least).toFixed(2)}`);
  console.log(`  the drill's last file before ready arrived at ${drillLoaded.median.toFixed(1)} ms (median)`);

  const files = await firstLoadBytes(browser, drillUrl);
  const total = files.reduce((sum, f) => sum + f.gzip, 0);
  console.log(`first load: ${files.length} files, ${kb(total)} gzip (${kb(files.reduce((s, f) => s + f.raw, 0))} as served)`);
  for (const f of files) console.log(`  ${f.name.padEnd(28)} ${kb(f.gzip).padStart(9)} gzip ${kb(f.raw).padStart(9)}`);
  console.log(`whole site, all files the service worker may cache: ${kb(siteBytes(site))} gzip`);

  const clicks = await clickWork(browser, drillUrl);
  const us = (ms) => `${(ms * 1000).toFixed(0)} µs`;
  console.log('one click in the page, dispatch to drawn (median of 200 means of 25 clicks):');
  console.log(`  出題 after a right answer        ${us(median(clicks.poseNext))}`);
  console.log(`  判定 with a right answer         ${us(median(clicks.judgeRight))}`);
  console.log(`  判定 with a wrong answer         ${us(median(clicks.judgeWrong))}`);
} finally {
  await browser.close();
  server.stop();
}
