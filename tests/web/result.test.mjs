// A printed sheet's result handed on, as a learner does it at a tablet's
// and a phone's size: sheet No.101 of three played from the print page's
// key to its end, then 先生に送る (only where the sheet's code carried the
// teacher's form), 結果をコピー and 共有 (only where the device shares),
// and a reload there. The drill sends nothing itself: the form's press is a
// link the learner follows, to the form the learner sends.
import { test, expect } from './fixtures.mjs';
import { poll, shows, typeAnswer, yCoefficient } from './drill_page.mjs';
import { openDrillAt, printedSheet, SIZES, skipNarrowerThanWebKitGTK } from './sheet_rounds.mjs';
import { FORM_ADDRESS, FORM_CODE, FORM_NOTICE, RESULT_LINE } from './handed_result.mjs';

const COPIED = '結果をコピーしました。';
const NOT_COPIED = 'コピーできませんでした。上の結果を書き写してください。';
const SHEET = '?sheet=101&problems=3';
const IN_HELP = ['SheetLine', 'Send', 'Copy', 'Share', 'Copied', 'Again', 'Practice'];

// What the result's room shows, as the learner sees it, with the boxes of
// what it shows, its own and the drill's, and what the address keeps.
function lookAtHand(driver) {
  return driver.evaluate((ids) => {
    const $ = (id) => document.getElementById(id);
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    };
    const shown = ids.filter((id) => $(id).checkVisibility());
    const send = $('Send');
    return {
      shown,
      send: send.checkVisibility() ? { href: send.getAttribute('href'), target: send.target, rel: send.rel, text: send.textContent } : null,
      copied: $('Copied').checkVisibility() ? $('Copied').textContent : '',
      sheetLine: $('SheetLine').textContent,
      sheetLineScrolled: $('SheetLine').scrollTop,
      news: $('announcer').textContent,
      kept: Object.fromEntries([...new URLSearchParams(location.search)]),
      search: location.search,
      boxes: Object.fromEntries(shown.map((id) => [id, box($(id))])),
      help: box($('Help')),
      form: box($('Form1')),
    };
  }, IN_HELP);
}

// What the room shows stands inside it, clear of the drill, and nothing in
// it covers anything else.
function expectLaidOutApart({ boxes, help, form }, what) {
  expect(help.top >= form.bottom - 0.5 || help.left >= form.right - 0.5, `${what}: the room beside or beneath the drill`).toBe(true);
  const entries = Object.entries(boxes);
  for (const [id, b] of entries) {
    expect.soft(b.left >= help.left - 0.5 && b.right <= help.right + 0.5 && b.top >= help.top - 0.5 && b.bottom <= help.bottom + 0.5,
      `${what}: #${id} inside the room ${JSON.stringify({ b, help })}`).toBe(true);
  }
  for (const [i, [id, a]] of entries.entries()) {
    for (const [other, b] of entries.slice(i + 1)) {
      const apart = a.right <= b.left + 0.5 || b.right <= a.left + 0.5 || a.bottom <= b.top + 0.5 || b.bottom <= a.top + 0.5;
      expect.soft(apart, `${what}: #${id} and #${other} apart ${JSON.stringify({ a, b })}`).toBe(true);
    }
  }
}

// The sheet from the print page's key, (1) and (3) first with the ｙ's sign
// the wrong way round; the address as the drill leaves it at the end.
// `opened` runs once the drill is open.
async function playedToItsEnd(driver, query, opened = async () => {}) {
  const { problems } = await printedSheet(driver, '?problems=3&sheets=1&from=101&answers=1');
  await openDrillAt(driver, 'index.html', query);
  await opened();
  for (const [i, { answer }] of problems.entries()) {
    const n = i + 1;
    await driver.press('Enter');
    await shows(driver, { heading: `第${n}問`, focus: 'Text1', verdict: '' }, `problem ${n}`);
    expect((await lookAtHand(driver)).shown, `no presses for the result before its end, (${n})`).not.toContain('Copy');
    if (n !== 2) {
      const y = answer.y === '' ? 1 : yCoefficient(answer.y);
      await typeAnswer(driver, { x: answer.x, y: String(-y) });
      await driver.press('Enter');
      await shows(driver, { verdict: '×', focus: 'Text1' }, `problem ${n}, the sign the wrong way round`);
    }
    await typeAnswer(driver, answer);
    await driver.press('Enter');
    await shows(driver, { verdict: '○', focus: n === 3 ? 'Again' : 'Command1' }, `problem ${n}, the key's answer`);
  }
  return lookAtHand(driver);
}

