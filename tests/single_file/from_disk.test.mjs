// What a teacher meets after unzipping: the folder meant for a web server
// opened from disk by double click, and the print page in one file beside
// it. A page of the folder either plays, in a browser that runs it from
// disk, or says in words which file beside the folder to open instead,
// with its controls greyed out: never a page that looks whole and does
// nothing. The print page in one file draws the same sheets as the site's.
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { test, expect } from '../web/fixtures.mjs';
import { poll } from '../web/drill_page.mjs';
import { serveSite } from '../web/site_server.mjs';

// MiniBrowser's window is never narrower than 447 px.
const PHONE = { width: 448, height: 600 };

// The unzipped folder beside the files that open from disk.
const folder = (driver) => path.join(path.dirname(fileURLToPath(driver.baseURL)), 'temarik');

// What a browser that refuses a page's files from disk says of them, and
// nothing else, is let through the check of the page's troubles.
const REFUSED = [
  /file:\/\/.*(blocked by CORS policy|URL scheme "file" is not supported)/,
  /^console error: Failed to load resource: net::ERR_FAILED$/,
  /^console error: .*Cross origin requests are only supported for HTTP/,
  /^console error: .*(Failed to load resource|not allowed by Access-Control-Allow-Origin).*/,
  /^console warning: A preload for 'file:\/\/.*' is found, but is not used because the request credentials mode does not match/,
];

function allowRefusals(driver) {
  const all = driver.troubles;
  driver.troubles = async () => (await all()).filter((t) => typeof t !== 'string' || !REFUSED.some((r) => r.test(t)));
}

const FOLDER_PAGES = [
  {
    page: 'index.html',
    oneFile: 'temarik.html',
    // Where the page says why it cannot start, and the controls that must
    // not look usable meanwhile.
    state: () => ({
      ready: document.documentElement.dataset.ready ?? null,
      words: document.getElementById('trouble').textContent,
      role: document.getElementById('trouble').getAttribute('role'),
      inView: document.getElementById('trouble').getBoundingClientRect().bottom <= innerHeight,
      usable: [document.getElementById('Command1')].filter((c) => !c.disabled).map((c) => c.id),
    }),
    plays: async (driver) => {
      await driver.click('Command1');
      await poll(() => driver.evaluate(() => document.getElementById('Label1').textContent)).toBe('第1問');
    },
  },
  {
    page: 'print.html',
    oneFile: 'temarik-print.html',
    state: () => ({
      ready: document.documentElement.dataset.ready ?? null,
      words: document.getElementById('trouble').textContent,
      role: document.getElementById('trouble').getAttribute('role'),
      inView: document.getElementById('trouble').getBoundingClientRect().bottom <= innerHeight,
      usable: [...document.querySelectorAll('#settings input, #settings button')].filter((c) => !c.disabled)
        .map((c) => c.id),
    }),
    plays: async (driver) => {
      expect(await driver.evaluate(() => document.querySelectorAll('#preview .sheet').length)).toBeGreaterThan(0);
    },
  },
];

for (const { page, oneFile, state, plays } of FOLDER_PAGES) {
  test(`temarik/${page} opened from disk plays, or says to open ${oneFile} and offers nothing to press`, async ({
    driver,
  }, testInfo) => {
    allowRefusals(driver);
    // A small phone held upright, as narrow as every engine's window goes: the
    // words are in view without scrolling.
    await driver.setViewport(PHONE);
    await driver.goto(pathToFileURL(path.join(folder(driver), page)).href);
    const startedOrSaid = async () => {
      const now = await driver.evaluate(state);
      return now.ready === '1' || now.words !== '';
    };
    await poll(startedOrSaid, { message: 'the page plays or says why it cannot' }).toBe(true);
    const seen = await driver.evaluate(state);
    // Which of the two this engine does, in the report.
    testInfo.annotations.push({ type: 'from disk', description: seen.ready === '1' ? 'plays' : 'says which file' });
    if (seen.ready === '1') {
      await plays(driver);
      return;
    }
    expect(seen.words).toContain('ウェブサーバー');
    expect(seen.words).toContain(oneFile);
    // Heard by a screen reader as it comes, and seen at once.
    expect(['alert', 'status']).toContain(seen.role);
    expect(seen.inView, 'the words are below the fold').toBe(true);
    expect(seen.usable, 'controls that look usable on a page that cannot work').toEqual([]);
  });
}

// The rows of every sheet and key the page shows, as text, and their codes
// as drawn.
const sheetsShown = (driver) =>
  driver.evaluate(() => [...document.querySelectorAll('#preview .sheet')]
    .map((s) => [s.textContent, ...[...s.querySelectorAll('svg')].map((svg) => svg.outerHTML)]));

// Both told the same drill, the one file from disk and the site's page
// served draw the same sheets with the same codes.
test('temarik-print.html draws sheet 101 and its key as the site\'s print.html does', async ({ driver }) => {
  const query = `?problems=20&sheets=2&from=101&answers=1&drill=${encodeURIComponent('https://school.example/temarik/')}`;
  const site = await serveSite(folder(driver));
  try {
    const shown = [];
    for (const url of [new URL(`temarik-print.html${query}`, driver.baseURL), new URL(`print.html${query}`, site.url)]) {
      driver.sites.add(url.origin);
      await driver.goto(url.href);
      await poll(() => driver.evaluate(() => document.documentElement.dataset.ready)).toBe('1');
      shown.push(await sheetsShown(driver));
    }
    const [oneFile, served] = shown;
    expect(oneFile).toHaveLength(4);
    expect(oneFile[0][0]).toContain('No.101');
    expect(oneFile.map((page) => page.length)).toEqual([2, 2, 1, 1]);
    expect(oneFile).toEqual(served);
  } finally {
    await site.stop();
  }
});
