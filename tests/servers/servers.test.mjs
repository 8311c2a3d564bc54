// The site as a school serves it: on Debian's own nginx and Apache, set up
// with the snippets of docs/server/ as they are written, over HTTPS; and as
// a teacher with no server publishes it, on the free static hosts
// (static_hosts.mjs: Cloudflare's own server, reading the folder's
// _headers, and one that behaves as GitHub Pages). What each file goes out
// as, plain requests as a browser makes them (@http); and the drill in real
// browsers, first visit, cost and offline play (@browser).
import fs from 'node:fs';
import os from 'node:os';
import { createServer } from 'node:https';
import path from 'node:path';
import zlib from 'node:zlib';
import { test, expect, INSTALLED, plainWebKitVisit, request, SITE, VIEWPORT, webKitProfile } from './fixtures.mjs';
import { startServer } from './servers.mjs';
import { authority } from './trust.mjs';
import { HOST_FILES, hostFolder, onHost, STATIC_HOSTS } from './static_hosts.mjs';
import { captions, openDrill, poll, shows, untilOffline } from '../web/drill_page.mjs';
import { codesInSvg } from '../web/printed_sheets.mjs';
import { openDrillAt, printedSheet } from '../web/sheet_rounds.mjs';
import { cacheNames, offlineCopyMissing, playKeyboardRound } from './learner.mjs';
import { startPrivateScreen } from '../web/private_screen.mjs';
import { dateBackADay, siteVersions } from '../web/site_versions.mjs';

const HASHED = /\.[0-9a-f]{12}\.[a-z0-9]+$/;
const IMMUTABLE = 'public, max-age=31536000, immutable';
// Kept under their names from one build to the next: always revalidated.
const REVALIDATED = ['', 'index.html', 'print.html', 'sw.js', 'manifest.webmanifest'];
// The most a first visit may cost, the service worker's offline copy
// included, in bytes of the replies' bodies: 36 KB (of 1,024 bytes, as
// docs/performance.md counts). It is 36,719 bytes in all three engines,
// with the banners drawn by the page in its own face and the teacher's
// form's code fetched only by an address that names a form.
const FIRST_VISIT_CEILING = 36 * 1024;
// On the static hosts, which make gzip on the fly (Cloudflare's own server
// for a browser that names gzip first, as they all do): 40,792 bytes.
const GZIP_FIRST_VISIT_CEILING = 40 * 1024;

// The site's own files ('' is the folder, which is its page) and, of them,
// those with precompressed copies beside them. (The zip's temarik/ also
// carries what the static hosts read, which is no file of the site.)
const names = fs.readdirSync(SITE).filter((n) => !/\.(br|gz)$/.test(n) && !HOST_FILES.includes(n));
const served = ['', ...names];
const compressed = served.filter((n) => fs.existsSync(path.join(SITE, `${n || 'index.html'}.br`)));
const fileOf = (name) => path.join(SITE, name || 'index.html');