// The device's share sheet, as the test plays it: it records what it was
// given and is cancelled, as a learner who closes it.
function giveTheDeviceAShareSheet(driver) {
  return driver.evaluate(() => {
    window.sharedWith = [];
    navigator.share = (data) => {
      window.sharedWith.push(data);
      return Promise.reject(new DOMException('The share was cancelled.', 'AbortError'));
    };
  });
}

// What a paste brings, into a box of the test's own.
async function pasted(driver) {
  await driver.evaluate(() => {
    const box = document.createElement('textarea');
    box.id = 'pasted';
    document.body.append(box);
    box.focus();
  });
  await driver.press('Control+V');
  const text = await driver.evaluate(() => document.getElementById('pasted').value);
  await driver.evaluate(() => document.getElementById('pasted').remove());
  return text;
}

for (const { device, viewport } of SIZES) {
  test.describe(`at ${device}'s size`, () => {
    test.use({ viewport });
    test.beforeEach(({ driver }) => skipNarrowerThanWebKitGTK(driver, viewport));

    test('a sheet with its teacher\'s form offers 先生に送る to the form filled in, kept after a reload', async ({ driver }) => {
      const end = await playedToItsEnd(driver, `${SHEET}&form=${FORM_CODE}`);
      expect(end.send).toEqual({ href: FORM_ADDRESS, target: '_blank', rel: 'noopener noreferrer', text: '先生に送る' });
      // None of the test's engines shares (Chromium on Linux has no share sheet).
      expect(end.shown).toEqual(['SheetLine', 'Send', 'Copy', 'Again', 'Practice']);
      expect(end.kept).toEqual({ sheet: '101', problems: '3', form: FORM_CODE, at: '4', marks: 'xox', slips: 'zz' });
      expectLaidOutApart(end, 'the result');
      // A tablet that dropped the page comes back to the result, its slips
      // still named and the form still there.
      await openDrillAt(driver, 'index.html', end.search);
      const back = await lookAtHand(driver);
      expect(back.send?.href).toBe(FORM_ADDRESS);
      expect(back.kept).toEqual(end.kept);
      expect(back.sheetLine).toBe(end.sheetLine);
    });

    test('without a form there is no 先生に送る, and a form the drill cannot read is said', async ({ driver }) => {
      const plain = await playedToItsEnd(driver, SHEET);
      expect(plain.send).toBeNull();
      expect(plain.shown).toEqual(['SheetLine', 'Copy', 'Again', 'Practice']);
      await openDrillAt(driver, 'index.html', `${SHEET}&form=${FORM_CODE.slice(0, -1)}`);
      expect((await lookAtHand(driver)).sheetLine).toBe(`${FORM_NOTICE}\nNo.101 (1)/3`);
      const unread = await playedToItsEnd(driver, `${SHEET}&form=${FORM_CODE.slice(0, -1)}`);
      expect(unread.send).toBeNull();
      expect(unread.kept.form, 'the address keeps what it was given').toBe(FORM_CODE.slice(0, -1));
    });

    // A paste into a box of the test's own must give the line exactly, and
    // the words must say so.
    test('結果をコピー copies the result\'s line and says so, once', async ({ driver }) => {
      if (driver.engine === 'chromium') await driver.context.grantPermissions(['clipboard-read', 'clipboard-write']);
      await playedToItsEnd(driver, SHEET);
      await driver.click('Copy');
      await poll(async () => (await lookAtHand(driver)).copied, { message: 'the page says whether it copied' }).not.toBe('');
      const seen = await lookAtHand(driver);
      expect([seen.copied, seen.news]).toEqual([COPIED, COPIED]);
      expect(await driver.evaluate(() => document.activeElement.id)).toBe('Copy');
      expect(await pasted(driver)).toBe(RESULT_LINE);
      expectLaidOutApart(seen, 'the result copied');
      // Pressed again, it says so again (the live region's text changes by
      // an unheard blank).
      await driver.click('Copy');
      await poll(async () => (await lookAtHand(driver)).news).toBe(`${COPIED}\u00a0`);
    });

    // A page served over plain HTTP has no navigator.clipboard; a browser
    // may also refuse both ways of copying.
    test('結果をコピー copies by selection where the page has no clipboard, and says when nothing was copied', async ({ driver }) => {
      if (driver.engine === 'chromium') await driver.context.grantPermissions(['clipboard-read', 'clipboard-write']);
      await playedToItsEnd(driver, SHEET);
      await driver.evaluate(() => {
        Object.defineProperty(navigator, 'clipboard', { value: undefined });
      });
      await driver.click('Copy');
      await poll(async () => (await lookAtHand(driver)).copied).toBe(COPIED);
      expect(await driver.evaluate(() => document.activeElement.id)).toBe('Copy');
      expect(await pasted(driver)).toBe(RESULT_LINE);
      await driver.evaluate(() => {
        document.execCommand = () => false;
      });
      await driver.click('Copy');
      await poll(async () => (await lookAtHand(driver)).copied).toBe(NOT_COPIED);
      const refused = await lookAtHand(driver);
      expect(refused.news).toBe(NOT_COPIED);
      expectLaidOutApart(refused, 'the result not copied');
    });

    test('共有 is offered where the device shares, with the result\'s line; a cancelled share says nothing', async ({ driver }) => {
      const end = await playedToItsEnd(driver, `${SHEET}&form=${FORM_CODE}`, () => giveTheDeviceAShareSheet(driver));
      expect(end.shown).toEqual(['SheetLine', 'Send', 'Copy', 'Share', 'Again', 'Practice']);
      expectLaidOutApart(end, 'the result with 共有');
      await driver.click('Copy');
      await poll(async () => (await lookAtHand(driver)).copied).not.toBe('');
      const copied = await lookAtHand(driver);
      expectLaidOutApart(copied, 'the result with 共有, copied');
      await driver.click('Share');
      await poll(() => driver.evaluate(() => window.sharedWith)).toEqual([{ text: RESULT_LINE }]);
      const shared = await lookAtHand(driver);
      expect([shared.news, shared.copied]).toEqual([copied.news, copied.copied]);
    });
  });
}

