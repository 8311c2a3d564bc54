// The package temarik-web on a school's Debian server, in a system of the
// tests' own (own_system.sh): installed with apt-get as a teacher installs
// it, served by Apache with the configuration it switched on or by nginx
// with its snippet included, and played; then upgraded under a learner who
// played the old build and keeps it offline; then removed and purged, after
// which both servers' configurations are still valid. Each test leaves the
// system as it found it, without the package, so they run one at a time
// (script/test-teachers runs them with one worker).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test, expect, INSTALLED_SITE } from './fixtures.mjs';
import { startServer } from './servers.mjs';
import { cacheNames, offlineCopyMissing, playKeyboardRound } from './learner.mjs';
import { openDrill, poll, untilOffline } from '../web/drill_page.mjs';
import { siteVersions } from '../web/site_versions.mjs';

const PACK = new URL('../../packaging/web/pack_web.py', import.meta.url).pathname;
const APACHE_CONF = '/etc/apache2/conf-available/temarik-web.conf';
const APACHE_ON = '/etc/apache2/conf-enabled/temarik-web.conf';
const NGINX_SNIPPET = '/etc/nginx/snippets/temarik-web.conf';

// The package script/package made, of the built site.
const SHIPPED = process.env.TEMARIK_WEB_DEB;

function run(command, args, env = {}) {
  return execFileSync(command, args, {
    env: { ...process.env, DEBIAN_FRONTEND: 'noninteractive', ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
  }).toString();
}

const apt = (...args) => run('apt-get', ['-y', '-q', ...args]);
const installedVersion = () =>
  run('dpkg-query', ['-W', '-f=${db:Status-Abbrev}${Version}', 'temarik-web']).trim();

// Both servers' own configuration as Debian has it, checked as an admin checks it.
function configurationsValid() {
  run('apache2ctl', ['configtest']);
  run('nginx', ['-t', '-q']);
}

const builds = await siteVersions();

test.describe('the package temarik-web @browser @package', () => {
  test.describe.configure({ timeout: 240_000 });

  test.beforeAll(() => {
    if (!SHIPPED) throw new Error('TEMARIK_WEB_DEB names no package');
    if (fs.existsSync('/var/lib/dpkg/info/temarik-web.list'))
      throw new Error('temarik-web is already installed: these tests run in a system of their own');
    if (fs.readFileSync('/proc/self/mountinfo', 'utf8').split('\n').every((l) => !/ \/etc .* overlay /.test(l)))
      throw new Error('not in a system of its own (tests/servers/own_system.sh)');
  });

  test('installed, played, upgraded under a learner who plays it offline, removed and purged', async ({
    driver,
    serverKind,
  }) => {
    // The next version: the second build of the site, packed as script/package packs it.
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'temarik-next-'));
    const version = run('dpkg-deb', ['-f', SHIPPED, 'Version']).trim();
    const next = path.join(scratch, `temarik-web_${version}+1_all.deb`);
    // Built later than the one shipped, as a next version is: its files'
    // times (SOURCE_DATE_EPOCH, by default its last commit's) are later
    // too. Packed at the same time, a file of the same name and size in
    // both (sw.js, whose table is as long in every build) would have the
    // same ETag, and a browser asking whether it changed would be told no.
    run('/usr/bin/python3', [PACK, 'deb', builds.v2.dir, `${version}+1`, next],
      { SOURCE_DATE_EPOCH: String(Math.floor(Date.now() / 1000)) });
    let server;
    try {
      apt('install', path.resolve(SHIPPED));
      expect(installedVersion()).toBe(`ii ${version}`);
      expect(fs.readlinkSync(APACHE_ON)).toBe('../conf-available/temarik-web.conf');
      configurationsValid();

      server = await startServer(serverKind, INSTALLED_SITE, { installed: true });
      await openDrill(driver, server.url);
      expect(await driver.evaluate(() => document.title)).toBe(builds.v1.title);
      await playKeyboardRound(driver);
      await untilOffline(driver);
      await poll(() => offlineCopyMissing(driver), { timeout: 30_000 }).toEqual([]);

      // dpkg replaces the files one by one while the server serves them.
      apt('install', next);
      expect(installedVersion()).toBe(`ii ${version}+1`);
      expect(fs.readdirSync(INSTALLED_SITE).sort()).toEqual([...builds.v2.files.keys()].sort());
      await openDrill(driver, server.url);
      await poll(() => cacheNames(driver), { timeout: 30_000 }).toEqual([builds.v2.cacheName]);
      await openDrill(driver, server.url);
      expect(await driver.evaluate(() => document.title)).toBe(builds.v2.title);
      await playKeyboardRound(driver);
      await server.stop();

      apt('remove', 'temarik-web');
      expect(fs.existsSync(APACHE_ON)).toBe(false);
      expect(fs.existsSync(INSTALLED_SITE)).toBe(false);
      expect(fs.existsSync(APACHE_CONF)).toBe(true);
      configurationsValid();
      apt('purge', 'temarik-web');
      expect([APACHE_CONF, NGINX_SNIPPET].filter((f) => fs.existsSync(f))).toEqual([]);
      configurationsValid();
    } finally {
      await server?.stop();
      // A failed step leaves no package behind for the next test.
      try {
        apt('purge', 'temarik-web');
      } catch {
        // Not installed.
      }
      fs.rmSync(scratch, { recursive: true, force: true });
    }
  });
});
