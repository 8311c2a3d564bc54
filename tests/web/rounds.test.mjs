// Whole rounds of the drill, played as a learner plays them.
import { test, expect } from './fixtures.mjs';
import {
  captions,
  drill,
  focusedId,
  fullWidth,
  openDrill,
  rightAnswer,
  typeAnswer,
  wrongAnswerTo,
} from './drill_page.mjs';

test.beforeEach(async ({ page }) => {
  await openDrill(page);
});

test('the page starts with only the banners and 出題, which has the focus', async ({ page }) => {
  const d = drill(page);
  await expect(d.pose).toBeVisible();
  await expect(d.pose).toBeFocused();
  await expect(d.judge).toBeHidden();
  await expect(d.x).toBeHidden();
  await expect(d.y).toBeHidden();
  const shown = await page.$$eval('#Form1 > *', (all) =>
    all.filter((e) => e.checkVisibility()).map((e) => e.id).sort());
  expect(shown).toEqual(['Command1', 'Image1', 'Image2']);
});

for (const key of ['Enter', 'Space']) {
  test(`a keyboard round, buttons pressed with ${key}`, async ({ page }) => {
    const d = drill(page);
    await page.keyboard.press(key);
    await expect(d.heading).toHaveText('第1問');
    await expect(d.x).toBeFocused();
    await expect(d.judge).toBeVisible();
    await expect(d.pose).toBeHidden();
    const problem = await captions(page);
    const right = await rightAnswer(page);

    await typeAnswer(page, wrongAnswerTo(right));
    await expect(d.judge).toBeFocused();
    await page.keyboard.press(key);
    await expect(d.verdict).toHaveText('×');
    await expect(d.announcer).toContainText('不正解');
    await expect(d.x).toBeFocused();
    await expect(d.x).toHaveValue('');
    await expect(d.y).toHaveValue('');
    expect(await captions(page)).toEqual(problem);

    await typeAnswer(page, right);
    await page.keyboard.press(key);
    await expect(d.verdict).toHaveText('○');
    await expect(d.announcer).toContainText('正解');
    await expect(d.announcer).not.toContainText('不正解');
    await expect(d.pose).toBeFocused();
    await expect(d.judge).toBeHidden();
    await expect(d.x).toHaveValue('');
    await expect(d.y).toHaveValue('');
    expect(await captions(page)).toEqual(problem);

    await page.keyboard.press(key);
    await expect(d.heading).toHaveText('第2問');
    await expect(d.verdict).toHaveText('');
    await expect(d.x).toBeFocused();
  });
}

test('a mouse round: clicking into a box, typing, clicking the buttons', async ({ page }) => {
  const d = drill(page);
  await d.pose.click();
  await expect(d.heading).toHaveText('第1問');
  const right = await rightAnswer(page);
  await d.x.click();
  await page.keyboard.type(right.x);
  await d.y.click();
  await page.keyboard.type(right.y);
  await expect(d.x).toHaveValue(right.x);
  await d.judge.click();
  await expect(d.verdict).toHaveText('○');
  await expect(d.pose).toBeFocused();
  await d.pose.click();
  await expect(d.heading).toHaveText('第2問');
});

test('full-width answers are judged like ASCII ones', async ({ page }) => {
  const d = drill(page);
  await d.pose.click();
  const right = await rightAnswer(page);
  const wide = { x: fullWidth(right.x), y: fullWidth(right.y) };
  await d.x.fill(wide.x);
  await d.x.press('Enter');
  await d.y.fill(wide.y);
  await d.y.press('Enter');
  await expect(d.judge).toBeFocused();
  await page.keyboard.press('Enter');
  await expect(d.verdict).toHaveText('○');
});

// What Enter in the ｙ box leaves there: a "+" before a positive answer that
// has no sign yet, and nothing more.
const enterInY = [
  { typed: '3', after: '+3' },
  { typed: '+3', after: '+3' },
  { typed: '-3', after: '-3' },
  { typed: '+', after: '+' },
  { typed: '', after: '' },
  { typed: '３', after: '+３' },
  { typed: '＋３', after: '＋３' },
];
test('Enter in the ｙ box signs a positive answer once', async ({ page }) => {
  const d = drill(page);
  await page.keyboard.press('Enter');
  for (const { typed, after } of enterInY) {
    // Clicking into the box blanks it for the next case.
    await d.y.click();
    await expect(d.y).toHaveValue('');
    await page.keyboard.type(typed);
    await page.keyboard.press('Enter');
    await expect.soft(d.y, `typed ${JSON.stringify(typed)}`).toHaveValue(after);
    await expect.soft(d.judge, `typed ${JSON.stringify(typed)}`).toBeFocused();
  }
});

// Plays right answers until a problem fits, so that the case under test is
// met on a real problem rather than a made-up one.
async function poseUntil(page, wanted) {
  const d = drill(page);
  for (let round = 0; round < 400; ++round) {
    await d.pose.click();
    const right = await rightAnswer(page);
    if (wanted(right)) return right;
    await typeAnswer(page, right);
    await page.keyboard.press('Enter');
    await expect(d.verdict).toHaveText('○');
  }
  throw new Error('no such problem came up');
}

test('a signed positive ｙ answer is not doubled by Enter and is right', async ({ page }) => {
  const d = drill(page);
  const right = await poseUntil(page, (a) => Number(a.y) > 1);
  await typeAnswer(page, { x: right.x, y: `+${right.y}` });
  await expect(d.y).toHaveValue(`+${right.y}`);
  await page.keyboard.press('Enter');
  await expect(d.verdict).toHaveText('○');
});

test('a lone "+" stands for 1 and a lone "-" for -1', async ({ page }) => {
  const d = drill(page);
  const right = await poseUntil(page, (a) => a.y === '1' || a.x === '-1');
  const answer = {
    x: right.x === '-1' ? '-' : right.x,
    y: right.y === '1' ? '+' : right.y,
  };
  await typeAnswer(page, answer);
  if (answer.y === '+') await expect(d.y).toHaveValue('+');
  await page.keyboard.press('Enter');
  await expect(d.verdict).toHaveText('○');

  // The same lone sign where the answer is not 1 is wrong.
  const other = await poseUntil(page, (a) => a.y !== '1' && a.y !== '0');
  await typeAnswer(page, { x: other.x, y: '+' });
  await page.keyboard.press('Enter');
  await expect(d.verdict).toHaveText('×');
});

test('a held Enter poses once and judges once', async ({ page }) => {
  const d = drill(page);
  // The first press poses; the repeats land in the χ box and must not move on.
  for (let i = 0; i < 6; ++i) await page.keyboard.down('Enter');
  await page.keyboard.up('Enter');
  await expect(d.heading).toHaveText('第1問');
  await expect(d.x).toBeFocused();
  await expect(d.verdict).toHaveText('');

  const wrong = wrongAnswerTo(await rightAnswer(page));
  await page.keyboard.type(wrong.x);
  await page.keyboard.press('Enter');
  await page.keyboard.type(wrong.y);
  // Held in the ｙ box: the first press moves to 判定, the repeats must not
  // judge.
  for (let i = 0; i < 6; ++i) await page.keyboard.down('Enter');
  await page.keyboard.up('Enter');
  await expect(d.judge).toBeFocused();
  await expect(d.verdict).toHaveText('');

  // Held on 判定: one verdict, the focus back in the χ box and left there.
  for (let i = 0; i < 6; ++i) await page.keyboard.down('Enter');
  await page.keyboard.up('Enter');
  await expect(d.verdict).toHaveText('×');
  await expect(d.x).toBeFocused();
  expect(await focusedId(page)).toBe('Text1');
});
