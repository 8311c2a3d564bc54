// The page runs under a strict Content-Security-Policy and keeps nothing of
// the learner's: no cookie, no storage; only the service worker's cache.
import { test, expect } from './fixtures.mjs';
import { drill, openDrill, rightAnswer, typeAnswer } from './drill_page.mjs';

test('no inline script or eval is allowed, and the drill plays under that', async ({ page }) => {
  await openDrill(page);
  const policy = await page
    .locator('meta[http-equiv="Content-Security-Policy"]')
    .getAttribute('content');
  const directives = Object.fromEntries(
    policy.split(';').map((d) => d.trim().split(/\s+/)).filter((d) => d[0]).map(([name, ...values]) => [name, values]),
  );
  const scripts = directives['script-src'] ?? directives['default-src'];
  expect(scripts).toBeDefined();
  expect(scripts).not.toContain("'unsafe-inline'");
  expect(scripts).not.toContain("'unsafe-eval'");
  expect(scripts.every((s) => ["'self'", "'wasm-unsafe-eval'"].includes(s))).toBe(true);
  expect(await page.locator('script:not([src])').count()).toBe(0);

  const d = drill(page);
  await page.keyboard.press('Enter');
  await typeAnswer(page, await rightAnswer(page));
  await page.keyboard.press('Enter');
  await expect(d.verdict).toHaveText('○');
});

test('a round leaves nothing stored but the cached site', async ({ page, context }) => {
  await openDrill(page);
  await page.keyboard.press('Enter');
  await typeAnswer(page, await rightAnswer(page));
  await page.keyboard.press('Enter');
  await expect(drill(page).verdict).toHaveText('○');

  expect(await context.cookies()).toEqual([]);
  const stored = await page.evaluate(async () => ({
    local: localStorage.length,
    session: sessionStorage.length,
    databases: (await indexedDB.databases()).length,
  }));
  expect(stored).toEqual({ local: 0, session: 0, databases: 0 });
});
