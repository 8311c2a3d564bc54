// What the server tests are given: the project's server (nginx or Apache,
// one per worker, serving the built site under /temarik/), plain HTTPS
// requests to it as a browser makes them, and a browser that trusts the
// tests' authority (Chromium, Firefox ESR, or WebKitGTK through its
// WebDriver), behind the small driver the page's helpers
// (tests/web/drill_page.mjs) speak to.
import { test as base, expect } from '@playwright/test';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import https from 'node:https';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { startServer } from './servers.mjs';
import { hostFolder, STATIC_HOSTS } from './static_hosts.mjs';
import { authority, firefoxProfile, systemBundleWithAuthority } from './trust.mjs';
import { openSession } from '../web/webdriver.mjs';
import { withPrivateScreen } from '../web/private_screen.mjs';

// TEMARIK_INSTALLED=1: the site as the package temarik-web installed it,
// served with the configuration it put in /etc (in a system of the tests'
// own, see tests/servers/own_system.sh).
export const INSTALLED = process.env.TEMARIK_INSTALLED === '1';
export const INSTALLED_SITE = '/usr/share/temarik-web';
export const SITE = INSTALLED ? INSTALLED_SITE : path.resolve(process.env.TEMARIK_SITE ?? 'build-web/site');
export const VIEWPORT = { width: 1280, height: 720 };
const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// Connections kept open from one request to the next, as a browser keeps them.
let agent;

// One request, its body as the server sent it (not decompressed).
export function request(url, headers = {}) {
  agent ??= new https.Agent({ keepAlive: true, maxSockets: 1, ca: fs.readFileSync(authority().certificate) });
  return new Promise((resolve, reject) => {
    const sent = https.get(url, { agent, headers }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () =>
        resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    sent.on('error', reject);
    sent.setTimeout(10_000, () => sent.destroy(new Error(`no answer from ${url}`)));
  });
}

// The few steps of a learner, over Playwright's page.
// ownContext: the page's context is its own (Chromium), not the worker's
// persistent one (Firefox), which a persistent context's browser() does not
// tell apart.
function playwrightDriver(page, { ownContext = false } = {}) {
  const troubles = [];
  page.on('pageerror', (e) => troubles.push(`page error: ${e.message}`));
  page.on('console', (m) => m.type() === 'error' && troubles.push(`console error: ${m.text()}`));
  page.on('request', (r) => troubles.push({ request: r.url() }));
  return {
    // For the steps only Playwright can play (into a frame).
    page,
    troubles: async () => troubles,
    goto: (url) => page.goto(url),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    press: (key) => page.keyboard.press(key),
    type: (text) => page.keyboard.type(text),
    close: async () => {
      await page.close();
      if (ownContext) await page.context().close();
    },
  };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

// WebKitGTK trusts what GnuTLS reads from the machine's bundle of
// authorities, /etc/ssl/certs/ca-certificates.crt. Its programs run in a
// mount namespace of their own where that file is the machine's bundle plus
// the tests' authority; the machine is left as it is. As a normal user the
// namespace needs a user namespace too.
function spawnTrustingWebKit(command, args, options = {}) {
  const namespace = process.getuid() === 0 ? ['--mount'] : ['--user', '--map-root-user', '--mount'];
  const mount = 'mount --bind "$1" /etc/ssl/certs/ca-certificates.crt && shift && exec "$@"';
  return spawn('unshare', [...namespace, '--propagation', 'private', 'sh', '-c', mount, 'sh',
    systemBundleWithAuthority(), command, ...args], { stdio: 'ignore', ...options });
}

async function startTrustingWebDriver() {
  const port = await freePort();
  const child = spawnTrustingWebKit('WebKitWebDriver', [`--port=${port}`]);
  const url = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 200 && child.exitCode === null; ++i) {
    try {
      if ((await fetch(`${url}/status`)).ok) return { url, stop: () => child.kill() };
    } catch {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  child.kill();
  throw new Error('WebKitWebDriver did not start in its namespace');
}

// Under automation MiniBrowser keeps no cache on disk, and its service
// worker cannot take what the page has just loaded from it, as a learner's
// browser does: so what a visit costs in WebKitGTK is taken from a
// MiniBrowser of its own, with a profile on disk, started for each visit
// and left alone until the server has had no request for a few seconds
// once `done(requests)` holds, on the X display given (a screen of its own,
// beside the test's driven window). The replies of that visit.
export async function plainWebKitVisit(server, profile, display, done) {
  const env = { ...process.env, DISPLAY: display, HOME: profile, XDG_CACHE_HOME: `${profile}/cache`,
    XDG_DATA_HOME: `${profile}/data`, XDG_CONFIG_HOME: `${profile}/config` };
  const before = (await server.settled()).length;
  const visit = () => server.requests().slice(before);
  // A process group of its own: its helper processes end with it.
  const browser = spawnTrustingWebKit(MINIBROWSER, [server.url], { env, detached: true });
  try {
    let seen = -1;
    let since = Date.now();
    for (const started = Date.now(); Date.now() - started < 60_000;) {
      const count = visit().length;
      if (count !== seen) [seen, since] = [count, Date.now()];
      else if (count && done(visit()) && Date.now() - since > 4000) return visit();
      await new Promise((resolve) => setTimeout(resolve, 250));
    }
    throw new Error(`the visit did not settle: ${JSON.stringify(visit())}`);
  } finally {
    const gone = new Promise((resolve) =>
      (browser.exitCode ?? browser.signalCode) === null ? browser.once('exit', resolve) : resolve());
    try {
      process.kill(-browser.pid, 'SIGKILL');
    } catch {
      // Already gone.
    }
    await gone;
  }
}

export function webKitProfile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'temarik-webkit-'));
}

