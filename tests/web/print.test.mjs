// The print page as a teacher uses it, served or in one file opened from
// disk: sheets set in the address or the
// form, printed through each browser's own print path to PDF, and read back
// from the PDF as paper: A4 pages, the face embedded, every problem whole
// on its page, every key right by the test's own sums, and a sheet's number
// giving that sheet again.
import { test, expect } from './fixtures.mjs';
import { serveSite } from './site_server.mjs';
import { poll } from './drill_page.mjs';
import { pdfFonts, pdfPages, readSheets } from './printed_sheets.mjs';

async function openPrint(driver, query, site = driver.baseURL, name = driver.printPage) {
  driver.sites.add(new URL(site).origin);
  await driver.goto(new URL(`${name}${query}`, site).href);
  await poll(() => driver.evaluate(() => document.documentElement.dataset.ready)).toBe('1');
}

// What the page shows of its settings: the form, the address, the notes
// and how many pages it drew.
function settingsShown(driver) {
  return driver.evaluate(() => {
    const field = (id) => document.getElementById(id);
    return {
      problems: field('problems').value,
      sheets: field('sheets').value,
      from: field('from').value,
      answers: field('answers').checked,
      address: Object.fromEntries(new URLSearchParams(location.search)),
      notes: [...document.querySelectorAll('#notes p')].map((p) => p.textContent),
      pages: document.querySelectorAll('#preview .sheet').length,
      problemsDrawn: document.querySelectorAll('#preview .sheet:first-child .problem').length,
    };
  });
}

// Chromium prints through its DevTools' printToPDF, Firefox through
// WebDriver BiDi's print; both take the page's own @page size.
async function printToPdf(driver, testInfo, name) {
  const file = testInfo.outputPath(name);
  await driver.page.pdf({ path: file, preferCSSPageSize: true });
  return file;
}

const printable = (driver) => driver.engine !== 'webkitgtk';
const PRINT_SKIP = 'WebKitWebDriver has no print command';

test('sheets and their keys print on A4, every problem whole and every key right', async ({ driver }, testInfo) => {
  test.skip(!printable(driver), PRINT_SKIP);
  await openPrint(driver, '?problems=20&sheets=3&from=101&answers=1');
  const file = await printToPdf(driver, testInfo, 'sheets.pdf');

  const pages = pdfPages(file);
  expect(pages.count).toBe(6);
  expect(Math.round(pages.width)).toBeGreaterThanOrEqual(595);
  expect(Math.round(pages.width)).toBeLessThanOrEqual(596);
  expect(Math.round(pages.height)).toBeGreaterThanOrEqual(842);
  expect(Math.round(pages.height)).toBeLessThanOrEqual(843);
  const fonts = pdfFonts(file);
  expect(fonts.length).toBeGreaterThan(0);
  expect(fonts.filter((f) => f.name !== 'TemarikGothic-Regular' || !f.embedded)).toEqual([]);

  const sheets = readSheets(file);
  expect(sheets.map((s) => s.number)).toEqual([101, 102, 103, 101, 102, 103]);
  const labels = Array.from({ length: 20 }, (_, i) => `(${i + 1})`);
  sheets.forEach((sheet, page) => {
    const key = page >= 3;
    expect(sheet.head.includes('解答'), `page ${page + 1} titled as a key`).toBe(key);
    expect(sheet.head.includes('名前'), `page ${page + 1} has a name line`).toBe(!key);
    expect(sheet.problems.map((p) => p.label), `page ${page + 1}`).toEqual(labels);
    for (const p of sheet.problems) {
      const where = `page ${page + 1} ${p.label}`;
      for (const c of [p.a1, p.b1, p.a2, p.b2]) expect(c, where).not.toBe(0);
      if (!key) {
        expect(p.answer, `${where}: a sheet leaves the answer row empty`).toBeNull();
        continue;
      }
      const x = p.a1 + p.sign * p.a2;
      const y = p.b1 + p.sign * p.b2;
      expect(x * y, `${where}: no result is zero`).not.toBe(0);
      expect(p.answer, where).toEqual({ x, y, yText: y > 0 ? `+${y}` : `${y}` });
    }
  });
  const rows = (sheet) => sheet.problems.map(({ answer, ...rest }) => rest);
  for (let n = 0; n < 3; ++n) expect(rows(sheets[n + 3]), `key of No.${101 + n}`).toEqual(rows(sheets[n]));
  expect(rows(sheets[1])).not.toEqual(rows(sheets[0]));

  // The same number alone, on another page load: the same sheet.
  await openPrint(driver, '?problems=20&sheets=1&from=102&answers=0');
  const again = readSheets(await printToPdf(driver, testInfo, 'again.pdf'));
  expect(again.map((s) => s.number)).toEqual([102]);
  expect(rows(again[0])).toEqual(rows(sheets[1]));
});

// Whatever a teacher or a link puts in the address, the page draws sheets
// from settings in range and says in words what it changed.
const ADDRESSES = [
  {
    query: '?problems=abc&sheets=100000&from=-5&answers=x',
    settings: { problems: '12', sheets: '40', from: '1', answers: true },
    notes: ['「abc」', '100000', '-5', 'answers'],
  },
  {
    query: '?problems=0&sheets=0&from=99999&answers=0',
    settings: { problems: '1', sheets: '1', from: '99999', answers: false },
    notes: ['0', '0'],
  },
  { query: '?sheets=40&from=99990', settings: { sheets: '40', from: '99960' }, notes: ['99990'] },
  {
    query: '?problems=%EF%BC%91%EF%BC%90&sheets=2.5&from=1e3',
    settings: { problems: '10', sheets: '1' },
    notes: ['「2.5」', '「1e3」'],
  },
  { query: '?problems=%3Cb%3E20&from=', settings: { problems: '12' }, notes: ['「<b>20」', '空'] },
];

