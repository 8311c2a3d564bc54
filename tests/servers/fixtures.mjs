// What the server tests are given: the project's server (nginx or Apache,
// one per worker, serving the built site under /temarik/), plain HTTPS
// requests to it as a browser makes them, and a browser that trusts the
// tests' authority, behind the small driver the page's helpers
// (tests/web/drill_page.mjs) speak to.
import { test as base, expect } from '@playwright/test';
import fs from 'node:fs';
import https from 'node:https';
import path from 'node:path';
import { startServer } from './servers.mjs';
import { authority, firefoxProfile } from './trust.mjs';

export const SITE = path.resolve(process.env.TEMARIK_SITE ?? 'build-web/site');
export const VIEWPORT = { width: 1280, height: 720 };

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
function playwrightDriver(page) {
  const troubles = [];
  page.on('pageerror', (e) => troubles.push(`page error: ${e.message}`));
  page.on('console', (m) => m.type() === 'error' && troubles.push(`console error: ${m.text()}`));
  page.on('request', (r) => troubles.push({ request: r.url() }));
  return {
    page,
    troubles: () => troubles,
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    press: (key) => page.keyboard.press(key),
    type: (text) => page.keyboard.type(text),
  };
}

export const test = base.extend({
  serverKind: ['nginx', { option: true, scope: 'worker' }],

  // The server the tests that need not stop it share.
  server: [
    async ({ serverKind }, use) => {
      const server = await startServer(serverKind, SITE);
      await use(server);
      await server.stop();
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
    async ({ playwright, browserName, launchOptions, channel }, use) => {
      if (browserName === 'firefox') {
        const profile = firefoxProfile();
        const context = await playwright.firefox.launchPersistentContext(profile, {
          ...launchOptions,
          channel,
          viewport: VIEWPORT,
          locale: 'ja-JP',
        });
        await use({ newPage: () => context.newPage() });
        await context.close();
        fs.rmSync(profile, { recursive: true, force: true });
        return;
      }
      const browser = await playwright.chromium.launch({
        ...launchOptions,
        env: { ...process.env, HOME: authority().home },
      });
      await use({
        newPage: async () => (await browser.newContext({ viewport: VIEWPORT, locale: 'ja-JP' })).newPage(),
      });
      await browser.close();
    },
    { scope: 'worker' },
  ],

  // A page, checked at the end for script errors and for requests that
  // left the servers the test opened.
  driver: async ({ engineBrowser }, use) => {
    const page = await engineBrowser.newPage();
    const driver = playwrightDriver(page);
    driver.sites = new Set();
    await use(driver);
    const inSite = (url) => url.startsWith('data:') || driver.sites.has(new URL(url).origin);
    const troubles = driver.troubles().filter((t) => !t.request || !inSite(t.request));
    await page.close();
    if (page.context().browser()) await page.context().close();
    expect(troubles.map((t) => (t.request ? `request to ${t.request}` : t)), 'troubles in the page').toEqual([]);
  },
});

export { expect };