export const test = base.extend({
  serverKind: ['nginx', { option: true, scope: 'worker' }],
  // Which driver: Playwright's, or WebKitGTK's own (as the root configuration).
  engine: ['playwright', { option: true, scope: 'worker' }],

  // The server the tests that need not stop it share.
  // folder: what it serves.
  server: [
    async ({ serverKind }, use) => {
      const folder = STATIC_HOSTS.includes(serverKind) ? hostFolder(SITE) : { dir: SITE, remove: () => {} };
      const server = await startServer(serverKind, folder.dir, { installed: INSTALLED });
      await use({ ...server, folder: folder.dir });
      await server.stop();
      folder.remove();
    },
    { scope: 'worker' },
  ],

  // Servers of the test's own, each a new origin: a first visit there has
  // nothing cached. Stopped when the test ends, if it has not stopped them.
  startOwnServer: async ({ serverKind }, use) => {
    const started = [];
    await use(async (options) => {
      const server = await startServer(serverKind, SITE, options);
      started.push(server);
      return server;
    });
    await Promise.all(started.map((s) => s.stop()));
  },

  // Chromium reads the trusted authority from its home's NSS database;
  // Firefox from its profile, so it runs in a profile of its own, one
  // context for the worker (each test's server is a new origin anyway).
  engineBrowser: [
    async ({ engine, playwright, browserName, launchOptions, channel }, use) => {
      if (engine === 'webkitgtk') {
        await withPrivateScreen(async () => {
          const server = await startTrustingWebDriver();
          await use({ newDriver: () => openSession(server, VIEWPORT) });
          server.stop();
        });
        return;
      }
      if (browserName === 'firefox') {
        const profile = firefoxProfile();
        const context = await playwright.firefox.launchPersistentContext(profile, {
          ...launchOptions,
          channel,
          viewport: VIEWPORT,
          locale: 'ja-JP',
        });
        await use({ newDriver: async () => playwrightDriver(await context.newPage()) });
        await context.close();
        fs.rmSync(profile, { recursive: true, force: true });
        return;
      }
      const browser = await playwright.chromium.launch({
        ...launchOptions,
        env: { ...process.env, HOME: authority().home },
      });
      await use({
        newDriver: async () =>
          playwrightDriver(await (await browser.newContext({ viewport: VIEWPORT, locale: 'ja-JP' })).newPage(),
            { ownContext: true }),
      });
      await browser.close();
    },
    { scope: 'worker' },
  ],

  // A page, checked at the end for script errors and for requests that
  // left the servers the test opened.
  driver: async ({ engineBrowser }, use) => {
    const driver = await engineBrowser.newDriver();
    driver.sites = new Set();
    await use(driver);
    const inSite = (url) => url.startsWith('data:') || driver.sites.has(new URL(url).origin);
    const troubles = (await driver.troubles()).filter((t) => !t.request || !inSite(t.request));
    await driver.close();
    expect(troubles.map((t) => (t.request ? `request to ${t.request}` : t)), 'troubles in the page').toEqual([]);
  },
});

export { expect };
