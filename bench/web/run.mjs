// The web page's benchmark, in Debian's headless Chromium:
// - startup: navigation to the drill being ready (data-ready: the rules
//   loaded, 出題 acts at once) against the same first screen with no script
//   (the site's own page without its scripts and the preloads they ask
//   for), and against a bare page of one label in the same face; at
//   full speed, with the processor slowed 4× (a school Chromebook) and on
//   DevTools' "Fast 3G"; alternating runs, each in a fresh context with the
//   service worker blocked, as on a first visit;
// - bytes of the first load at 1280×720, each file gzipped and brotli'd,
//   and of a whole first visit as the server sees it, the service worker's
//   offline copy included;
// - the work of one click in the page, timed with performance.now();
// - Lighthouse's four categories, mobile and desktop presets;
// - the drill in one file (temarik.html, made from the same site as
//   script/package makes it), opened from disk: its size, and its ready time
//   beside the served page's, alternating with it, at full speed and with
//   the processor slowed 4×.
// Usage: node bench/web/run.mjs SITE_DIR [RUNS]
import { chromium } from '@playwright/test';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

const site = path.resolve(process.argv[2] ?? 'build-web/site');
const runs = Number(process.argv[3] ?? 21);
const here = path.dirname(new URL(import.meta.url).pathname);
const chromiumPath = process.env.TEMARIK_CHROMIUM ?? '/usr/bin/chromium';
const asRoot = process.getuid?.() === 0;
const viewport = { width: 1280, height: 720 };

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const gzipped = (bytes) => zlib.gzipSync(bytes, { level: 9 }).length;
const brotlied = (bytes) =>
  zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const load = () => os.loadavg().map((l) => l.toFixed(1)).join(' ');

// The site with the two reference pages beside it, so that all three load
// the face and the pictures from the same place.
function stageSite() {
  const staged = path.join(path.dirname(site), 'bench-site');
  fs.rmSync(staged, { recursive: true, force: true });
  fs.cpSync(site, staged, { recursive: true });
  for (const file of ['bare.html', 'bare.css'])
    fs.copyFileSync(path.join(here, file), path.join(staged, file));
  const page = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const scriptless = page
    .replace(/<script type="module"[^>]*><\/script>\n/, '')
    .replace(/<script>[\s\S]*?<\/script>\n/, '')
    .replace(/<link rel="modulepreload"[^>]*>\n/g, '');
  if (scriptless.includes('<script') || /temarik\.[0-9a-f]{12}\.wasm/.test(scriptless))
    throw new Error('the page without script still asks for a script');
  fs.writeFileSync(path.join(staged, 'noscript.html'), scriptless);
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

// In every page, in ms from the start of navigation: when it said it was
// ready, when it first took a press (its module has run and put the focus
// on 出題), its first paint and first contentful paint, and when its first
// screen was whole (the face loaded, which the banners are lettered in, and
// the next frame).
// It says on the console when it has them all: waiting with
// page.waitForFunction would put Playwright's own script, tens of
// milliseconds of work at CPU 4×, into the page while it starts, at a moment
// that differs from run to run.
function watchPage() {
  window.marks = {};
  const scripted = () => document.querySelector('script[type="module"]') !== null;
  const check = () => {
    const { whole, ready } = window.marks;
    if (whole && window.marks['first-contentful-paint'] && (ready || !scripted()) && !window.marks.told) {
      window.marks.told = true;
      console.debug('temarik-bench: marks taken');
    }
  };
  addEventListener('focusin', () => {
    window.marks.listening ??= performance.now();
  });
  new MutationObserver((_, observer) => {
    if (document.documentElement?.dataset.ready) {
      window.marks.ready = performance.now();
      check();
      observer.disconnect();
    }
  }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-ready'] });
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.marks[entry.name] = entry.startTime;
    check();
  }).observe({ type: 'paint', buffered: true });
  addEventListener('DOMContentLoaded', async () => {
    await document.fonts.ready;
    requestAnimationFrame(() => {
      window.marks.whole = performance.now();
      check();
    });
  });
}

