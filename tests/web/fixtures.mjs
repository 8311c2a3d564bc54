// The test function every browser test uses. Each test gets a driver, the
// small interface the tests speak to (go, press, type, click, read the page),
// from the engine its project names: Chromium and Firefox ESR through
// Playwright, WebKitGTK through WebKitWebDriver. Besides its own checks,
// each test fails on a script error or console error in the page (a broken
// Content-Security-Policy shows there too) and on any request that leaves
// the site.
import { test as base, expect } from '@playwright/test';
import { openSession, startWebKitHost } from './webdriver.mjs';

function playwrightDriver(page, engine) {
  const troubles = [];
  page.on('pageerror', (e) => troubles.push(`page error: ${e.message}`));
  page.on('console', (m) =>
    ['error', 'warning'].includes(m.type()) && troubles.push(`console ${m.type()}: ${m.text()}`));
  page.on('request', (r) => troubles.push({ request: r.url() }));
  return {
    engine,
    page,
    context: page.context(),
    troubles: async () => troubles,
    goto: (url) => page.goto(url),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    runScript: (source) => page.evaluate(source),
    press: (key) => page.keyboard.press(key),
    down: (key) => page.keyboard.down(key),
    up: (key) => page.keyboard.up(key),
    type: (text) => page.keyboard.type(text),
    insertText: (text) => page.keyboard.insertText(text),
    click: (id) => page.locator(`#${id}`).click(),
    clickAt: (x, y) => page.mouse.click(x, y),
    // Presses at one place with a mouse or a finger, twice in quick
    // succession for a double click or a double tap.
    pressAt: async (x, y, { pointer = 'mouse', times = 1 } = {}) => {
      if (pointer === 'mouse') return page.mouse.click(x, y, { clickCount: times });
      for (let i = 0; i < times; ++i) await page.touchscreen.tap(x, y);
    },
    setViewport: (size) => page.setViewportSize(size),
    close: async () => {},
  };
}

export const test = base.extend({
  // Which driver: Playwright's, or WebKitGTK's own.
  engine: ['playwright', { option: true, scope: 'worker' }],

  // The print page's name beside the drill's page: the site's print.html,
  // or the print page in one file beside the drill in one file.
  printPage: ['print.html', { option: true }],

  // A browser, or WebKitGTK's WebDriver server, for each worker.
  engineBrowser: [
    async ({ engine, playwright, browserName, launchOptions, channel }, use) => {
      if (engine === 'webkitgtk') {
        const host = await startWebKitHost();
        await use(host);
        await host.stop();
        return;
      }
      const browser = await playwright[browserName].launch({ ...launchOptions, channel });
      await use(browser);
      await browser.close();
    },
    { scope: 'worker' },
  ],

  driver: async (
    { engine, engineBrowser, browserName, viewport, deviceScaleFactor, hasTouch, isMobile, locale, baseURL, printPage },
    use,
    testInfo,
  ) => {
    let driver;
    if (engine === 'webkitgtk') {
      driver = await openSession(engineBrowser, viewport, testInfo);
    } else {
      const context = await engineBrowser.newContext({
        baseURL,
        viewport,
        deviceScaleFactor,
        hasTouch,
        // Firefox has no mobile emulation.
        isMobile: browserName === 'firefox' ? undefined : isMobile,
        locale,
      });
      driver = playwrightDriver(await context.newPage(), browserName);
    }
    driver.baseURL = baseURL;
    driver.printPage = printPage;
    // The sites the test opened (openDrill adds a server of the test's own).
    driver.sites = new Set([new URL(baseURL).origin]);
    await use(driver);
    // What WebKitWebDriver and MiniBrowser last wrote, beside a failure: a
    // web process that crashed or hung says so only there.
    if (engine === 'webkitgtk' && testInfo.status !== testInfo.expectedStatus && engineBrowser.said) {
      const said = engineBrowser.said();
      console.log(`webkitgtk, after "${testInfo.title}" failed:\n${said}`);
      await testInfo.attach('webkitgtk', { body: said, contentType: 'text/plain' });
    }
    const inSite = (url) => url.startsWith('data:') || driver.sites.has(new URL(url).origin);
    const troubles = (await driver.troubles()).filter((t) => !t.request || !inSite(t.request));
    await driver.close();
    if (driver.context) await driver.context.close();
    expect(troubles.map((t) => (t.request ? `request to ${t.request}` : t)), 'troubles in the page').toEqual([]);
  },

  // Playwright's own page and context, for the steps only Playwright can
  // play; a test that needs them skips WebKitGTK by name first.
  context: async ({ driver }, use) => use(driver.context),
  page: async ({ driver }, use) => use(driver.page),
});

export { expect };
