// What a learner meets while a teacher copies a new build of the site (v2)
// over the old one (v1), file by file: each scenario stops the copy at a
// cut point, visits, lets the copy end and visits again. A scenario takes
// the test's driver (fixtures.mjs) and a way to serve a folder, so the same
// scenario runs against the tests' own server and against real web servers.
import { expect, test } from '@playwright/test';
import { copyOrders, cutPoints, folderOf } from './site_versions.mjs';
import { poll, rightAnswer, shows, typeAnswer, untilControlled, untilOffline } from './drill_page.mjs';

// Long enough for a first visit on a busy machine; a page that neither
// plays nor gives up by then has hung.
const ARRIVAL_TIMEOUT = 15_000;

// What an engine logs for a page caught halfway through the copy, whose
// page names files not there yet: the 404s and what fails for want of
// them (a server's 404 page read as the rules). WebKitGTK's driver shows no
// console.
const HALF_COPIED_LINES = [
  // Every engine, from the page itself
  /^page error: the rules' WebAssembly is not there \(404\)$/,
  // Chromium
  /^console error: Failed to load resource: the server responded with a status of 404 \(Not Found\)$/,
  /^page error: WebAssembly\.instantiate\(\): BufferSource argument is empty$/,
  /^page error: WebAssembly\.instantiate\(\): expected magic word 00 61 73 6d, found [0-9a-f ]+ @\+0$/,
  // Firefox
  /^page error: wasm validation error: at offset 0: failed to match magic number$/,
  /^page error: Loading module from “[^”]+” was blocked because of a disallowed MIME type \(“[^”]*”\)\.$/,
];

// Lets those lines through the driver's check of the page's troubles, and
// only while a page caught halfway waits to play (the scenario marks that
// span with driver.halfCopied(true) and (false)).
function letHalfCopiedPagesLog(driver) {
  const all = driver.troubles;
  const spans = [];
  const count = async () => (await all()).length;
  driver.halfCopied = async (starting) => {
    if (starting) spans.push([await count(), Infinity]);
    else spans.at(-1)[1] = await count();
  };
  const expected = (trouble, i) =>
    spans.some(([from, to]) => i >= from && i < to) && HALF_COPIED_LINES.some((line) => line.test(trouble));
  driver.troubles = async () => (await all()).filter((trouble, i) => !expected(trouble, i));
}

// What a first visit at a cut met, for the report: the build it showed or
// 'broken', the build its service worker kept, the files it did not find.
function noteFirstVisit(cut, seen) {
  const line = `${cutName(cut)}: ${JSON.stringify(seen)}`;
  test.info().annotations.push({ type: 'first visit', description: line });
  console.log(`${test.info().project.name}: first visit, ${line}`);
}

// A folder holding v1 served by `serve(dir)` (→ {url, stop}), which the
// test copies v2 over in `order`.
export async function startCopy({ v1, v2 }, order, serve) {
  const folder = await folderOf(v1);
  const server = await serve(folder.dir);
  let serving = true;
  const stopServing = async () => {
    if (serving) await server.stop();
    serving = false;
  };
  return {
    url: server.url,
    server,
    copyUntil: (count) => folder.copyUntil(v2, order, count),
    complete: () => folder.copyUntil(v2, order, order.length),
    stopServing,
    async stop() {
      await stopServing();
      await folder.remove();
    },
  };
}

// Opens the page, and waits until it plays or has given up and means to
// try again by itself (the site keeps its count of tries in the tab).
async function visit(driver, url) {
  driver.sites.add(new URL(url).origin);
  await driver.goto(url);
  return arrival(driver);
}

async function arrival(driver, timeout = ARRIVAL_TIMEOUT) {
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    const state = await driver
      .evaluate(() => ({
        ready: document.documentElement.dataset.ready === '1',
        retrying: sessionStorage.getItem('temarik-retries') !== null,
      }))
      .catch(() => ({})); // The page was loading itself again.
    if (state.ready) return 'plays';
    if (state.retrying) return 'broken';
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`the page neither played nor tried again within ${timeout} ms`);
}

// A broken page tries again by itself; once the copy has ended, it plays.
async function recovers(driver) {
  await poll(() => driver.evaluate(() => document.documentElement.dataset.ready).catch(() => ''), {
    message: 'the page plays again by itself',
    timeout: 20_000,
  }).toBe('1');
}