test('settings out of range or not numbers are brought into range and said so', async ({ driver }) => {
  for (const { query, settings, notes } of ADDRESSES) {
    await openPrint(driver, query);
    const shown = await settingsShown(driver);
    expect(shown, query).toMatchObject(settings);
    expect(shown.notes.length, query).toBe(notes.length);
    notes.forEach((word, i) => expect(shown.notes[i], query).toContain(word));
    expect(shown.address, query).toEqual({
      problems: shown.problems,
      sheets: shown.sheets,
      from: shown.from,
      answers: shown.answers ? '1' : '0',
    });
    expect(shown.pages, query).toBe(Number(shown.sheets) * (shown.answers ? 2 : 1));
    expect(shown.problemsDrawn, query).toBe(Number(shown.problems));
  }
  expect(await driver.evaluate(() => document.querySelectorAll('#notes b').length)).toBe(0);
});

test('with no settings the page opens with its own sheet number and keeps it in the address', async ({ driver }) => {
  await openPrint(driver, '');
  const shown = await settingsShown(driver);
  expect(shown).toMatchObject({ problems: '12', sheets: '1', answers: true, notes: [], pages: 2 });
  expect(Number(shown.from)).toBeGreaterThanOrEqual(1);
  expect(Number(shown.from)).toBeLessThanOrEqual(99999);
  expect(shown.address.from).toBe(shown.from);
});

// Tab from field to field, typing, and Enter on 印刷: the whole page by
// keyboard, each change drawn and kept in the address.
test('a teacher sets the sheets by keyboard alone and prints them', async ({ driver }) => {
  await openPrint(driver, '?problems=12&sheets=1&from=5&answers=1');
  await driver.evaluate(() => {
    window.print = () => { document.documentElement.dataset.printed = String(document.querySelectorAll('.sheet').length); };
  });
  const focused = () => driver.evaluate(() => document.activeElement?.id);
  const order = [];
  for (let i = 0; i < 5; ++i) {
    await driver.press('Tab');
    order.push(await focused());
  }
  expect(order).toEqual(['problems', 'sheets', 'from', 'answers', 'print']);

  await driver.press('Shift+Tab');
  await driver.press('Space');
  for (const [field, value] of [['from', '90'], ['sheets', '3'], ['problems', '20']]) {
    await driver.press('Shift+Tab');
    expect(await focused()).toBe(field);
    await driver.press('Control+a');
    await driver.type(value);
  }
  await driver.press('Tab');
  await poll(() => settingsShown(driver)).toMatchObject({
    address: { problems: '20', sheets: '3', from: '90', answers: '0' },
    pages: 3,
    problemsDrawn: 20,
  });
  await driver.press('Tab');
  await driver.press('Tab');
  await driver.press('Tab');
  expect(await focused()).toBe('print');
  await driver.press('Enter');
  await poll(() => driver.evaluate(() => document.documentElement.dataset.printed)).toBe('3');
});

test('once visited, the print page opens and draws its sheets with the server gone', async ({ driver }) => {
  test.skip(driver.printPage !== 'print.html', 'the print page in one file is its own offline copy');
  const site = await serveSite();
  await openPrint(driver, '?problems=5&sheets=1&from=7', site.url, 'print.html');
  // Whether the worker controls the page, and what it has not kept yet.
  const kept = () => driver.evaluate(async () => {
    const icon = document.querySelector('link[rel~=icon]').href;
    const loaded = performance.getEntriesByType('resource').map((e) => e.name);
    const wanted = [location.href, icon, ...loaded.filter((url) => !url.endsWith('/sw.js'))];
    const found = await Promise.all(wanted.map((url) => caches.match(url, { ignoreSearch: true })));
    return [Boolean(navigator.serviceWorker.controller), ...wanted.filter((u, i) => !found[i])];
  });
  await poll(kept, { message: 'the print page kept offline', timeout: 20_000 }).toEqual([true]);
  await site.stop();

  await openPrint(driver, '?problems=6&sheets=2&from=8&answers=1', site.url, 'print.html');
  expect(await settingsShown(driver)).toMatchObject({ pages: 4, problemsDrawn: 6, notes: [] });
});

// On a phone, a tablet held upright or a laptop, the settings and every
// sheet of the preview fit the width: nothing sticks out to the right,
// which would let the page scroll sideways (no part of it clips).
for (const viewport of [{ width: 360, height: 740 }, { width: 768, height: 1024 }, { width: 1280, height: 720 }]) {
  test(`at ${viewport.width}×${viewport.height} the preview shows whole sheets, none wider than the screen`, async ({ driver }) => {
    await driver.setViewport(viewport);
    await openPrint(driver, '?problems=20&sheets=2&from=3');
    const fit = await driver.evaluate(() => ({
      sideways: document.documentElement.scrollWidth - document.documentElement.clientWidth,
      sheets: document.querySelectorAll('.sheet').length,
    }));
    expect(fit).toEqual({ sideways: 0, sheets: 4 });
  });
}
