// The drill in one file keeps a policy as strict as the served page's: its
// two scripts (the first one and the modules) and its one style allowed by
// their hashes alone, no 'unsafe-inline', no eval but compiling WebAssembly,
// and nothing from anywhere but inside the file (data: URLs).
import { test, expect } from '../web/fixtures.mjs';
import { openDrill } from '../web/drill_page.mjs';

test('the file allows its own scripts and style by hash and loads nothing from outside itself', async ({
  driver,
}) => {
  await openDrill(driver);
  const page = await driver.evaluate(async () => {
    const hash = async (text) => {
      const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text));
      return `'sha256-${btoa(String.fromCharCode(...new Uint8Array(digest)))}'`;
    };
    const named = [...document.querySelectorAll('[src], [href], [srcset]')].flatMap((e) =>
      ['src', 'href', 'srcset'].map((a) => e.getAttribute(a)).filter(Boolean));
    return {
      policy: document.querySelector('meta[http-equiv="Content-Security-Policy"]').content,
      scripts: await Promise.all([...document.scripts].map((s) => (s.src ? `src ${s.src}` : hash(s.textContent)))),
      styles: await Promise.all([...document.querySelectorAll('style')].map((s) => hash(s.textContent))),
      styled: document.querySelectorAll('[style]').length,
      links: [...document.querySelectorAll('link')].map((l) => l.rel),
      named: named.filter((url) => !url.startsWith('data:')),
      resources: performance.getEntriesByType('resource').map((r) => r.name.slice(0, 40))
        .filter((url) => !url.startsWith('data:')),
    };
  });
  const directives = Object.fromEntries(
    page.policy.split(';').map((d) => d.trim().split(/\s+/)).filter((d) => d[0]).map(([name, ...values]) => [name, values]),
  );
  expect(page.scripts).toHaveLength(2);
  expect(directives['script-src'].sort()).toEqual([...page.scripts, "'wasm-unsafe-eval'"].sort());
  expect(page.styles).toHaveLength(1);
  expect(page.styled).toBe(0);
  expect(directives['style-src']).toEqual(page.styles);
  expect(directives).toEqual({
    'default-src': ["'none'"],
    'script-src': directives['script-src'],
    'style-src': directives['style-src'],
    'img-src': ['data:'],
    'font-src': ['data:'],
    'connect-src': ['data:'],
    'base-uri': ["'none'"],
    'form-action': ["'none'"],
  });
  // No manifest, no preload, no service worker: only the icon, inside.
  expect(page.links).toEqual(['icon']);
  expect(page.named).toEqual([]);
  expect(page.resources).toEqual([]);
});
