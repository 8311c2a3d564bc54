// After one visit the page opens and plays with the network off; what it
// fetched to get there, and what it keeps.
import { test, expect } from './fixtures.mjs';
import { consoleAtLoad } from './webdriver.mjs';
import { serveSite } from './site_server.mjs';
import { openDrill, poll, rightAnswer, shows, typeAnswer, untilOffline } from './drill_page.mjs';

test('a reload with the server gone still plays the drill', async ({ driver }) => {
  const site = await serveSite();
  await openDrill(driver, site.url);
  await untilOffline(driver);
  await site.stop();

  await openDrill(driver, site.url);
  await driver.press('Enter');
  await shows(driver, { heading: '第1問', focus: 'Text1' });
  await typeAnswer(driver, await rightAnswer(driver));
  await driver.press('Enter');
  await shows(driver, { verdict: '○' });
});

// The offline copy is taken from what the page has just loaded: the files
// named after their contents from the browser's cache, the page itself
// checked with the server. WebKitGTK's automated window keeps no disk cache
// that its service worker could read, so there each is asked for once more.
test('a first visit asks for each file once, the offline copy included', async ({ driver }) => {
  const site = await serveSite();
  await openDrill(driver, site.url);
  await untilOffline(driver);
  await poll(() => driver.evaluate(async () => (await caches.keys()).length)).toBe(1);
  const loaded = await driver.evaluate(() =>
    performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname));
  const contentNamed = loaded.filter((path) => /\.[0-9a-f]{12}\.[a-z0-9]+$/.test(path));
  // The two modules, the rules' WebAssembly and the face at least.
  expect(contentNamed.length).toBeGreaterThanOrEqual(4);
  const once = driver.engine === 'webkitgtk' ? 2 : 1;
  for (const path of contentNamed) expect.soft(site.asked(path), path).toBe(once);
  await site.stop();
});

// Everything the page loaded and the icon its head names: an offline start
// asks for all of them. The installed app's own icons are fetched when it
// is installed, which needs the network anyway.
test('everything the page asks for is in the offline cache', async ({ driver }) => {
  await openDrill(driver);
  await untilOffline(driver);
  const missing = () => driver.evaluate(async () => {
    const manifestLink = document.querySelector('link[rel=manifest]');
    const wanted = new Set([
      location.href,
      manifestLink.href,
      ...performance.getEntriesByType('resource').map((e) => e.name),
      document.querySelector('link[rel~=icon]').href,
    ]);
    const out = [];
    for (const url of wanted) {
      if (url.endsWith('/sw.js')) continue;
      if (!(await caches.match(url, { ignoreSearch: true }))) out.push(new URL(url).pathname);
    }
    return out.sort();
  });
  await poll(missing).toEqual([]);
});

// Playwright's engines report every console message to the test's own
// check; under automation WebKitGTK does not, so there the page is loaded
// once in a MiniBrowser of its own that prints its console.
test('loading the page logs no console error or warning', async ({ driver, baseURL }) => {
  if (driver.engine === 'webkitgtk') {
    const lines = await consoleAtLoad(baseURL);
    expect(lines.filter((l) => / (ERROR|WARN|WARNING)\b/.test(l) || /SECURITY/.test(l))).toEqual([]);
  }
  await openDrill(driver);
  await untilOffline(driver);
});
