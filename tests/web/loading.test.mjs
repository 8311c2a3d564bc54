// How the page loads: each file asked for once, the first screen laid out
// and its banners drawn by the HTML and the stylesheet alone, and nothing
// the learner presses lost while the rules are still on their way.
import { test, expect } from './fixtures.mjs';
import { drill, holdBack, openDrill } from './drill_page.mjs';
import { stageFor } from './targets.mjs';

// These need Playwright's own page: its request routing, a context with
// script turned off. WebKitGTK's WebDriver has neither.
test.skip(({ engine }) => engine === 'webkitgtk', "WebKitGTK's WebDriver can neither hold a request back nor turn script off");

test('a first visit asks for each file once', async ({ page }) => {
  await page.setViewportSize({ width: 1280, height: 720 });
  const asked = [];
  page.on('request', (request) => asked.push(new URL(request.url()).pathname));
  await openDrill(page);
  await page.waitForLoadState('networkidle');

  const counts = {};
  for (const path of asked) counts[path] = (counts[path] ?? 0) + 1;
  const twice = Object.entries(counts).filter(([, n]) => n > 1);
  expect(twice, 'files asked for more than once').toEqual([]);
  expect(asked.filter((p) => /^\/temarik\.[0-9a-f]{12}\.wasm$/.test(p))).toHaveLength(1);
});

test.describe('with no script at all', () => {
  // The first screen a browser can paint before any script has run.
  for (const viewport of [
    { width: 288, height: 247 },
    { width: 1280, height: 720 },
    { width: 390, height: 844 },
  ]) {
    test(`in ${viewport.width}×${viewport.height} the drill and its banners stand where the ready page has them`, async ({
      engineBrowser,
      baseURL,
      locale,
      browserName,
    }) => {
      // The worker's own browser: Playwright's `browser` would launch a second.
      const place = async (javaScriptEnabled) => {
        const context = await engineBrowser.newContext({ baseURL, locale, viewport, javaScriptEnabled });
        const page = await context.newPage();
        await page.goto('./');
        if (javaScriptEnabled) await expect(page.locator('html')).toHaveAttribute('data-ready', '1');
        // The banners' lettering waits for the face; their plates do not.
        await page.evaluate(() => document.fonts.ready.then(() => null));
        const found = await page.evaluate(() => ({
          form: document.getElementById('Form1').getBoundingClientRect().toJSON(),
          banners: ['Image1', 'Image2'].map((id) => document.getElementById(id).getBoundingClientRect().toJSON()),
          // What the page says of itself in words, where the problem goes.
          words: [...document.querySelectorAll('.trouble')].filter((e) => e.checkVisibility())
            .map((e) => e.textContent),
        }));
        await context.close();
        return found;
      };
      const { words: bareWords, ...bare } = await place(false);
      const { words: readyWords, ...ready } = await place(true);
      expect(bare).toEqual(ready);
      // With no script the drill cannot play, and says so; ready, it says
      // nothing. Playwright turns script off in Firefox for the page alone,
      // and Firefox shows <noscript> only with script off for the whole
      // browser: there the words are not drawn.
      expect(bareWords).toEqual(browserName === 'firefox' ? [] : [expect.stringContaining('JavaScript')]);
      expect(readyWords).toEqual([]);
      // Scaled to fit with the room for its help (beneath it, or beside it
      // on a screen wider than 448 to 397): one side of the viewport
      // filled, centred on the other.
      const { form } = bare;
      const { scale, stage: [stageWidth, stageHeight] } = stageFor(viewport);
      // Within a twentieth of a pixel: Gecko lays out in sixtieths of one.
      expect(form.width).toBeCloseTo(288 * scale, 1);
      expect(form.height).toBeCloseTo(247 * scale, 1);
      expect(Math.abs(form.x - (viewport.width - stageWidth * scale) / 2)).toBeLessThanOrEqual(0.5);
      expect(Math.abs(form.y - (viewport.height - stageHeight * scale) / 2)).toBeLessThanOrEqual(0.5);
      expect(Number.isInteger(form.x) && Number.isInteger(form.y), 'centred in whole pixels').toBe(true);
    });
  }
});

test('出題 pressed before the rules are ready poses the first problem once they are', async ({ page }) => {
  const release = await holdBack(page);
  await page.goto('./');
  const d = drill(page);
  await expect(d.pose).toBeFocused();
  await d.pose.click();
  await page.waitForTimeout(100);
  expect(await page.locator('html').getAttribute('data-ready')).toBeNull();
  await expect(d.heading).toBeHidden();

  release();
  await expect(page.locator('html')).toHaveAttribute('data-ready', '1');
  await expect(d.heading).toHaveText('第1問');
  await expect(d.x).toBeFocused();
  await expect(d.judge).toBeVisible();
  await expect(d.pose).toBeHidden();
});

// 出題 takes the focus in the frame that first paints the page; a key
// pressed before that frame still presses it. The frame is made to wait
// here by keeping the first script's call for it from ever running.
for (const key of ['Enter', ' ']) {
  test(`${key === ' ' ? 'Space' : key} pressed before 出題 has the focus presses it`, async ({ page }) => {
    await page.addInitScript(() => {
      const later = window.requestAnimationFrame.bind(window);
      let first = true;
      window.requestAnimationFrame = (callback) => (first ? ((first = false), 0) : later(callback));
    });
    const release = await holdBack(page);
    await page.goto('./');
    const d = drill(page);
    await expect(d.pose).toBeVisible();
    expect(await page.evaluate(() => document.activeElement === document.body)).toBe(true);
    await page.keyboard.press(key);
    await expect(d.pose).toBeFocused();

    release();
    await expect(d.heading).toHaveText('第1問');
    await expect(d.x).toBeFocused();
  });
}