// Which build the page shows, read from its title, and any file it loaded
// that is not that build's: a page of one build with a file of another.
async function shownBuild(driver, url, builds) {
  const seen = await driver.evaluate(
    (base) => ({
      title: document.title,
      loaded: performance.getEntriesByType('resource').map((e) => e.name).filter((n) => n.startsWith(base)),
    }),
    url,
  );
  const build = Object.values(builds).find((b) => b.title === seen.title);
  if (!build) throw new Error(`a page of no known build: ${seen.title}`);
  const foreign = seen.loaded.map((n) => n.slice(url.length).split(/[?#]/)[0]).filter((n) => !build.files.has(n));
  expect(foreign, `files of another build in a ${build.label} page`).toEqual([]);
  return build.label;
}

// A whole round from where a page stands once ready or after a ○:
// 出題 holds the focus; a right answer gets ○.
async function playRound(driver) {
  await driver.press('Enter');
  await shows(driver, { heading: expect.stringMatching(/^第\d+問$/), focus: 'Text1', verdict: '' });
  await typeAnswer(driver, await rightAnswer(driver));
  await driver.press('Enter');
  await shows(driver, { verdict: '○', focus: 'Command1' });
}

// Waits until the service worker has done what this visit set it to do:
// the page registers it once ready (registered here again, which changes
// nothing, to hold the registration), and the browser looks for a new one
// on each visit (asked for here too, so as not to depend on when it does).
// Any install under way then ends: kept, or given up.
async function settle(driver) {
  return driver.evaluate(async () => {
    const registration = await navigator.serviceWorker.register('sw.js');
    await registration.update().catch(() => {});
    const workers = [registration.installing, registration.waiting, registration.active].filter(Boolean);
    const ended = (worker) => ['activated', 'redundant'].includes(worker.state);
    await Promise.all(workers.map((worker) => new Promise((resolve) => {
      const check = () => ended(worker) && resolve();
      worker.addEventListener('statechange', check);
      check();
    })));
    return workers.map((worker) => worker.state).join(' ');
  });
}

// What the site's caches hold: for each cache, the build each file is of.
// A file both builds share counts for both.
async function cachedBuilds(driver, url, builds) {
  const entries = await driver.evaluate(async () => {
    const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
    const out = [];
    for (const cache of (await caches.keys()).filter((name) => name.startsWith('temarik-'))) {
      const open = await caches.open(cache);
      for (const request of await open.keys()) {
        const body = await (await open.match(request)).arrayBuffer();
        out.push({ cache, url: request.url, sha: hex(await crypto.subtle.digest('SHA-256', body)) });
      }
    }
    return out;
  });
  const byCache = {};
  for (const { cache, url: entry, sha } of entries) {
    const name = entry.slice(url.length).split(/[?#]/)[0] || 'index.html';
    const of = Object.values(builds).filter((b) => b.files.get(name) === sha).map((b) => b.label);
    (byCache[cache] ??= []).push({ name, of });
  }
  return byCache;
}

// The one build the caches hold, whole: 'none', a label, or a failure.
async function cachedBuild(driver, url, builds) {
  const byCache = await cachedBuilds(driver, url, builds);
  const names = Object.keys(byCache);
  if (names.length === 0) return 'none';
  expect(names, 'one cache of the site').toHaveLength(1);
  const [cache] = names;
  const entries = byCache[cache];
  const labels = Object.values(builds).map((b) => b.label);
  const whole = labels.filter((label) => entries.every((e) => e.of.includes(label)));
  expect(whole, `a cache of one build, not ${JSON.stringify(entries)}`).toHaveLength(1);
  const [label] = whole;
  expect(cache, 'the cache named after its build').toBe(builds[label].cacheName);
  expect(entries.map((e) => e.name), 'the page is kept').toContain('index.html');
  return label;
}

// A learner who played v1 (its service worker keeps it) comes by when the
// copy has stopped at `cut`, then twice after it has ended: every visit
// plays, v2 shows on the second after the copy at the latest, and only
// v2's cache is left.
export async function returningLearner(driver, copy, builds, cut) {
  // Controlled once its service worker has taken over: installed whole.
  // The browser's own look for a newer worker, which the visit set off,
  // has ended too: one still under way once the copy has begun could
  // already take v2, and this learner would not come back to v1.
  expect(await visit(driver, copy.url)).toBe('plays');
  await untilOffline(driver);
  await settle(driver);
  expect(await cachedBuild(driver, copy.url, builds)).toBe('v1');

  await copy.copyUntil(cut.copied);
  await arriveAndPlay(driver, copy.url, builds, 'v1');
  await settle(driver);
  const kept = await cachedBuild(driver, copy.url, builds);

  await copy.complete();
  await arriveAndPlay(driver, copy.url, builds, kept === 'v1' ? ['v1', 'v2'] : ['v2']);
  await settle(driver);
  await arriveAndPlay(driver, copy.url, builds, 'v2');
  expect(await cachedBuild(driver, copy.url, builds), 'only v2 kept').toBe('v2');
  return kept;
}

// A learner whose first visit falls when the copy has stopped at `cut`.
// That visit may break (its page names files not there yet); once the copy
// has ended the page plays v2, by itself if it broke, and at the latest on
// the second visit if the first kept v1; then v2 alone is kept, and plays
// with the network off.
export async function firstVisit(driver, copy, builds, cut) {
  await copy.copyUntil(cut.copied);
  const asked = copy.server.requests().length;
  await driver.halfCopied(true);
  const first = await visit(driver, copy.url);
  if (first === 'plays') await driver.halfCopied(false);
  let kept = 'none';
  let shown = 'broken';
  if (first === 'plays') {
    shown = await shownBuild(driver, copy.url, builds);
    await playRound(driver);
    await settle(driver);
    kept = await cachedBuild(driver, copy.url, builds);
  }
  const notFound = copy.server
    .requests()
    .slice(asked)
    .filter((r) => r.status === 404)
    .map((r) => r.path);

  await copy.complete();
  if (first === 'broken') {
    await recovers(driver);
    await driver.halfCopied(false);
    expect(await shownBuild(driver, copy.url, builds)).toBe('v2');
    await playRound(driver);
  } else if (kept === 'v1') {
    await arriveAndPlay(driver, copy.url, builds, ['v1', 'v2']);
    await settle(driver);
    await arriveAndPlay(driver, copy.url, builds, 'v2');
  } else {
    await arriveAndPlay(driver, copy.url, builds, 'v2');
  }
  // The build's own files, not the pictures: in Firefox, after some first
  // visits caught halfway, the pictures were not kept within 20 s.
  await untilControlled(driver);
  await settle(driver);
  expect(await cachedBuild(driver, copy.url, builds), 'only v2 kept').toBe('v2');

  await copy.stopServing();
  await arriveAndPlay(driver, copy.url, builds, 'v2');
  return { shown, kept, notFound: [...new Set(notFound)] };
}

// A tab opened on v1 stays open through the whole copy, the browser looking
// for a new service worker at each cut: it plays at every one, and still
// once v2 has taken over and v1's cache is gone.
export async function tabLeftOpen(driver, copy, builds, cuts) {
  await arriveAndPlay(driver, copy.url, builds, 'v1');
  await untilOffline(driver);
  for (const cut of cuts) {
    await copy.copyUntil(cut.copied);
    await settle(driver);
    await playRound(driver);
  }
  await copy.complete();
  await settle(driver);
  expect(await cachedBuild(driver, copy.url, builds), 'v2 has taken over').toBe('v2');
  expect(await shownBuild(driver, copy.url, builds), 'the tab still shows').toBe('v1');
  await playRound(driver);
}

// A visit that plays a round of the wanted build, or of one of them: a
// page kept by v1's service worker may already be v2's, as the browser
// also looks for a new service worker by itself a moment after a visit,
// which may be once the copy has ended.
async function arriveAndPlay(driver, url, builds, wanted) {
  expect(await visit(driver, url), 'the page plays').toBe('plays');
  expect([wanted].flat()).toContain(await shownBuild(driver, url, builds));
  await playRound(driver);
}

// Every distinct state of the folder over both orders of the copy: the
// untouched and the finished folder once (both orders pass through them),
// each state in between once per order.
function cutsOfBothOrders({ v1, v2 }, precompressed) {
  const orders = copyOrders(v2);
  const cuts = [];
  for (const [orderName, order] of Object.entries(orders)) {
    const own = cutPoints(v1, v2, order, precompressed).map((cut) => ({ ...cut, orderName, order, of: order.length }));
    const finished = own.at(-1);
    cuts.push(...own.filter((cut) => orderName === 'sorted' || (cut.copied > 0 && cut !== finished)));
  }
  return cuts;
}

function cutName(cut) {
  return `${cut.orderName} copy stopped after ${cut.copied} of ${cut.of} files`;
}

// The tests of every scenario at every cut, for a test function whose
// `driver` fixture speaks to the page (tests/web/fixtures.mjs or
// tests/servers/fixtures.mjs): `serve(dir)` serves a folder, `precompressed`
// says which copies it sends in place of a file (see cutPoints), `tag` ends
// each title. One cut to a test, with four visits and three rounds at the
// most, takes up to 40 s on a loaded 2-core machine: a third of its time.
export function declareCopyTests(test, builds, { serve, precompressed, tag = '' }) {
  test.describe.configure({ timeout: 120_000 });
  const cuts = cutsOfBothOrders(builds, precompressed);
  const atCut = async (cut, scenario) => {
    const copy = await startCopy(builds, cut.order, serve);
    try {
      return await scenario(copy);
    } finally {
      await copy.stop();
    }
  };
  test.beforeEach(({ driver }) => letHalfCopiedPagesLog(driver));

  for (const cut of cuts) {
    test(`a learner who played v1 comes back mid-copy, ${cutName(cut)}${tag}`, async ({ driver }) => {
      await atCut(cut, (copy) => returningLearner(driver, copy, builds, cut));
    });
  }
  for (const cut of cuts) {
    test(`a first visit mid-copy, ${cutName(cut)}${tag}`, async ({ driver }) => {
      noteFirstVisit(cut, await atCut(cut, (copy) => firstVisit(driver, copy, builds, cut)));
    });
  }
  for (const orderName of ['sorted', 'reversed']) {
    test(`a v1 tab left open through the whole ${orderName} copy keeps playing${tag}`, async ({ driver }) => {
      const own = cuts.filter((cut) => cut.orderName === orderName);
      await atCut(own[0], (copy) => tabLeftOpen(driver, copy, builds, own));
    });
  }
}
