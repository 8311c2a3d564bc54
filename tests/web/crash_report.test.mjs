// A WebKitGTK page whose web process dies loses its session ("session
// deleted because of page crash or hang"), and the test that meets it can
// say little more by itself: the failure must be told with what the driver
// and the browser wrote and where the dead process was. The web process is
// ended here as a crash ends it, by a signal that dumps core, in the middle
// of a drill.
import fs from 'node:fs';
import { test, expect } from './fixtures.mjs';
import { openDrill } from './drill_page.mjs';
import { openSession, startWebKitHost } from './webdriver.mjs';

// Where the kernel writes a crashing process's core: a plain file name is
// a file in the process's own folder, which the driver's is.
const corePattern = fs.readFileSync('/proc/sys/kernel/core_pattern', 'utf8').trim();

test('a web process that crashes is told with its stack', async ({ engine, baseURL }) => {
  test.skip(engine !== 'webkitgtk', "the account is of WebKitGTK's own driver and browser");
  test.skip(corePattern.startsWith('|') || corePattern.includes('/'), `cores go elsewhere here (${corePattern})`);
  const host = await startWebKitHost();
  try {
    const driver = await openSession(host, { width: 768, height: 1024 });
    driver.sites = new Set([new URL(baseURL).origin]);
    await openDrill(driver, baseURL);
    await driver.press('Enter');
    const pages = host.processes().filter((p) => /WebKitWebProcess/.test(p.line));
    expect(pages.length).toBeGreaterThan(0);
    for (const { pid } of pages) process.kill(pid, 'SIGABRT');
    await expect
      .poll(() => driver.evaluate(() => document.title).then(() => 'alive', (error) => error.message), { timeout: 20_000 })
      .toMatch(/page crash or hang/);
    const said = host.said();
    expect(said).toContain('WebProcess CRASHED');
    expect(said).toMatch(/WebKitWebProcess dumped core:\n.*SIGABRT/);
    expect(said).toMatch(/^#\d+ /m);
  } finally {
    await host.stop();
  }
});
