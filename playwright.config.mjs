// The browser tests: one set of tests against the built site, served on
// loopback by a plain static server as any static host would serve it, in
// each engine a learner's device runs: Debian's Chromium and Firefox ESR
// through Playwright, and WebKitGTK (the engine of every iPad browser)
// through its WebDriver. TEMARIK_WEB_ENGINES picks some of them
// ("chromium,firefox").
import { defineConfig } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import path from 'node:path';

const site = path.resolve(process.env.TEMARIK_SITE ?? 'build-web/site');

// The worker processes load this file again; they inherit the port the main
// process chose through the environment, so all of them reach one server.
if (!process.env.TEMARIK_WEB_PORT) {
  process.env.TEMARIK_WEB_PORT = execFileSync('python3', [
    '-c',
    'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])',
  ])
    .toString()
    .trim();
}
const port = Number(process.env.TEMARIK_WEB_PORT);

// A trace records the page's DOM at every step of every test, which costs
// the tests about a tenth of their time; it is kept for a failing test only,
// and made only when asked for (TEMARIK_TRACE=1), to look into a failure.
export const trace = process.env.TEMARIK_TRACE === '1' ? 'retain-on-failure' : 'off';

// Debian's headless shell of Chromium: the same Blink, V8 and service
// workers as the browser, without a browser's window around each page.
// Headless Chromium itself builds that window for every test (its toolbar,
// and a preloaded address-bar pop-up in a renderer of its own), which took
// two thirds of its processor time and slowed every test of the suite. The
// page in Chromium's own window is played in its input-method and Orca
// rounds.
const chromium = {
  executablePath: process.env.TEMARIK_CHROMIUM ?? '/usr/bin/chromium-headless-shell',
  // The tests run as root in CI, where Chromium refuses its sandbox.
  args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
};

// Firefox as a test wants it: no first-run pages, no telemetry, no
// translations, no captive-portal or connectivity checks, and any request
// that would leave the machine sent to a dead loopback proxy.
const firefox = {
  executablePath: process.env.TEMARIK_FIREFOX ?? '/usr/bin/firefox-esr',
  firefoxUserPrefs: {
    'browser.aboutwelcome.enabled': false,
    'browser.startup.homepage_override.mstone': 'ignore',
    'datareporting.policy.dataSubmissionEnabled': false,
    'toolkit.telemetry.enabled': false,
    'browser.translations.enable': false,
    'network.captive-portal-service.enabled': false,
    'network.connectivity-service.enabled': false,
    'network.proxy.type': 1,
    'network.proxy.http': '127.0.0.1',
    'network.proxy.http_port': 9,
    'network.proxy.ssl': '127.0.0.1',
    'network.proxy.ssl_port': 9,
    'network.proxy.no_proxies_on': '127.0.0.1',
    'network.proxy.allow_hijacking_localhost': false,
    // Firefox starts a spare page process ahead of the next tab; with a new
    // window for every test, the spares cost the Firefox tests about a tenth
    // of their processor time, and a page meets the same engine without.
    'dom.ipc.processPrelaunch.enabled': false,
    // Firefox holds a page's call to its service worker registration's
    // update() back by a second before it looks for a new worker. The page
    // never calls it; the copy tests do, to settle each visit, about three
    // times a test, which made them three times as slow as in Chromium.
    'dom.serviceWorkers.update_delay': 0,
  },
};

const projects = [
  { name: 'chromium', use: { browserName: 'chromium', launchOptions: chromium } },
  {
    name: 'firefox',
    use: {
      browserName: 'firefox',
      channel: 'moz-firefox',
      launchOptions: firefox,
      // Playwright films Firefox for a trace by taking a screenshot every
      // 40 ms, which slows every step of the test several times over; the
      // trace keeps the page's DOM at each step.
      trace: { mode: trace, screenshots: false },
    },
  },
  // Driven through WebKitWebDriver by the tests' own adapter: the engine
  // option tells the fixtures, and Playwright starts no browser for it.
  { name: 'webkitgtk', use: { engine: 'webkitgtk' } },
];
const wanted = process.env.TEMARIK_WEB_ENGINES?.split(',');

export default defineConfig({
  testDir: 'tests/web',
  testMatch: '*.test.mjs',
  outputDir: 'build-web/test-results',
  timeout: 60_000,
  fullyParallel: true,
  workers: 2,
  forbidOnly: true,
  // The JSON report gives each test's time against its timeout
  // (script/slowest-tests).
  reporter: [['list'], ['json', { outputFile: 'build-web/reports/browser-tests.json' }]],
  projects: wanted ? projects.filter((p) => wanted.includes(p.name)) : projects,
  use: {
    baseURL: `http://127.0.0.1:${port}/`,
    viewport: { width: 288, height: 247 },
    deviceScaleFactor: 1,
    locale: 'ja-JP',
    trace,
  },
  webServer: {
    command: `python3 -m http.server --bind 127.0.0.1 --directory "${site}" ${port}`,
    url: `http://127.0.0.1:${port}/index.html`,
    reuseExistingServer: false,
    stdout: 'ignore',
    stderr: 'ignore',
    timeout: 20_000,
  },
});