// The rules' WebAssembly the page asked for, by its plain name.
const rulesLoaded = (driver) => driver.evaluate(() => performance.getEntriesByType('resource')
  .map((entry) => entry.name.replace(/.*\//, '').replace(/\.[0-9a-f]{12}\./, '.'))
  .filter((name) => name.endsWith('.wasm')));

// Only an address that names a form pays for the form's code; where that
// module does not come (offline, before it was ever kept), the drill's own
// stands in, says it read no form, and the result is still copied.
test('the form\'s code comes only for a sheet with a form', async ({ driver }) => {
  await driver.setViewport(SIZES[0].viewport);
  await openDrillAt(driver, 'index.html', SHEET);
  expect(await rulesLoaded(driver)).toEqual(['temarik.wasm']);
  await openDrillAt(driver, 'index.html', `${SHEET}&form=${FORM_CODE}`);
  expect(await rulesLoaded(driver)).toEqual(['temarik-forms.wasm']);
  expect((await lookAtHand(driver)).sheetLine).toBe('No.101 (1)/3');
});

test('a sheet with a form plays on where the form\'s code does not come', async ({ driver }) => {
  // Firefox's Playwright routes nothing the service worker fetches, which
  // the print page has put between the drill and the server by then.
  test.skip(driver.engine !== 'chromium', 'only Chromium\'s Playwright keeps a file from a page with a service worker');
  await driver.setViewport(SIZES[0].viewport);
  // The file kept from the page is the case made here, and the browser
  // says on its console that it did not come.
  const all = driver.troubles;
  driver.troubles = async () => (await all()).filter((t) => typeof t !== 'string' ||
    !/^console error: (Failed to load resource: net::ERR_FAILED|.*temarik-forms)/.test(t));
  await driver.context.route('**/temarik-forms.*.wasm', (route) => route.abort());
  const end = await playedToItsEnd(driver, `${SHEET}&form=${FORM_CODE}`, async () => {
    expect((await lookAtHand(driver)).sheetLine).toBe(`${FORM_NOTICE}\nNo.101 (1)/3`);
  });
  expect(end.send).toBeNull();
  expect(end.shown).toEqual(['SheetLine', 'Copy', 'Again', 'Practice']);
  expect(end.kept.form, 'the address keeps the form for a later visit').toBe(FORM_CODE);
  expect(await rulesLoaded(driver)).toContain('temarik.wasm');
});

// The form opens in a tab of its own, which can neither reach back into
// the drill nor learn its address.
test('先生に送る opens the form filled in, in a tab of its own', async ({ driver }) => {
  test.skip(driver.engine === 'webkitgtk', 'WebKitWebDriver cannot stand in for the form\'s server');
  await driver.setViewport(SIZES[0].viewport);
  // The file kept from the page is the case made here, and the browser
  // says on its console that it did not come.
  const all = driver.troubles;
  driver.troubles = async () => (await all()).filter((t) => typeof t !== 'string' ||
    !/^console error: (Failed to load resource: net::ERR_FAILED|.*temarik-forms)/.test(t));
  await driver.context.route('https://docs.google.com/**', (route) =>
    route.fulfill({ contentType: 'text/html', body: '<!doctype html><title>form</title>' }));
  await playedToItsEnd(driver, `${SHEET}&form=${FORM_CODE}`);
  const [form] = await Promise.all([driver.context.waitForEvent('page'), driver.click('Send')]);
  await form.waitForLoadState();
  expect(form.url()).toBe(FORM_ADDRESS);
  expect(await form.evaluate(() => [window.opener, document.referrer])).toEqual([null, '']);
  await form.close();
  expect((await lookAtHand(driver)).kept).toMatchObject({ at: '4', marks: 'xox', form: FORM_CODE });
});

// Every press there can be, and the longest words beside them (a copy the
// browser refused), on phones and tablets held either way: all inside the
// room, clear of each other and of the drill; the result's words give way
// first, scrolling in their own box, but keep two lines in view.
for (const viewport of [
  { width: 390, height: 844 },
  { width: 568, height: 320 },
  { width: 844, height: 390 },
  { width: 768, height: 1024 },
  { width: 1024, height: 768 },
]) {
  test.describe(`in ${viewport.width}×${viewport.height}`, () => {
    test.use({ viewport });
    test('the result\'s presses and words stand apart, inside the room', async ({ driver }) => {
      skipNarrowerThanWebKitGTK(driver, viewport);
      await playedToItsEnd(driver, `${SHEET}&form=${FORM_CODE}`, () => giveTheDeviceAShareSheet(driver));
      await driver.evaluate(() => {
        Object.defineProperty(navigator, 'clipboard', { value: undefined });
        document.execCommand = () => false;
      });
      await driver.click('Copy');
      await poll(async () => (await lookAtHand(driver)).copied).toBe(NOT_COPIED);
      const seen = await lookAtHand(driver);
      expect(seen.shown).toEqual(IN_HELP);
      expectLaidOutApart(seen, 'every press and the refusal');
      const lines = await driver.evaluate(() => {
        const line = document.getElementById('SheetLine');
        return line.clientHeight / parseFloat(getComputedStyle(line).lineHeight);
      });
      expect(lines).toBeGreaterThanOrEqual(2);
      expect(seen.sheetLineScrolled).toBe(0);
    });
  });
}
