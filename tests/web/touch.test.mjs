// A tablet: taps on the buttons and boxes play the whole drill.
import { test, expect } from './fixtures.mjs';
import { drill, openDrill, rightAnswer, wrongAnswerTo } from './drill_page.mjs';

test.use({ hasTouch: true, isMobile: true, viewport: { width: 820, height: 1180 } });

test('tapping plays the whole drill', async ({ page }) => {
  await openDrill(page);
  const d = drill(page);
  await d.pose.tap();
  await expect(d.heading).toHaveText('第1問');
  const right = await rightAnswer(page);

  const answer = async ({ x, y }) => {
    await d.x.tap();
    await page.keyboard.type(x);
    await d.y.tap();
    await page.keyboard.type(y);
    await expect(d.x).toHaveValue(x);
    await d.judge.tap();
  };
  await answer(wrongAnswerTo(right));
  await expect(d.verdict).toHaveText('×');
  await answer(right);
  await expect(d.verdict).toHaveText('○');
  await d.pose.tap();
  await expect(d.heading).toHaveText('第2問');
});

// A tablet's keyboard for "numeric" or "decimal" has no minus sign on
// some systems, and "none" shows no keyboard at all.
test('the boxes ask for a keyboard that has digits and signs', async ({ page }) => {
  await openDrill(page);
  const d = drill(page);
  await d.pose.tap();
  for (const box of [d.x, d.y]) {
    const mode = await box.getAttribute('inputmode');
    expect(['numeric', 'decimal', 'none']).not.toContain(mode);
  }
});
