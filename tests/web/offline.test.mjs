// After one visit the page opens and plays with the network off; what it
// fetched to get there, and what it keeps.
import { test, expect } from './fixtures.mjs';
import { consoleAtLoad } from './webdriver.mjs';
import { serveSite } from './site_server.mjs';
import { openDrill, rightAnswer, shows, typeAnswer, untilOffline } from './drill_page.mjs';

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

test('a first visit fetches the WebAssembly once for the page and once for the cache', async ({
  driver,
}) => {
  const site = await serveSite();
  await openDrill(driver, site.url);
  await untilOffline(driver);
  expect(site.asked('/temarik.wasm')).toBeGreaterThanOrEqual(1);
  expect(site.asked('/temarik.wasm')).toBeLessThanOrEqual(2);
  for (const name of ['/drill.js', '/temarik.js', '/drill.css', '/temarik-gothic.woff2'])
    expect.soft(site.asked(name), name).toBeLessThanOrEqual(2);
  await site.stop();
});

// Everything the page loaded, the icons its head names and those of its
// manifest: an offline start asks for all of them.
test('everything the page and its manifest ask for is in the offline cache', async ({
  driver,
}) => {
  await openDrill(driver);
  await untilOffline(driver);
  const missing = await driver.evaluate(async () => {
    const manifestLink = document.querySelector('link[rel=manifest]');
    const manifest = await (await fetch(manifestLink.href)).json();
    const wanted = new Set([
      location.href,
      manifestLink.href,
      ...performance.getEntriesByType('resource').map((e) => e.name),
      ...[...document.querySelectorAll('link[rel~=icon], link[rel=apple-touch-icon]')].map((l) => l.href),
      ...(manifest.icons ?? []).map((i) => new URL(i.src, manifestLink.href).href),
    ]);
    const out = [];
    for (const url of wanted) {
      if (url.endsWith('/sw.js')) continue;
      if (!(await caches.match(url, { ignoreSearch: true }))) out.push(new URL(url).pathname);
    }
    return out.sort();
  });
  expect(missing).toEqual([]);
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
