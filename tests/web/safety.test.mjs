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

test("no inline script but the page's own and no eval is allowed, and the drill plays under that", async ({
  driver,
}) => {
  await openDrill(driver);
  const { policy, inlineScripts } = await driver.evaluate(async () => ({
    policy: document.querySelector('meta[http-equiv="Content-Security-Policy"]').content,
    inlineScripts: await Promise.all([...document.querySelectorAll('script:not([src])')].map(async (script) => {
      const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(script.textContent));
      return `'sha256-${btoa(String.fromCharCode(...new Uint8Array(digest)))}'`;
    })),
  }));
  const directives = Object.fromEntries(
    policy.split(';').map((d) => d.trim().split(/\s+/)).filter((d) => d[0]).map(([name, ...values]) => [name, values]),
  );
  const scripts = directives['script-src'] ?? directives['default-src'];
  expect(scripts).toBeDefined();
  expect(scripts).not.toContain("'unsafe-inline'");
  expect(scripts).not.toContain("'unsafe-eval'");
  // The page's first script, allowed by its hash alone.
  expect(inlineScripts).toHaveLength(1);
  expect(scripts.sort()).toEqual(["'self'", "'wasm-unsafe-eval'", ...inlineScripts].sort());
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