const TYPES = [
  [/(^|\.html)$/, /^text\/html\b/],
  [/\.js$/, /^(text|application)\/javascript\b/],
  [/\.css$/, /^text\/css\b/],
  [/\.wasm$/, /^application\/wasm$/],
  [/\.webmanifest$/, /^application\/manifest\+json\b/],
  [/\.woff2$/, /^font\/woff2$/],
  [/\.svg$/, /^image\/svg\+xml\b/],
  [/\.png$/, /^image\/png$/],
  [/\.webp$/, /^image\/webp$/],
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

// Cloudflare Pages answers NAME.html at NAME, and index.html at the folder,
// sending the .html addresses on there (308); the other servers answer
// each file at its name.
const PRETTY = { 'index.html': '', 'print.html': 'print' };
const address = (kind, name) => (kind === 'cloudflare' && name in PRETTY ? PRETTY[name] : name);
const isStaticHost = (kind) => STATIC_HOSTS.includes(kind);
// The lifetime each file goes out with: the snippets' (which _headers
// carries), or GitHub Pages' one for every file.
const lifetime = (kind, name) => (kind === 'github' ? 'max-age=600' : HASHED.test(name) ? IMMUTABLE : 'no-cache');

test.describe('what the server sends @http', () => {
  test('each kind of file goes out with its type, and no language', async ({ server, serverKind }) => {
    expect(names).toEqual(expect.arrayContaining(['index.html', 'print.html', 'sw.js', 'manifest.webmanifest']));
    expect(names.filter((n) => HASHED.test(n)).map((n) => path.extname(n)).sort()).toEqual(
      expect.arrayContaining(['.js', '.wasm', '.woff2', '.png', '.svg']));
    for (const name of served) {
      const reply = await request(server.url + address(serverKind, name), { 'accept-encoding': 'identity' });
      const [, type] = TYPES.find(([pattern]) => pattern.test(name)) ?? [null, /^$/];
      expect.soft(reply.status, name).toBe(200);
      expect.soft(reply.headers['content-type'], name).toMatch(type);
      expect.soft(reply.headers['content-language'], name).toBeUndefined();
    }
  });

  // A printed sheet's QR code names the drill's folder with the sheet in
  // its query, not index.html.
  test('the folder with a printed sheet in its query gets the drill\'s page', async ({ server }) => {
    const page = await request(server.url, { 'accept-encoding': 'identity' });
    const sheet = await request(`${server.url}?sheet=101&problems=12`, { 'accept-encoding': 'identity' });
    expect(sheet.status).toBe(200);
    expect(sheet.headers['content-type']).toMatch(/^text\/html\b/);
    expect(sheet.body.equals(page.body)).toBe(true);
    expect(sheet.body.equals(fs.readFileSync(fileOf('')))).toBe(true);
  });

  test('a precompressed copy goes to a browser that accepts it, as the file it stands for', async ({
    server,
    serverKind,
  }) => {
    test.skip(isStaticHost(serverKind), 'a static host compresses by itself');
    expect(compressed).toEqual(expect.arrayContaining(['', 'index.html', 'sw.js', 'manifest.webmanifest']));
    expect(compressed.filter((n) => HASHED.test(n) && /\.(js|css|wasm)$/.test(n))).toHaveLength(9);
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

  // What the static hosts do in place of the precompressed copies.
  test('a static host compresses a text file for a browser that accepts it, with no brotli on GitHub Pages', async ({
    server,
    serverKind,
  }) => {
    test.skip(!isStaticHost(serverKind), 'nginx and Apache send the precompressed copies');
    const offered = { cloudflare: ['br', 'gzip'], github: ['gzip'] }[serverKind];
    for (const name of compressed) {
      const file = fs.readFileSync(fileOf(name));
      for (const { accept } of ENCODINGS) {
        const what = `${name || '(folder)'}, Accept-Encoding: ${accept}`;
        const reply = await request(server.url + address(serverKind, name), accept ? { 'accept-encoding': accept } : {});
        const encoding = reply.headers['content-encoding'];
        const acceptable = offered.filter((e) => (accept ?? '').split(/\s*,\s*/).includes(e));
        expect.soft(reply.status, what).toBe(200);
        if (acceptable.length) expect.soft(acceptable, what).toContain(encoding);
        else expect.soft(encoding, what).toBeUndefined();
        const body = encoding === 'br' ? zlib.brotliDecompressSync(reply.body)
          : encoding === 'gzip' ? zlib.gunzipSync(reply.body) : reply.body;
        expect.soft(body.equals(file), `${what}: body`).toBe(true);
      }
    }
  });

  // The static hosts' own files, which the zip's temarik/ carries.
  test('Cloudflare Pages sends the headers of the folder\'s _headers; GitHub Pages publishes its files as they are', async ({
    server,
    serverKind,
  }) => {
    test.skip(!isStaticHost(serverKind), 'for the static hosts');
    for (const file of HOST_FILES) expect(fs.existsSync(path.join(server.folder, file)), file).toBe(true);
    if (serverKind === 'github') {
      // Jekyll would leave out a file whose name begins with _ or .
      const reply = await request(`${server.url}.nojekyll`);
      expect(reply.status).toBe(200);
      return;
    }
    const rules = fs.readFileSync(path.join(server.folder, '_headers'), 'utf8')
      .split(/\n(?=\/)/).filter((block) => block.startsWith('/'))
      .map((block) => {
        const [where, ...lines] = block.trim().split('\n');
        return { where, headers: lines.map((line) => line.trim().split(/:\s*/, 2)) };
      });
    expect(rules.map((r) => r.where).sort()).toEqual([...served, 'print'].map((n) => `/${n}`).sort());
    for (const { where, headers } of rules) {
      // The rules for index.html and print.html are Netlify's, which serves
      // them at their names.
      if (where.slice(1) in PRETTY) continue;
      const reply = await request(server.url + where.slice(1));
      expect.soft(reply.status, where).toBe(200);
      for (const [header, value] of headers) expect.soft(reply.headers[header.toLowerCase()], `${where}: ${header}`).toBe(value);
    }
    for (const name of Object.keys(PRETTY)) {
      const reply = await request(server.url + name);
      expect.soft(reply.status, name).toBe(308);
      expect.soft(new URL(reply.headers.location, server.url).href, name).toBe(server.url + PRETTY[name]);
    }
  });

  test('files named after their content are kept a year, the others revalidated', async ({ server, serverKind }) => {
    const cases = served.map((name) => ({ name, wanted: lifetime(serverKind, name) }));
    if (serverKind !== 'github') expect(cases.filter((c) => c.wanted === IMMUTABLE).length).toBeGreaterThanOrEqual(10);
    for (const { name, wanted } of cases) {
      for (const accept of ['gzip, deflate, br', 'identity']) {
        const reply = await request(server.url + address(serverKind, name), { 'accept-encoding': accept });
        expect.soft(reply.headers['cache-control'], `${name || '(folder)'}, ${accept}`).toBe(wanted);
      }
    }
    for (const name of REVALIDATED) {
      const reply = await request(server.url + address(serverKind, name));
      expect.soft(reply.headers['cache-control'], name || '(folder)').toBe(lifetime(serverKind, name));
    }
  });

  test('asking again about an unchanged file is answered 304, with no body', async ({ server, serverKind }) => {
    const asked = [...REVALIDATED, ...names.filter((n) => HASHED.test(n))];
    let conditional = 0;
    for (const name of asked) {
      for (const accept of ['gzip, deflate, br', 'gzip', 'identity']) {
        const what = `${name || '(folder)'}, ${accept}`;
        const first = await request(server.url + address(serverKind, name), { 'accept-encoding': accept });
        expect.soft(first.headers.etag, what).toBeTruthy();
        // Cloudflare Pages sends no Last-Modified: a browser asks by ETag alone.
        if (serverKind !== 'cloudflare') expect.soft(first.headers['last-modified'], what).toBeTruthy();
        const conditions = [
          { 'if-none-match': first.headers.etag },
          { 'if-modified-since': first.headers['last-modified'] },
        ].filter((condition) => Object.values(condition)[0]);
        conditional += conditions.length;
        for (const condition of conditions) {
          const again = await request(server.url + address(serverKind, name), { 'accept-encoding': accept, ...condition });
          const how = `${what}, ${Object.keys(condition)[0]}`;
          expect.soft(again.status, how).toBe(304);
          expect.soft(again.body.length, how).toBe(0);
          expect.soft(again.headers['cache-control'], how).toBe(first.headers['cache-control']);
        }
      }
    }
    const logged = (await server.settled()).filter((r) => r.status === 304);
    expect(logged.length).toBeGreaterThanOrEqual(Math.max(conditional, asked.length * 3));
    expect(logged.every((r) => r.bytes === 0)).toBe(true);
  });

  test('the folder asked for without its slash sends the browser to it', async ({ server, serverKind }) => {
    test.skip(serverKind === 'cloudflare', 'a Cloudflare Pages project is at the root of its address');
    const reply = await request(server.url.replace(/\/$/, ''));
    expect(reply.status).toBe(301);
    expect(new URL(reply.headers.location, server.url).href).toBe(server.url);
  });

  test('nginx without the brotli module sends the gzip copies', async ({ serverKind, startOwnServer }) => {
    test.skip(serverKind !== 'nginx', 'the brotli module is nginx’s');
    test.skip(INSTALLED, 'the package’s snippet is served as it is installed');
    const server = await startOwnServer({ brotli: false });
    for (const name of compressed) {
      const reply = await request(server.url + name, { 'accept-encoding': 'gzip, deflate, br' });
      expect.soft(reply.headers['content-encoding'], name).toBe('gzip');
      expect.soft(varies(reply.headers), `${name}: Vary`).toBe(true);
      expect.soft(reply.body.equals(fs.readFileSync(`${fileOf(name)}.gz`)), `${name}: body`).toBe(true);
    }
  });
});

function report(testInfo, label, requests) {
  const total = requests.reduce((sum, r) => sum + r.bytes, 0);
  const lines = requests.map((r) =>
    `  ${r.status} ${String(r.bytes).padStart(6)} ${(r.encoding ?? '').padEnd(4)} ${r.path}`);
  console.log(`${testInfo.project.name}: ${label}: ${total} bytes in ${requests.length} replies\n${lines.join('\n')}`);
  testInfo.annotations.push({ type: label, description: `${total} bytes in ${requests.length} replies` });
  return total;
}

// A folder of the test's own holding the first build, put there a day ago,
// for the next to be copied over it as a teacher does.
async function siteFolder(build, serverKind) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'temarik-served-'));
  fs.chmodSync(folder, 0o755);
  copyBuild(build, folder, serverKind);
  await dateBackADay(folder);
  return folder;
}

