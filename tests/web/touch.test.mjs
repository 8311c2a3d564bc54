// A tablet: taps on the buttons and boxes play the whole drill.
import { test, expect } from './fixtures.mjs';
import { drill, openDrill, pastADoubleClick, rightAnswer, shows, wrongAnswerTo } from './drill_page.mjs';
import { skipNarrowerThanWebKitGTK } from './sheet_rounds.mjs';
import { expectTargetsAtLeast, targetBoxes } from './targets.mjs';

test.use({ hasTouch: true, isMobile: true, viewport: { width: 820, height: 1180 } });

test('tapping plays the whole drill', async ({ driver }) => {
  test.skip(driver.engine === 'webkitgtk', 'WebKitWebDriver has no touch input');
  test.skip(driver.engine === 'firefox', "Playwright's tap() in Firefox ESR presses no button");
  const { page } = driver;
  await openDrill(driver);
  const d = drill(page);
  await d.pose.tap();
  await shows(driver, { heading: '第1問' });
  const right = await rightAnswer(driver);

  const answer = async ({ x, y }) => {
    await d.x.tap();
    await page.keyboard.type(x);
    await d.y.tap();
    await page.keyboard.type(y);
    await expect(d.x).toHaveValue(x);
    await d.judge.tap();
  };
  await answer(wrongAnswerTo(right));
  await shows(driver, { verdict: '×' });
  await answer(right);
  await shows(driver, { verdict: '○' });
  await pastADoubleClick();
  await d.pose.tap();
  await shows(driver, { heading: '第2問' });
});

// A tablet's keyboard for "numeric" or "decimal" has no minus sign on
// some systems, and "none" shows no keyboard at all.
test('the boxes ask for a keyboard that has digits and signs', async ({ driver }) => {
  await openDrill(driver);
  await driver.click('Command1');
  await shows(driver, { heading: '第1問' });
  const modes = await driver.evaluate(() =>
    ['Text1', 'Text2'].map((id) => document.getElementById(id).inputMode));
  for (const mode of modes) expect(['numeric', 'decimal', 'none']).not.toContain(mode);
});

// A finger needs 44 CSS px each way: every target is that large on a
// tablet and on a phone held either way. (A phone of 568×320 on its side
// fits the drill and its help's room at 1.27 times, 42 px targets, and the
// drill alone at 1.30 times: the layout tests keep 24 px there.)
for (const viewport of [
  { width: 820, height: 1180 },
  { width: 390, height: 844 },
  { width: 844, height: 390 },
]) {
  test.describe(`in ${viewport.width}×${viewport.height}`, () => {
    test.use({ viewport });
    test('every target is at least 44 px each way', async ({ driver }) => {
      skipNarrowerThanWebKitGTK(driver, viewport);
      const { boxes } = await targetBoxes(driver);
      expectTargetsAtLeast(boxes, 44);
    });
  });
}