const CONDITIONS = {
  'full speed': async () => {},
  'CPU 4×': async (cdp) => cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 }),
  // DevTools' own "Fast 3G".
  'Fast 3G': async (cdp) => {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false,
      latency: 562.5,
      downloadThroughput: ((1.6 * 1000 * 1000) / 8) * 0.9,
      uploadThroughput: ((750 * 1000) / 8) * 0.9,
    });
  },
};

async function startup(browser, url, condition, onResponse) {
  const context = await browser.newContext({ viewport, serviceWorkers: 'block' });
  await context.addInitScript(watchPage);
  const page = await context.newPage();
  await CONDITIONS[condition](await context.newCDPSession(page));
  if (onResponse) page.on('response', onResponse);
  const taken = page.waitForEvent('console', (message) => message.text() === 'temarik-bench: marks taken');
  await page.goto(url);
  await taken;
  const marks = await page.evaluate(() => ({
    ...window.marks,
    // When each file had come, by the kind of file it is.
    arrived: Object.fromEntries(performance.getEntriesByType('resource').map((entry) => [
      entry.name.replace(/.*\//, '').replace(/\.[0-9a-f]{12}\./, '.').replace(/@[23]x/, ''),
      entry.responseEnd,
    ])),
  }));
  if (onResponse) await page.waitForLoadState('networkidle');
  await context.close();
  return marks;
}

async function firstLoadBytes(browser, url) {
  const files = [];
  const pending = [];
  await startup(browser, url, 'full speed', (response) =>
    pending.push(
      response.body().then(
        (body) =>
          files.push({
            name: new URL(response.url()).pathname,
            raw: body.length,
            gzip: gzipped(body),
            brotli: brotlied(body),
          }),
        () => {},
      ),
    ),
  );
  await Promise.all(pending);
  return files.sort((a, b) => b.gzip - a.gzip);
}

// A first visit as the server sees it, the service worker's offline copy
// included: every reply with a body, counted at the size of the file's
// brotli copy where the site has one (what a host serving those sends).
// A server of its own, whose log is read.
async function firstVisitBytes(browser) {
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', site, String(port)], {
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let log = '';
  server.stderr.on('data', (chunk) => {
    log += chunk;
  });
  const base = `http://127.0.0.1:${port}/`;
  for (let tries = 0; tries < 100 && !(await fetch(base).then((r) => r.ok, () => false)); ++tries)
    await new Promise((r) => setTimeout(r, 100));
  log = '';
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  await page.goto(base);
  await page.waitForFunction(async () => {
    const kept = await caches.open((await caches.keys())[0] ?? 'none');
    return Boolean(navigator.serviceWorker.controller) &&
      (await kept.match(document.querySelector('link[rel~=icon]').href)) !== undefined;
  }, null, { polling: 100, timeout: 30_000 });
  await page.waitForLoadState('networkidle');
  await context.close();
  server.kill();
  const files = [];
  for (const [, name, status] of log.matchAll(/"GET (\S+) HTTP\/[\d.]+" (\d+)/g)) {
    const file = path.join(site, decodeURIComponent(name.endsWith('/') ? `${name}index.html` : name));
    if (status !== '200') {
      files.push({ name, status, bytes: 0 });
      continue;
    }
    const brotliCopy = `${file}.br`;
    files.push({ name, status, bytes: fs.statSync(fs.existsSync(brotliCopy) ? brotliCopy : file).size });
  }
  return files;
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

// Lighthouse's category scores and the audits it marks down, for one
// preset, on Debian's Chromium.
function lighthouse(url, preset) {
  const out = path.join(os.tmpdir(), `temarik-lighthouse-${process.pid}-${preset}.json`);
  const flags = ['--headless=new', ...(asRoot ? ['--no-sandbox'] : [])].join(' ');
  execFileSync(
    path.join(here, '../../node_modules/.bin/lighthouse'),
    [url, '--quiet', '--output=json', `--output-path=${out}`, `--chrome-flags=${flags}`,
      ...(preset === 'desktop' ? ['--preset=desktop'] : [])],
    { env: { ...process.env, CHROME_PATH: chromiumPath }, stdio: ['ignore', 'ignore', 'inherit'] },
  );
  const report = JSON.parse(fs.readFileSync(out, 'utf8'));
  fs.rmSync(out);
  const scores = Object.values(report.categories).map((c) => `${c.title} ${Math.round(c.score * 100)}`);
  const metrics = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift']
    .map((id) => `${report.audits[id].title} ${report.audits[id].displayValue}`);
  const flagged = Object.values(report.audits)
    .filter((a) => a.score !== null && a.score < 1 && !['informative', 'notApplicable', 'manual'].includes(a.scoreDisplayMode))
    .map((a) => `${a.id}${a.displayValue ? ` (${a.displayValue})` : ''}`);
  return { scores, metrics, flagged };
}

const staged = stageSite();
const oneFile = path.join(path.dirname(site), 'bench-temarik.html');
execFileSync('/usr/bin/python3', [path.join(here, '../../web/make_single_file.py'), site, oneFile,
  path.join(path.dirname(site), 'bench-temarik-print.html')]);
const server = await serve(staged);
const browser = await chromium.launch({ executablePath: chromiumPath, args: asRoot ? ['--no-sandbox'] : [] });
const ms = (v) => `${v.toFixed(0)} ms`;
try {
  console.log(`load average at the start: ${load()}`);
  const drillUrl = `${server.base}index.html`;
  const scriptlessUrl = `${server.base}noscript.html`;
  const bareUrl = `${server.base}bare.html`;
  for (const condition of Object.keys(CONDITIONS)) {
    const pages = { drill: drillUrl, scriptless: scriptlessUrl };
    if (condition === 'full speed') pages.bare = bareUrl;
    // From disk, where the network's speed means nothing.
    if (condition !== 'Fast 3G') pages.file = pathToFileURL(oneFile).href;
    const marks = Object.fromEntries(Object.keys(pages).map((name) => [name, []]));
    for (const [name, url] of Object.entries(pages)) await startup(browser, url, condition);
    // In turn, first one page first and then the other, so that neither
    // always follows the closing of the other's context.
    for (let i = 0; i < runs; ++i) {
      const order = Object.entries(pages);
      if (i % 2) order.reverse();
      for (const [name, url] of order) marks[name].push(await startup(browser, url, condition));
    }
    const m = (name, key) => median(marks[name].map((mark) => mark[key]));
    const least = (name, key) => Math.min(...marks[name].map((mark) => mark[key]));
    const ratio = (a, b) => (a / b).toFixed(2);
    const ready = m('drill', 'ready');
    const whole = m('scriptless', 'whole');
    console.log(`startup, ${condition} (${runs} alternating runs, fresh cache each, medians):`);
    console.log(`  drill ready ${ms(ready)}; the same screen with no script whole ${ms(whole)}:` +
      ` ratio ${ratio(ready, whole)} (least ${ratio(least('drill', 'ready'), least('scriptless', 'whole'))})`);
    console.log(`  first contentful paint: drill ${ms(m('drill', 'first-contentful-paint'))},` +
      ` no script ${ms(m('scriptless', 'first-contentful-paint'))},` +
      ` ratio ${ratio(m('drill', 'first-contentful-paint'), m('scriptless', 'first-contentful-paint'))}`);
    console.log(`  first screen whole: drill ${ms(m('drill', 'whole'))}, no script ${ms(whole)},` +
      ` ratio ${ratio(m('drill', 'whole'), whole)}`);
    // Where the time goes: when the files each page waits for had come, and
    // how much the ratio moves from one pair of runs to the next.
    const came = (name, file) => median(marks[name].map((mark) => mark.arrived[file] ?? NaN));
    console.log(`  drill: modules came ${ms(Math.max(came('drill', 'drill.js'), came('drill', 'rules.js')))},` +
      ` its WebAssembly ${ms(came('drill', 'temarik.wasm'))}, the face ${ms(came('drill', 'temarik-gothic.woff2'))};` +
      ` no script: the face ${ms(came('scriptless', 'temarik-gothic.woff2'))}`);
    const pairs = marks.drill.map((mark, i) => mark.ready / marks.scriptless[i].whole).sort((a, b) => a - b);
    const at = (q) => pairs[Math.min(pairs.length - 1, Math.floor(q * pairs.length))].toFixed(2);
    console.log(`  ratio of each pair: least ${at(0)}, quartiles ${at(0.25)} ${at(0.5)} ${at(0.75)}, most ${at(1)}`);
    for (const key of ['ready', 'listening']) {
      const lead = marks.drill.map((mark) => mark[key] - mark['first-contentful-paint']);
      console.log(`  drill ${key === 'ready' ? 'ready' : 'taking presses'} minus its own first contentful paint:` +
        ` ${ms(median(lead))} (before it in ${lead.filter((d) => d <= 0).length} of ${runs})`);
    }
    if (pages.bare) {
      console.log(`  bare page of one label ready ${ms(m('bare', 'whole'))}: drill ready / bare` +
        ` ${ratio(ready, m('bare', 'whole'))}`);
    }
    if (pages.file) {
      console.log(`  one file from disk ready ${ms(m('file', 'ready'))}, first screen whole ${ms(m('file', 'whole'))}:` +
        ` ready / served drill ready ${ratio(m('file', 'ready'), ready)}`);
    }
  }

  const files = await firstLoadBytes(browser, drillUrl);
  const sum = (key) => files.reduce((total, f) => total + f[key], 0);
  console.log(`first load at ${viewport.width}×${viewport.height}: ${files.length} files,` +
    ` ${kb(sum('gzip'))} gzip, ${kb(sum('brotli'))} brotli (${kb(sum('raw'))} plain)`);
  for (const f of files)
    console.log(`  ${f.name.padEnd(24)} ${kb(f.gzip).padStart(9)} gzip ${kb(f.brotli).padStart(9)} brotli ${kb(f.raw).padStart(9)}`);
  const siteFiles = fs.readdirSync(site).filter((name) => !/\.(gz|br)$/.test(name));
  console.log(`whole site, all files the service worker may cache: ` +
    `${kb(siteFiles.reduce((total, name) => total + gzipped(fs.readFileSync(path.join(site, name))), 0))} gzip`);

  const bytes = fs.readFileSync(oneFile);
  console.log(`the drill in one file (temarik.html): ${kb(bytes.length)} plain,` +
    ` ${kb(gzipped(bytes))} gzip, ${kb(brotlied(bytes))} brotli; the served first load ${kb(sum('raw'))} plain`);

  const visit = await firstVisitBytes(browser);
  console.log(`first visit at ${viewport.width}×${viewport.height}, the offline copy included: ` +
    `${visit.length} replies, ${kb(visit.reduce((total, f) => total + f.bytes, 0))} brotli`);
  for (const f of visit) console.log(`  ${f.name.padEnd(36)} ${f.status} ${kb(f.bytes).padStart(9)}`);

  const clicks = await clickWork(browser, drillUrl);
  const us = (v) => `${(v * 1000).toFixed(0)} µs`;
  console.log('one click in the page, dispatch to drawn (median of 200 means of 25 clicks):');
  console.log(`  出題 after a right answer        ${us(median(clicks.poseNext))}`);
  console.log(`  判定 with a right answer         ${us(median(clicks.judgeRight))}`);
  console.log(`  判定 with a wrong answer         ${us(median(clicks.judgeWrong))}`);

  for (const preset of ['mobile', 'desktop']) {
    const { scores, metrics, flagged } = lighthouse(`${server.base}`, preset);
    console.log(`Lighthouse, ${preset}: ${scores.join(', ')}`);
    console.log(`  ${metrics.join(', ')}`);
    console.log(`  marked down: ${flagged.join(', ') || 'nothing'}`);
  }
  console.log(`load average at the end: ${load()}`);
} finally {
  await browser.close();
  server.stop();
}