// A build put in a served folder, as a teacher does: on a static host with
// what the zip's temarik/ carries for it.
function copyBuild(build, folder, serverKind) {
  fs.cpSync(build.dir, folder, { recursive: true });
  if (isStaticHost(serverKind)) onHost(build.dir, folder);
}

// The bodies an update sent again though the learner had them: files named
// after their content that both builds share.
function resent(requests) {
  const shared = [...builds.v1.files.keys()].filter((n) => HASHED.test(n) && builds.v2.files.has(n));
  return requests.filter((r) => r.bytes > 0 && shared.some((n) => r.path.endsWith(`/${n}`)));
}

// WebKitGTK's costs, from MiniBrowsers of their own (plainWebKitVisit): the
// first visit; and the update, the visit that keeps the next build and the
// one that shows it.
async function plainWebKitCosts(serverKind) {
  const folder = await siteFolder(builds.v1, serverKind);
  const server = await startServer(serverKind, folder);
  const profile = webKitProfile();
  const screen = await startPrivateScreen();
  const asked = (name) => (requests) => requests.some((r) => r.path.endsWith(name));
  const visit = (done) => plainWebKitVisit(server, profile, screen.display, done);
  try {
    const first = await visit(asked('/manifest.webmanifest'));
    copyBuild(builds.v2, folder, serverKind);
    const keeping = await visit(asked('/manifest.webmanifest'));
    const showing = await visit(asked('/sw.js'));
    return { first, update: [...keeping, ...showing] };
  } finally {
    await Promise.all([server.stop(), screen.stop()]);
    for (const dir of [folder, profile]) fs.rmSync(dir, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
}

const builds = await siteVersions();

test.describe('the drill served @browser', () => {
  // Four visits and three browsers of WebKitGTK's own take over a minute on
  // a busy machine.
  test.describe.configure({ timeout: 240_000 });

  // One learner's story: the first visit, what it cost; the teacher copies
  // the next build over the site; the two visits that take the learner to
  // it, what they cost; then a visit with the server gone.
  test(`a learner's first visit at ${VIEWPORT.width}×${VIEWPORT.height} plays within ${FIRST_VISIT_CEILING / 1024} KB (${GZIP_FIRST_VISIT_CEILING / 1024} KB gzip) with its offline copy, an update brings only what changed, offline it plays on`, async ({
    driver,
    engine,
    serverKind,
  }, testInfo) => {
    const folder = await siteFolder(builds.v1, serverKind);
    const server = await startServer(serverKind, folder);
    try {
      // WebKitGTK's costs are taken in browsers of their own, meanwhile.
      const plainCosts = engine === 'webkitgtk' ? plainWebKitCosts(serverKind) : null;
      await openDrill(driver, server.url);
      await playKeyboardRound(driver);
      await untilOffline(driver);
      await poll(() => offlineCopyMissing(driver), { timeout: 30_000 }).toEqual([]);
      const firstVisit = await server.settled();

      copyBuild(builds.v2, folder, serverKind);
      await openDrill(driver, server.url);
      await poll(() => cacheNames(driver), { timeout: 30_000 }).toEqual([builds.v2.cacheName]);
      await openDrill(driver, server.url);
      expect(await driver.evaluate(() => document.title)).toBe(builds.v2.title);
      await poll(() => offlineCopyMissing(driver), { timeout: 30_000 }).toEqual([]);
      const update = (await server.settled()).slice(firstVisit.length);

      const costs = plainCosts ? await plainCosts : { first: firstVisit, update };
      const firstTotal = report(testInfo, 'first visit', costs.first);
      report(testInfo, 'update, the two visits to the new build', costs.update);
      for (const requests of [costs.first, costs.update])
        expect(requests.every((r) => r.status === 200 || r.status === 304)).toBe(true);
      expect.soft(firstTotal).toBeLessThanOrEqual(isStaticHost(serverKind) ? GZIP_FIRST_VISIT_CEILING : FIRST_VISIT_CEILING);
      expect.soft(resent(costs.update)).toEqual([]);

      await server.stop();
      await expect(request(server.url)).rejects.toThrow();
      await openDrill(driver, server.url);
      expect(await driver.evaluate(() => document.title)).toBe(builds.v2.title);
      await playKeyboardRound(driver);
    } finally {
      await server.stop();
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });

  // The print page where the host has it (Cloudflare Pages sends print.html
  // on to print), after the drill: each problem sheet's code, read from its
  // picture, is the drill's folder on this host with that sheet, and opens
  // the drill there; once visited, the print page and a sheet's address
  // open with the host gone.
  test('the print page after the drill: each sheet\'s code opens the drill on this host at that sheet; with the host gone both open', async ({
    driver,
    serverKind,
  }) => {
    const folder = await siteFolder(builds.v1, serverKind);
    const server = await startServer(serverKind, folder);
    const query = '?problems=3&sheets=2&from=2024&answers=1';
    const pictures = () => driver.evaluate(() =>
      [...document.querySelectorAll('.sheet:not(.key)')].map((sheet) =>
        [...sheet.querySelectorAll('svg.code')].map((code) => code.outerHTML)));
    try {
      await openDrill(driver, server.url);
      await untilOffline(driver);
      driver.printPage = 'print.html';
      const printed = await printedSheet(driver, query, server.url);
      const codes = (await pictures()).map((sheet) => sheet.flatMap(codesInSvg));
      expect(codes).toEqual([2024, 2025].map((n) => [`${server.url}?sheet=${n}&problems=3`]));
      // Kept under its address, or as print.html where the host has it at print.
      const kept = () => driver.evaluate(async () => {
        const found = await Promise.all([location.href.split('?')[0], new URL('print.html', location).href]
          .map((address) => caches.match(address)));
        return [Boolean(navigator.serviceWorker.controller), found.some(Boolean)];
      });
      await poll(kept, { message: 'the print page kept offline', timeout: 20_000 }).toEqual([true, true]);
      const atHost = await driver.evaluate(() => location.href);

      await server.stop();
      await openDrillAt(driver, codes[0][0], '', server.url);
      expect(await driver.evaluate(() => document.title)).toContain('No.2024');
      await driver.press('Enter');
      await shows(driver, { heading: '第1問', focus: 'Text1' });
      expect((await captions(driver)).slice(1)).toEqual(printed.problems[0].captions);

      await driver.goto(atHost);
      await poll(() => driver.evaluate(() => document.documentElement.dataset.ready)).toBe('1');
      expect((await pictures()).map((sheet) => sheet.length)).toEqual([1, 1]);
    } finally {
      await server.stop();
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });

  // As a site builder frames the code a teacher pastes into it: the served
  // drill in a frame sandboxed with an opaque origin, no service worker and
  // no storage there. Cloudflare Pages and GitHub Pages let any origin load
  // the files (Access-Control-Allow-Origin: *); nginx and Apache with the
  // snippets do not, and the drill says so (tests/web/framed.test.mjs).
  // Over HTTPS on the same address as the host, as a site builder's page
  // is: Firefox runs a frame of another site in a process of its own, which
  // Playwright's keys do not reach.
  test('in a sandboxed frame of another site, the drill a static host serves plays, and takes no key from it', async ({
    driver,
    serverKind,
  }) => {
    test.skip(!isStaticHost(serverKind), 'nginx and Apache keep the modules from an opaque origin');
    // WebKitGTK refuses the files there, its policy's 'self' not matching
    // them from an opaque origin (the page's own tests hear it say so).
    test.skip(!driver.page, 'the frame is played through Playwright; WebKit refuses its files there');
    const folder = hostFolder(SITE);
    const server = await startServer(serverKind, folder.dir);
    const certificate = authority();
    const tls = { cert: fs.readFileSync(certificate.serverCertificate), key: fs.readFileSync(certificate.serverKey) };
    const platform = createServer(tls, (request, response) => {
      response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
      response.end(`<!doctype html><meta charset="utf-8"><title>site</title><input id="field" autofocus>
<iframe sandbox="allow-scripts" src="${server.url}" width="576" height="494"></iframe>`);
    });
    await new Promise((resolve) => platform.listen(0, '127.0.0.1', resolve));
    try {
      const site = `https://127.0.0.1:${platform.address().port}/`;
      driver.sites.add(new URL(site).origin).add(server.origin);
      await driver.goto(site);
      const frame = driver.page.frames().find((f) => f !== driver.page.mainFrame());
      await expect(frame.locator('html')).toHaveAttribute('data-ready', '1');
      await driver.type('abc');
      expect(await driver.evaluate(() => [document.activeElement.id, document.getElementById('field').value]))
        .toEqual(['field', 'abc']);
      expect(await frame.evaluate(() => [origin, document.getElementById('trouble').textContent])).toEqual(['null', '']);
      await driver.page.keyboard.press('Tab');
      await expect(frame.locator('#Command1')).toBeFocused();
      await driver.page.keyboard.press('Enter');
      await expect(frame.locator('#Label1')).toHaveText('第1問');
      await expect(frame.locator('#Text1')).toBeFocused();
      await frame.locator('#Text1').pressSequentially('1');
      await expect(frame.locator('#Text1')).toHaveValue('1');
    } finally {
      await new Promise((resolve) => {
        platform.close(resolve);
        platform.closeAllConnections();
      });
      await server.stop();
      folder.remove();
    }
  });
});
