// The drill and the print page in one file each keep a policy as strict as
// the served pages': their two scripts (the first one and the modules) and
// their one style allowed by their hashes alone, no 'unsafe-inline', no
// eval but compiling WebAssembly, and nothing from anywhere but inside the
// file (data: URLs).
import { test, expect } from '../web/fixtures.mjs';
import { openDrill, poll } from '../web/drill_page.mjs';

// The drill in one file, and the print page in one file beside it.
const FILES = [
  { name: 'the drill', open: (driver) => openDrill(driver) },
  {
    name: 'the print page',
    open: async (driver) => {
      await driver.goto(new URL(`${driver.printPage}?problems=20&sheets=2&from=101&answers=1`, driver.baseURL).href);
      await poll(() => driver.evaluate(() => document.documentElement.dataset.ready)).toBe('1');
    },
  },
];

for (const { name, open } of FILES) {
  test(`${name} allows its own scripts and style by hash and loads nothing from outside itself`, async ({
    driver,
  }) => {
    await open(driver);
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
        // The print page's script sets the number of rows of each list
        // through the CSSOM, which the policy allows; the page itself
        // carries no style attribute.
        styled: [...document.querySelectorAll('[style]')].map((e) => e.getAttribute('style'))
          .filter((style) => !/^--rows: \d+;$/.test(style)),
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
    expect(page.styled).toEqual([]);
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
}
