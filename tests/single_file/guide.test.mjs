// The teachers' guide as the zip gives it, 00-guide.html opened from disk
// beside the files it tells of (TEMARIK_GUIDE names it; by default the zip
// that script/test-teachers unzips). A teacher opens it first, by double
// click, on a school PC: it must show whole with nothing asked for, read as
// the guide in Japanese, and every link in it must lead somewhere.
import { test, expect } from '../web/fixtures.mjs';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = fileURLToPath(new URL('../../', import.meta.url));
const guide = path.resolve(process.env.TEMARIK_GUIDE ?? path.join(root, 'build-web/teachers/unzipped/00-guide.html'));
const beside = path.dirname(guide);
const url = pathToFileURL(guide).href;

// What the guide's Markdown says the page holds: its headings and its
// pictures, outside the indented blocks of commands and settings.
function writtenGuide() {
  const lines = fs.readFileSync(path.join(root, 'docs/teachers.ja.md'), 'utf8').split('\n')
    .filter((line) => !/^( {4}|\t)/.test(line));
  const plain = (text) => text.replace(/`|\*\*/g, '').trim();
  return {
    headings: lines.flatMap((line) => {
      const heading = /^(#{1,6}) (.+)$/.exec(line);
      return heading ? [[`H${heading[1].length}`, plain(heading[2])]] : [];
    }),
    pictures: lines.join('\n').match(/!\[[^\]]*\]\([^)]+\)/g)?.length ?? 0,
  };
}

const japanese = /[\p{Script=Hiragana}\p{Script=Katakana}\p{Script=Han}]/u;

async function openGuide(driver) {
  expect(fs.existsSync(guide), `no guide at ${guide} (TEMARIK_GUIDE names it)`).toBe(true);
  await driver.goto(url);
}

test('the guide opens from disk whole, with nothing asked for, and reads as the guide in Japanese', async ({
  driver,
}) => {
  await openGuide(driver);
  const page = await driver.evaluate(async () => {
    await Promise.all([...document.images].map((i) => i.decode().catch(() => null)));
    const hash = async (text) => {
      const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text));
      return `'sha256-${btoa(String.fromCharCode(...new Uint8Array(digest)))}'`;
    };
    // Text the browser shows, outside commands, where a line of the
    // Markdown broke between two Japanese characters: shown as a space.
    const wide = '[\\p{Script=Hiragana}\\p{Script=Katakana}\\p{Script=Han}\\u3000-\\u303f\\uff00-\\uffef]';
    const broken = new RegExp(`${wide}\\s*\\n\\s*${wide}`, 'u');
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    const brokenLines = [];
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (!node.parentElement.closest('pre, code') && broken.test(node.data)) brokenLines.push(node.data.slice(0, 40));
    }
    return {
      lang: document.documentElement.lang,
      title: document.title,
      headings: [...document.querySelectorAll('h1, h2, h3, h4, h5, h6')].map((h) => [h.tagName, h.textContent.trim()]),
      policy: document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content ?? '',
      styles: await Promise.all([...document.querySelectorAll('style')].map((s) => hash(s.textContent))),
      // The style is in force only if the policy let it in.
      styled: getComputedStyle(document.body).maxWidth !== 'none',
      scripts: document.querySelectorAll('script, [onload], [onerror], [onclick]').length,
      styleAttributes: document.querySelectorAll('[style]').length,
      pictures: [...document.images].map((i) => ({
        src: i.getAttribute('src').split(',')[0], decoded: i.complete && i.naturalWidth > 0,
      })),
      resources: performance.getEntriesByType('resource').map((r) => r.name).filter((n) => !n.startsWith('data:')),
      sideways: document.documentElement.scrollWidth - document.documentElement.clientWidth,
      brokenLines,
    };
  });
  const written = writtenGuide();

  // Nothing asked for but the page itself.
  const asked = (await driver.troubles()).filter((t) => t.request).map((t) => t.request)
    .filter((request) => !request.startsWith('data:') && request !== url);
  expect(asked, 'requests beyond the page').toEqual([]);
  expect(page.resources).toEqual([]);
  const directives = Object.fromEntries(
    page.policy.split(';').map((d) => d.trim().split(/\s+/)).filter((d) => d[0]).map(([name, ...values]) => [name, values]),
  );
  expect(page.styles).toHaveLength(1);
  expect(page.styled, 'the page\'s style is in force').toBe(true);
  expect(directives).toEqual({
    'default-src': ["'none'"],
    'style-src': page.styles,
    'img-src': ['data:'],
    'base-uri': ["'none'"],
    'form-action': ["'none'"],
  });
  expect(page.scripts).toBe(0);
  expect(page.styleAttributes).toBe(0);
  expect(page.pictures).toHaveLength(written.pictures);
  for (const picture of page.pictures) expect(picture).toEqual({ src: 'data:image/png;base64', decoded: true });

  // The guide, in Japanese, titled after its first heading.
  expect(page.lang).toBe('ja');
  expect(page.headings).toEqual(written.headings);
  expect(page.headings[0][0]).toBe('H1');
  expect(page.title).toBe(page.headings[0][1]);
  for (const [, text] of page.headings) expect(text).toMatch(japanese);
  expect(page.brokenLines, 'spaces where the Markdown broke its lines between Japanese characters').toEqual([]);
  expect(page.sideways, 'the page scrolls sideways').toBeLessThanOrEqual(0);
});

test('every link of the guide leads to a file beside it or to a place in it', async ({ driver }) => {
  await openGuide(driver);
  const page = await driver.evaluate(() => ({
    links: [...document.querySelectorAll('a[href]')].map((a) => a.getAttribute('href')),
    ids: [...document.querySelectorAll('[id]')].map((e) => e.id),
  }));
  const inPage = page.links.filter((href) => href.startsWith('#'));
  const files = page.links.filter((href) => !/^(#|https?:|mailto:)/.test(href));

  const lost = inPage.filter((href) => !page.ids.includes(decodeURIComponent(href.slice(1))));
  expect(lost, 'links to no place in the page').toEqual([]);
  expect(inPage.length, 'the contents lead to the sections').toBeGreaterThan(0);

  // The file a link names, as a path inside the guide's folder; null for
  // one that leaves it.
  const inside = (href) => {
    const target = new URL(href, url);
    if (target.protocol !== 'file:' || target.host) return null;
    target.search = '';
    target.hash = '';
    const relative = path.relative(beside, fileURLToPath(target));
    return relative.startsWith('..') || path.isAbsolute(relative) ? null : relative;
  };
  const targets = files.map(inside);
  const missing = files.filter((href, i) =>
    targets[i] === null || !fs.statSync(path.join(beside, targets[i]), { throwIfNoEntry: false })?.isFile());
  expect(missing, `links to no file beside the guide in ${beside}`).toEqual([]);
  // A teacher with no server starts from these two.
  expect(targets).toEqual(expect.arrayContaining(['temarik.html', 'temarik-print.html']));
});
