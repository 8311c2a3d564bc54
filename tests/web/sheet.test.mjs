// The drill at a printed sheet's address on the served site, at a tablet's
// size and a phone's (sheet_rounds.mjs); a press made before the rules are
// ready, and the same address with the network off after one visit.
import { test, expect } from './fixtures.mjs';
import { captions, holdBack, shows, untilOffline } from './drill_page.mjs';
import { serveSite } from './site_server.mjs';
import {
  BROKEN_ADDRESSES,
  laidOutAsWithoutASheet,
  openDrillAt,
  playsAtBrokenAddress,
  playsTheSheet,
  printedSheet,
  SIZES,
  skipNarrowerThanWebKitGTK,
} from './sheet_rounds.mjs';

const SHEETS = { 'a tablet': { number: 101, problems: 12 }, 'a phone': { number: 99999, problems: 5 } };

for (const { device, viewport } of SIZES) {
  test.describe(`at ${device}'s size`, () => {
    test.use({ viewport });
    test.beforeEach(({ driver }) => skipNarrowerThanWebKitGTK(driver, viewport));

    const sheet = SHEETS[device];
    test(`sheet No.${sheet.number} of ${sheet.problems} problems is posed as printed and judged`, async ({ driver }) => {
      await playsTheSheet(driver, 'index.html', sheet);
    });

    test('the screen is laid out as without a sheet', async ({ driver }) => {
      await laidOutAsWithoutASheet(driver, 'index.html');
    });

    for (const address of BROKEN_ADDRESSES) {
      test(`index.html${address.query} gives a drill that plays`, async ({ driver }) => {
        await playsAtBrokenAddress(driver, 'index.html', address);
      });
    }
  });
}

// The page's first script keeps a press on 出題 made while the rules are
// still on their way; it poses the sheet's first problem once they come.
// The print page is opened after: the service worker it starts would serve
// the rules past the test's hold.
test('出題 pressed before the rules are ready poses the sheet\'s first problem', async ({ driver, page }) => {
  test.skip(driver.engine === 'webkitgtk', "WebKitGTK's WebDriver cannot hold a request back");
  const release = await holdBack(page);
  await page.goto('index.html?sheet=4321&problems=4');
  await expect(page.locator('#Command1')).toBeFocused();
  await page.locator('#Command1').click();
  expect(await page.locator('html').getAttribute('data-ready')).toBeNull();
  release();
  await expect(page.locator('html')).toHaveAttribute('data-ready', '1');
  await shows(driver, { heading: '第1問', focus: 'Text1' });
  const shown = await captions(driver);
  const printed = await printedSheet(driver, '?problems=4&sheets=1&from=4321&answers=1');
  expect(shown.slice(1)).toEqual(printed.problems[0].captions);
});

// A learner who has opened the drill once opens a sheet's address later
// with no network: the offline copy serves the page whatever its address
// holds.
// The drill is visited first: a print page opened just before it may have
// its service worker start while the drill's page is on its way, which in
// Firefox then claims the print page but not the drill (the drill is kept
// offline from its next visit on, which is not this test's).
test('after one visit a sheet\'s address plays with the server gone', async ({ driver }) => {
  const site = await serveSite();
  await openDrillAt(driver, 'index.html', '', site.url);
  await untilOffline(driver);
  const printed = await printedSheet(driver, '?problems=3&sheets=1&from=2024&answers=1', site.url);
  await site.stop();

  await openDrillAt(driver, 'index.html', '?sheet=2024&problems=3', site.url);
  expect(await driver.evaluate(() => document.title)).toContain('No.2024');
  await driver.press('Enter');
  await shows(driver, { heading: '第1問', focus: 'Text1' });
  expect((await captions(driver)).slice(1)).toEqual(printed.problems[0].captions);
});
