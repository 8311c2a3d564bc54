// The worked example of the rules: (3χ -ｙ) － (-χ +4ｙ) is 4χ -5ｙ.
import { test, expect } from './fixtures.mjs';
import {
  captions,
  drill,
  openDrill,
  problemFromCaptions,
  rightAnswer,
  rightAnswerTo,
  typeAnswer,
} from './drill_page.mjs';

const WORKED_EXAMPLE = ['第1問', '－)', '3', '-', '-', '+4'];

test('the captions of the worked example read back as the problem it is', () => {
  expect(problemFromCaptions(WORKED_EXAMPLE)).toEqual({ sign: -1, a1: 3, b1: -1, a2: -1, b2: 4 });
  expect(rightAnswerTo(problemFromCaptions(WORKED_EXAMPLE))).toEqual({ x: '4', y: '-5' });
});

// The page seeds its random source from the time of day and the steady clock
// when it loads. With both clocks stopped at these readings its first
// problem is the worked example (found by trying the drill's own drawing of
// problems over successive milliseconds of the time of day).
const TIME_OF_DAY_MS = 1767225637491;
const STEADY_MS = 1000;

test.describe('with the clocks stopped where the first problem is the worked example', () => {
  test.beforeEach(async ({ page }) => {
    await page.addInitScript(
      ([wall, steady]) => {
        Date.now = () => wall;
        performance.now = () => steady;
      },
      [TIME_OF_DAY_MS, STEADY_MS],
    );
    await openDrill(page);
  });

  const answers = [
    { x: '4', y: '-5', verdict: '○' },
    { x: '4', y: '+5', verdict: '×' },
    { x: '４', y: '－５', verdict: '○' },
    { x: '4.0', y: '-5', verdict: '○' },
    { x: '4χ', y: '-5ｙ', verdict: '○' },
    { x: '4', y: '5', verdict: '×' },
  ];
  for (const { x, y, verdict } of answers) {
    test(`answered ${x} and ${y}: ${verdict}`, async ({ page }) => {
      const d = drill(page);
      await page.keyboard.press('Enter');
      expect(await captions(page)).toEqual(WORKED_EXAMPLE);
      expect(await rightAnswer(page)).toEqual({ x: '4', y: '-5' });
      await typeAnswer(page, { x, y });
      await page.keyboard.press('Enter');
      await expect(d.verdict).toHaveText(verdict);
    });
  }
});
