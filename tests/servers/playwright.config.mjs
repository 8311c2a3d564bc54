// The server tests: the built site on Debian's nginx and Apache, each with
// the snippet of docs/server/, over HTTPS with the tests' own authority. One
// project per server for the plain requests (@http), and one per server and
// browser, launched as the page's browser tests launch it (the root
// configuration), for the drill itself (@browser).
import { defineConfig } from '@playwright/test';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import pages, { trace } from '../../playwright.config.mjs';
import { authority } from './trust.mjs';
import { STATIC_HOSTS } from './static_hosts.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));

// Made once by the main process, before any worker or browser starts.
process.env.TEMARIK_SERVERS_AUTHORITY ??= path.join(root, 'build-web/servers/authority');
authority();

const browsers = pages.projects;

// The same suite also plays what teachers are given (script/test-teachers),
// each run under a name of its own.
const run = process.env.TEMARIK_SERVERS_RUN ?? 'server-tests';
if (!/^[a-z][a-z-]*$/.test(run)) throw new Error(`TEMARIK_SERVERS_RUN: not a name: ${run}`);
// The package is for a school's own server; the zip's temarik/ and the
// built site also go to the free static hosts.
const SERVERS = ['nginx', 'apache', ...(run.startsWith('package') ? [] : STATIC_HOSTS)];
// The package's tests install it: only in a system of their own (the run
// named package).
const ignored = run === 'package' ? [] : ['package.test.mjs'];

export default defineConfig({
  testDir: '.',
  testMatch: '*.test.mjs',
  outputDir: path.join(root, 'build-web/servers', run === 'server-tests' ? 'test-results' : run),
  timeout: 90_000,
  expect: { timeout: 15_000 },
  fullyParallel: true,
  workers: 2,
  forbidOnly: true,
  reporter: [['list'], ['json', { outputFile: path.join(root, `build-web/reports/${run}.json`) }]],
  // The longest tests first, so that both workers end together: WebKitGTK's
  // and Firefox's few first visits, then Chromium's many copy scenarios,
  // then the plain requests.
  projects: [
    ...[...browsers].reverse().flatMap((browser) =>
      SERVERS.map((server) => ({
        name: `${server}-${browser.name}`,
        grep: /@browser/,
        // The copy over a served site (updates.test.mjs) is met by every
        // engine in the page's own tests; here, on the real servers, by
        // Chromium alone. Left out, rather than skipped test by test, the
        // other engines start no worker for it.
        // Cloudflare Pages and GitHub Pages publish a new build whole (an
        // upload, a push), never file by file.
        testIgnore: [...ignored,
          ...(browser.name !== 'chromium' || STATIC_HOSTS.includes(server) ? ['updates.test.mjs'] : [])],
        // WebKitGTK is driven by the tests' own adapter; a test that asks
        // which engine it meets is told WebKit.
        use: { ...(browser.use.engine === 'webkitgtk' && { browserName: 'webkit' }), ...browser.use, serverKind: server },
      }))),
    ...SERVERS.map((server) => ({ name: server, grep: /@http/, testIgnore: ignored, use: { serverKind: server } })),
  ],
  use: {
    locale: 'ja-JP',
    trace,
  },
});
