// The site as a school serves it: on Debian's own nginx and Apache, set up
// with the snippets of docs/server/ as they are written, over HTTPS. What
// each file goes out as, plain requests as a browser makes them (@http);
// and the drill in real browsers, first visit, cost and offline play
// (@browser).
import fs from 'node:fs';
import path from 'node:path';
import { test, expect, plainWebKitVisit, request, SITE, VIEWPORT } from './fixtures.mjs';
import { openDrill, rightAnswer, shows, typeAnswer, untilOffline } from '../web/drill_page.mjs';

const HASHED = /\.[0-9a-f]{12}\.[a-z0-9]+$/;
const IMMUTABLE = 'public, max-age=31536000, immutable';
// Kept under their names from one build to the next: always revalidated.
const REVALIDATED = ['', 'index.html', 'sw.js', 'manifest.webmanifest'];
// The most a first visit may cost, the service worker's offline copy
// included, in bytes of the replies' bodies.
const FIRST_VISIT_CEILING = 50_000;

// The site's own files ('' is the folder, which is its page) and, of them,
// those with precompressed copies beside them.
const names = fs.readdirSync(SITE).filter((n) => !/\.(br|gz)$/.test(n));
const served = ['', ...names];
const compressed = served.filter((n) => fs.existsSync(path.join(SITE, `${n || 'index.html'}.br`)));
const fileOf = (name) => path.join(SITE, name || 'index.html');

const TYPES = [
  [/(^|\.html)$/, /^text\/html\b/],
  [/\.js$/, /^(text|application)\/javascript\b/],
  [/\.wasm$/, /^application\/wasm$/],
  [/\.webmanifest$/, /^application\/manifest\+json\b/],
  [/\.woff2$/, /^font\/woff2$/],
  [/\.svg$/, /^image\/svg\+xml\b/],
  [/\.png$/, /^image\/png$/],
  [/\.gif$/, /^image\/gif$/],
  [/\.txt$/, /^text\/plain\b/],
];

// Accept-Encoding as browsers send it, and what each should get.
const ENCODINGS = [
  { accept: 'gzip, deflate, br, zstd', encoding: 'br', suffix: '.br' },
  { accept: 'gzip, deflate, br', encoding: 'br', suffix: '.br' },
  { accept: 'gzip, deflate', encoding: 'gzip', suffix: '.gz' },
  { accept: 'identity', encoding: undefined, suffix: '' },
  { accept: undefined, encoding: undefined, suffix: '' },
];

const varies = (headers) => /\baccept-encoding\b/i.test(headers.vary ?? '');

test.describe('what the server sends @http', () => {
  test('each kind of file goes out with its type, and no language', async ({ server }) => {
    expect(names).toEqual(expect.arrayContaining(['index.html', 'sw.js', 'manifest.webmanifest']));
    expect(names.filter((n) => HASHED.test(n)).map((n) => path.extname(n)).sort()).toEqual(
      expect.arrayContaining(['.js', '.wasm', '.woff2', '.png', '.gif', '.svg']));
    for (const name of served) {
      const reply = await request(server.url + name, { 'accept-encoding': 'identity' });
      const [, type] = TYPES.find(([pattern]) => pattern.test(name)) ?? [null, /^$/];
      expect.soft(reply.status, name).toBe(200);
      expect.soft(reply.headers['content-type'], name).toMatch(type);
      expect.soft(reply.headers['content-language'], name).toBeUndefined();
    }
  });

  test('a precompressed copy goes to a browser that accepts it, as the file it stands for', async ({
    server,
  }) => {
    expect(compressed).toEqual(expect.arrayContaining(['', 'index.html', 'sw.js', 'manifest.webmanifest']));
    expect(compressed.filter((n) => HASHED.test(n) && /\.(js|wasm)$/.test(n))).toHaveLength(3);
    for (const name of compressed) {
      const plain = await request(server.url + name, { 'accept-encoding': 'identity' });
      for (const { accept, encoding, suffix } of ENCODINGS) {
        const what = `${name || '(folder)'}, Accept-Encoding: ${accept}`;
        const reply = await request(server.url + name, accept ? { 'accept-encoding': accept } : {});
        expect.soft(reply.status, what).toBe(200);
        expect.soft(reply.headers['content-encoding'], what).toBe(encoding);
        expect.soft(reply.headers['content-type'], what).toBe(plain.headers['content-type']);
        expect.soft(reply.headers['content-language'], what).toBeUndefined();
        expect.soft(varies(reply.headers), `${what}: Vary`).toBe(true);
        // The very copy beside the file, not one compressed on the way.
        expect.soft(reply.body.equals(fs.readFileSync(fileOf(name) + suffix)), `${what}: body`).toBe(true);
      }
    }
  });

  test('files named after their content are kept a year, the others revalidated', async ({ server }) => {
    const cases = served.map((name) => ({ name, wanted: HASHED.test(name) ? IMMUTABLE : 'no-cache' }));
    expect(cases.filter((c) => c.wanted === IMMUTABLE).length).toBeGreaterThanOrEqual(10);
    for (const { name, wanted } of cases) {
      for (const accept of ['gzip, deflate, br', 'identity']) {
        const reply = await request(server.url + name, { 'accept-encoding': accept });
        expect.soft(reply.headers['cache-control'], `${name || '(folder)'}, ${accept}`).toBe(wanted);
      }
    }
    for (const name of REVALIDATED) {
      const reply = await request(server.url + name);
      expect.soft(reply.headers['cache-control'], name || '(folder)').toBe('no-cache');
    }
  });

  test('asking again about an unchanged file is answered 304, with no body', async ({ server }) => {
    const asked = [...REVALIDATED, ...names.filter((n) => HASHED.test(n))];
    for (const name of asked) {
      for (const accept of ['gzip, deflate, br', 'gzip', 'identity']) {
        const what = `${name || '(folder)'}, ${accept}`;
        const first = await request(server.url + name, { 'accept-encoding': accept });
        expect.soft(first.headers.etag, what).toBeTruthy();
        const conditions = [
          { 'if-none-match': first.headers.etag },
          { 'if-modified-since': first.headers['last-modified'] },
        ];
        for (const condition of conditions) {
          const again = await request(server.url + name, { 'accept-encoding': accept, ...condition });
          const how = `${what}, ${Object.keys(condition)[0]}`;
          expect.soft(again.status, how).toBe(304);
          expect.soft(again.body.length, how).toBe(0);
          expect.soft(again.headers['cache-control'], how).toBe(first.headers['cache-control']);
        }
      }
    }
    const logged = (await server.settled()).filter((r) => r.status === 304);
    expect(logged.length).toBeGreaterThanOrEqual(asked.length * 6);
    expect(logged.every((r) => r.bytes === 0)).toBe(true);
  });

  test('the folder asked for without its slash sends the browser to it', async ({ server }) => {
    const reply = await request(server.url.replace(/\/$/, ''));
    expect(reply.status).toBe(301);
    expect(new URL(reply.headers.location, server.url).href).toBe(server.url);
  });

  test('nginx without the brotli module sends the gzip copies', async ({ serverKind, startOwnServer }) => {
    test.skip(serverKind !== 'nginx', 'the brotli module is nginx’s');
    const server = await startOwnServer({ brotli: false });
    for (const name of compressed) {
      const reply = await request(server.url + name, { 'accept-encoding': 'gzip, deflate, br' });
      expect.soft(reply.headers['content-encoding'], name).toBe('gzip');
      expect.soft(varies(reply.headers), `${name}: Vary`).toBe(true);
      expect.soft(reply.body.equals(fs.readFileSync(`${fileOf(name)}.gz`)), `${name}: body`).toBe(true);
    }
  });
});

