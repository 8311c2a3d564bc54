// The page runs under a strict Content-Security-Policy and keeps nothing of
// the learner's: no cookie, no storage; only the service worker's cache.
import { test, expect } from './fixtures.mjs';
import { openDrill, rightAnswer, shows, typeAnswer } from './drill_page.mjs';

async function playRight(driver) {
  await driver.press('Enter');
  await shows(driver, { focus: 'Text1' });
  await typeAnswer(driver, await rightAnswer(driver));
  await driver.press('Enter');
  await shows(driver, { verdict: '○' });
}

test('no inline script or eval is allowed, and the drill plays under that', async ({ driver }) => {
  await openDrill(driver);
  const { policy, inlineScripts } = await driver.evaluate(() => ({
    policy: document.querySelector('meta[http-equiv="Content-Security-Policy"]').content,
    inlineScripts: document.querySelectorAll('script:not([src])').length,
  }));
  const directives = Object.fromEntries(
    policy.split(';').map((d) => d.trim().split(/\s+/)).filter((d) => d[0]).map(([name, ...values]) => [name, values]),
  );
  const scripts = directives['script-src'] ?? directives['default-src'];
  expect(scripts).toBeDefined();
  expect(scripts).not.toContain("'unsafe-inline'");
  expect(scripts).not.toContain("'unsafe-eval'");
  expect(scripts.every((s) => ["'self'", "'wasm-unsafe-eval'"].includes(s))).toBe(true);
  expect(inlineScripts).toBe(0);
  await playRight(driver);
});

test('a round leaves nothing stored but the cached site', async ({ driver }) => {
  await openDrill(driver);
  await playRight(driver);
  const stored = await driver.evaluate(async () => ({
    cookies: document.cookie,
    local: localStorage.length,
    session: sessionStorage.length,
    databases: (await indexedDB.databases()).length,
  }));
  expect(stored).toEqual({ cookies: '', local: 0, session: 0, databases: 0 });
});
