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
  // Only directives every engine knows (WebKit reports any other as an
  // error on every load), with nothing left to the default but the manifest.
  expect(Object.keys(directives).sort()).toEqual([
    'base-uri', 'child-src', 'connect-src', 'default-src', 'font-src', 'form-action', 'frame-src',
    'img-src', 'media-src', 'object-src', 'script-src', 'style-src', 'worker-src',
  ]);
  for (const name of ['object-src', 'media-src', 'frame-src', 'child-src', 'base-uri', 'form-action'])
    expect(directives[name], name).toEqual(["'none'"]);
  // The one style block, allowed by its hash: no stylesheet or style
  // attribute from anywhere else.
  expect(directives['style-src']).toEqual([expect.stringMatching(/^'sha256-[A-Za-z0-9+/]+=*'$/)]);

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