// The URLs the offline copy must hold once the page has had it made: the
// page and its manifest, the code and the face it loaded, the banners and
// the icon this device shows. (A browser may fetch more for itself, such as
// Firefox an app icon of the manifest.)
async function offlineCopyMissing(driver) {
  return driver.evaluate(async () => {
    const name = (await caches.keys()).find((n) => n.startsWith('temarik-'));
    if (!name) return ['(no cache)'];
    const cache = await caches.open(name);
    const loaded = performance.getEntriesByType('resource').map((e) => e.name);
    const wanted = new Set([
      location.href,
      document.querySelector('link[rel=manifest]').href,
      document.querySelector('link[rel~=icon]').href,
      document.getElementById('Image1').currentSrc,
      document.getElementById('Image2').currentSrc,
      ...loaded.filter((url) => /\.(js|wasm|woff2)$/.test(url)),
    ]);
    const missing = [];
    for (const url of wanted) {
      if (!url.endsWith('/sw.js') && !(await cache.match(url))) missing.push(new URL(url).pathname);
    }
    return missing;
  });
}

async function playKeyboardRound(driver) {
  await shows(driver, { focus: 'Command1' });
  await driver.press('Enter');
  await shows(driver, { heading: '第1問', focus: 'Text1' });
  await typeAnswer(driver, await rightAnswer(driver));
  await shows(driver, { focus: 'Command2' });
  await driver.press('Enter');
  await shows(driver, { verdict: '○' });
}

function report(testInfo, label, requests) {
  const total = requests.reduce((sum, r) => sum + r.bytes, 0);
  const lines = requests.map((r) =>
    `  ${r.status} ${String(r.bytes).padStart(6)} ${(r.encoding ?? '').padEnd(4)} ${r.path}`);
  console.log(`${testInfo.project.name}: ${label}: ${total} bytes in ${requests.length} replies\n${lines.join('\n')}`);
  testInfo.annotations.push({ type: label, description: `${total} bytes in ${requests.length} replies` });
  return total;
}

test.describe('the drill served @browser', () => {
  // One learner's story: the first visit, what it cost, and the next visit
  // with the server gone.
  test(`a first visit at ${VIEWPORT.width}×${VIEWPORT.height} plays a keyboard round and costs at most ${FIRST_VISIT_CEILING / 1000} KB with its offline copy; with the server stopped the page opens again and plays`, async ({
    driver,
    engine,
    startOwnServer,
  }, testInfo) => {
    const server = await startOwnServer();
    // WebKitGTK's cost is taken in a browser of its own, meanwhile.
    const plainVisit = engine === 'webkitgtk' ? plainWebKitVisit(await startOwnServer()) : null;
    await openDrill(driver, server.url);
    await playKeyboardRound(driver);
    await untilOffline(driver);
    await expect.poll(() => offlineCopyMissing(driver), { timeout: 30_000 }).toEqual([]);
    const requests = plainVisit ? await plainVisit : await server.settled();
    const total = report(testInfo, 'first visit', requests);
    expect(requests.every((r) => r.status === 200 || r.status === 304)).toBe(true);
    expect.soft(total).toBeLessThanOrEqual(FIRST_VISIT_CEILING);

    await server.stop();
    await expect(request(server.url)).rejects.toThrow();
    await openDrill(driver, server.url);
    await playKeyboardRound(driver);
  });
});