test('a held Enter before the rules are ready poses one problem, not one a repeat', async ({ page }) => {
  const release = await holdBack(page);
  await page.goto('./');
  const d = drill(page);
  await expect(d.pose).toBeFocused();
  for (let i = 0; i < 6; ++i) await page.keyboard.down('Enter');
  await page.keyboard.up('Enter');

  release();
  await expect(page.locator('html')).toHaveAttribute('data-ready', '1');
  await expect(d.heading).toHaveText('第1問');
  await expect(d.x).toBeFocused();
  await expect(d.verdict).toHaveText('');
});


// On a slow school network and a slow device, a tap on 出題 the moment it
// is painted can come long before the drill's module has arrived: the
// page's first script keeps it. The module is held back until the tap, so
// that the tap comes before it whatever the machine's speed.
test('a tap on 出題 the moment it is painted, on Fast 3G with the CPU slowed 4×, before the module has come, poses the first problem', async ({
  page,
  browserName,
}) => {
  test.skip(browserName !== 'chromium', 'network and CPU emulation come through DevTools, which only Chromium speaks');
  // A slowed page on a slow network: a few seconds on a quiet machine.
  test.setTimeout(120_000);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false,
    latency: 562.5,
    downloadThroughput: (1.6e6 / 8) * 0.9,
    uploadThroughput: (750e3 / 8) * 0.9,
  });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const release = await holdBack(page, /\/drill\.[0-9a-f]{12}\.js$/);
  await page.goto('./', { waitUntil: 'commit' });
  const d = drill(page);
  const painted = await page.waitForFunction(
    () => performance.getEntriesByType('paint').some((e) => e.name === 'first-contentful-paint') &&
      document.getElementById('Command1').getBoundingClientRect().toJSON(),
    null,
    { polling: 'raf', timeout: 30_000 },
  );
  const box = await painted.jsonValue();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  release();

  await expect(d.heading).toHaveText('第1問', { timeout: 30_000 });
  await expect(d.x).toBeFocused();
  await expect(d.pose).toBeHidden();
});

// A teacher's copy of a new build may still be under way: the new page is
// there, its module not yet. The page tries again by itself, past the
// browser's cache, and plays once the module has come.
test('a page whose module is not there yet tries again until it is, and then plays', async ({ page, driver }) => {
  // What each engine says of the missing module, and nothing else, is let
  // through the check of the page's troubles.
  const missing = [
    /^console error: Failed to load resource: the server responded with a status of 404 \(Not Found\)$/,
    /^page error: Loading module from “[^”]+\/drill\.[0-9a-f]{12}\.js” was blocked because of a disallowed MIME type \(“”\)\.$/,
  ];
  const all = driver.troubles;
  driver.troubles = async () => (await all()).filter((t) => !missing.some((line) => line.test(t)));
  let refused = 0;
  await page.route(/\/drill\.[0-9a-f]{12}\.js$/, async (route) => {
    if (refused < 2) {
      refused += 1;
      await route.fulfill({ status: 404, body: '' });
    } else {
      await route.continue();
    }
  });
  await page.goto('./');
  await expect(page.locator('html')).toHaveAttribute('data-ready', '1', { timeout: 20_000 });
  expect(refused).toBe(2);
  const d = drill(page);
  await expect(d.pose).toBeFocused();
  await page.keyboard.press('Enter');
  await expect(d.heading).toHaveText('第1問');
});

// A served page whose module or rules never come (a server that sends the
// wrong types, a copy that lost a file) says so in words at once, and
// offers nothing to press that would do nothing, while the drill tries
// again by itself.
const DRILL = { page: './', words: '#trouble', controls: '#Command1' };
const PRINT = { page: 'print.html', words: '#trouble', controls: '#settings input, #print' };
const NEVER_COME = [
  { ...DRILL, what: "the drill's module", missing: /\/drill\.[0-9a-f]{12}\.js$/ },
  { ...DRILL, what: "the drill's WebAssembly", missing: /\/temarik\.[0-9a-f]{12}\.wasm$/ },
  { ...PRINT, what: "the print page's module", missing: /\/print\.[0-9a-f]{12}\.js$/ },
  { ...PRINT, what: "the print page's WebAssembly", missing: /\/temarik-print\.[0-9a-f]{12}\.wasm$/ },
  { ...PRINT, what: "the print page's QR code maker", missing: /\/qrcodegen\.[0-9a-f]{12}\.js$/ },
];

for (const { page: name, what, missing, words, controls } of NEVER_COME) {
  test(`a page whose ${what} never comes says so and offers nothing to press`, async ({
    page,
    driver,
  }) => {
    // What each engine says of the missing file is let through the check
    // of the page's troubles.
    const all = driver.troubles;
    driver.troubles = async () => (await all()).filter((t) => typeof t !== 'string' ||
      !/404 \(Not Found\)|disallowed MIME type|WebAssembly|not there|Failed to fetch|NetworkError/.test(t));
    await page.route(missing, (route) => route.fulfill({ status: 404, body: '' }));
    await page.goto(name);
    await expect(page.locator(words)).toContainText('読み込');
    const usable = await page.locator(controls).evaluateAll((all) => all.filter((c) => !c.disabled).map((c) => c.id));
    expect(usable).toEqual([]);
    expect(await page.locator('html').getAttribute('data-ready')).toBeNull();
  });
}
