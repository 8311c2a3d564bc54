// The places where a browser could lose what a learner typed, or act twice:
// an input method composing, coming back to the tab, and the tab order.
import { test, expect } from './fixtures.mjs';
import { composeWithEnter, switchAwayAndBack } from './browser_events.mjs';
import { drill, focusedId, fullWidth, openDrill, rightAnswer } from './drill_page.mjs';

test.beforeEach(async ({ page }) => {
  await openDrill(page);
});

test('Enter while an input method composes only commits the composition', async ({ page }) => {
  const d = drill(page);
  await d.pose.click();
  const right = await rightAnswer(page);

  await composeWithEnter(page, fullWidth(right.x));
  await expect(d.x).toHaveValue(fullWidth(right.x));
  await expect(d.x).toBeFocused();
  await page.keyboard.press('Enter');
  await expect(d.y).toBeFocused();

  await composeWithEnter(page, fullWidth(right.y));
  await expect(d.y).toHaveValue(fullWidth(right.y));
  await expect(d.y).toBeFocused();
  await page.keyboard.press('Enter');
  await expect(d.judge).toBeFocused();
  await page.keyboard.press('Enter');
  await expect(d.verdict).toHaveText('○');
});

test('switching away and back keeps the boxes; a click or Tab into a box blanks it', async ({
  page,
}) => {
  const d = drill(page);
  await d.pose.click();
  await page.keyboard.type('12');
  await d.y.click();
  await page.keyboard.type('-4');
  await expect(d.x).toHaveValue('12');

  await switchAwayAndBack(page);
  await expect(d.y).toBeFocused();
  await expect(d.y).toHaveValue('-4');
  await page.keyboard.type('5');
  await expect(d.y).toHaveValue('-45');

  await page.keyboard.press('Shift+Tab');
  await expect(d.x).toBeFocused();
  await expect(d.x).toHaveValue('');
  await page.keyboard.type('7');
  await switchAwayAndBack(page);
  await expect(d.x).toHaveValue('7');

  await page.keyboard.press('Tab');
  await expect(d.y).toBeFocused();
  await expect(d.y).toHaveValue('');
  await page.keyboard.type('8');
  await d.x.click();
  await expect(d.x).toHaveValue('');
  await expect(d.y).toHaveValue('8');
  await d.y.click();
  await expect(d.y).toHaveValue('');
});

// The ids Tab visits from where the focus is, stopping when it leaves the
// drill or comes round again.
async function tabRound(page, key, presses) {
  const visited = [];
  for (let i = 0; i < presses; ++i) {
    await page.keyboard.press(key);
    visited.push(await focusedId(page));
  }
  return visited;
}

test('Tab never reaches a hidden control', async ({ page }) => {
  const d = drill(page);
  // Before the first problem, 出題 is the only stop in the page.
  for (const id of await tabRound(page, 'Tab', 5)) expect(['Command1', '']).toContain(id);

  await d.pose.click();
  await expect(d.x).toBeFocused();
  expect(await tabRound(page, 'Shift+Tab', 1)).toEqual(['Command2']);
  expect(await tabRound(page, 'Tab', 2)).toEqual(['Text1', 'Text2']);
  const around = await tabRound(page, 'Tab', 4);
  expect(around).not.toContain('Command1');

  // Solved: 判定 is hidden and 出題 takes its place in the order.
  const right = await rightAnswer(page);
  await d.x.fill(right.x);
  await d.y.fill(right.y);
  await d.judge.click();
  await expect(d.pose).toBeFocused();
  const solved = await tabRound(page, 'Tab', 6);
  expect(solved.slice(0, 2)).toEqual(['Text1', 'Text2']);
  expect(solved).not.toContain('Command2');
});
