// The browser tests: Debian's Chromium against the built site, served on
// loopback by a plain static server, as any static host would serve it.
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

const chromium = {
  executablePath: process.env.TEMARIK_CHROMIUM ?? '/usr/bin/chromium',
  // The tests run as root in CI, where Chromium refuses its sandbox.
  args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
};

export default defineConfig({
  testDir: 'tests/web',
  testMatch: '*.test.mjs',
  outputDir: 'build-web/test-results',
  timeout: 60_000,
  fullyParallel: true,
  workers: 2,
  forbidOnly: true,
  reporter: [['list']],
  use: {
    baseURL: `http://127.0.0.1:${port}/`,
    launchOptions: chromium,
    viewport: { width: 288, height: 247 },
    deviceScaleFactor: 1,
    locale: 'ja-JP',
    trace: 'retain-on-failure',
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
