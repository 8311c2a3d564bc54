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

async function openOnTheWorkedExample(driver) {
  await driver.page.addInitScript(
    ([wall, steady]) => {
      Date.now = () => wall;
      performance.now = () => steady;
    },
    [TIME_OF_DAY_MS, STEADY_MS],
  );
  await openDrill(driver);
}

// Stopping the clocks needs a script run before the page's own.
const noInitScript = [
  ({ engine }) => engine === 'webkitgtk',
  'WebDriver runs no script before the page\'s own, which would stop its clocks',
];

test.describe('with the clocks stopped where the first problem is the worked example', () => {
  test.skip(...noInitScript);
  test.beforeEach(async ({ driver }) => openOnTheWorkedExample(driver));

  const answers = [
    { x: '4', y: '-5', verdict: '○' },
    { x: '4', y: '+5', verdict: '×' },
    { x: '４', y: '－５', verdict: '○' },
    { x: '4.0', y: '-5', verdict: '○' },
    { x: '4χ', y: '-5ｙ', verdict: '○' },
    { x: '4', y: '5', verdict: '×' },
  ];
  for (const { x, y, verdict } of answers) {
    test(`answered ${x} and ${y}: ${verdict}`, async ({ driver, page }) => {
      const d = drill(page);
      await page.keyboard.press('Enter');
      expect(await captions(driver)).toEqual(WORKED_EXAMPLE);
      expect(await rightAnswer(driver)).toEqual({ x: '4', y: '-5' });
      await typeAnswer(driver, { x, y });
      await page.keyboard.press('Enter');
      await expect(d.verdict).toHaveText(verdict);
    });
  }
});

// What a screen reader finds on the page: the names and readings the desktop
// window gives its controls, the rows read whole, and the news of each event
// in the live region.
test.describe('a screen reader on the worked example', () => {
  test.skip(...noInitScript);
  test.beforeEach(async ({ driver }) => openOnTheWorkedExample(driver));

  test('reads the same names and readings as the desktop window', async ({ driver, page }) => {
    const d = drill(page);
    await expect(page.getByRole('img', { name: 'Temarik 文字式のたし算・ひき算ドリル' })).toBeVisible();
    await expect(page.getByRole('img', { name: '筆算で練習しよう' })).toBeVisible();
    await expect(d.pose).toHaveAccessibleDescription('新しい問題を出します');

    await d.pose.press('Enter');
    await expect(d.announcer).toHaveText(/^\s*第1問、3χ マイナス ｙ ひく マイナス χ プラス 4ｙ\s*$/);
    // The rows are read whole, as text, from their readings; the cells
    // that show them are hidden from screen readers.
    await expect(page.locator('#Reading1')).toHaveText('3χ マイナス ｙ');
    await expect(page.locator('#Reading1')).toHaveAccessibleDescription('1行目の式');
    await expect(page.locator('#Reading2')).toHaveText('ひく マイナス χ プラス 4ｙ');
    await expect(page.locator('#Reading2')).toHaveAccessibleDescription('1行目と2行目の計算 2行目の式');
    for (const cell of ['Label3', 'Label4', 'Label5', 'Label6', 'Label7', 'Label14']) {
      await expect(page.locator(`#${cell}`)).toHaveAttribute('aria-hidden', 'true');
    }
    await expect(page.locator('#Label1')).toHaveAccessibleDescription('問題の番号');
    await expect(d.judge).toHaveAccessibleDescription('答えを判定します');

    await typeAnswer(driver, { x: '4', y: '5' });
    await page.keyboard.press('Enter');
    await expect(page.locator('#Reading14')).toHaveText('不正解');
    await expect(page.locator('#Reading14')).toHaveAccessibleDescription('判定の結果');
    // The verdict first, then the answer as typed (the boxes are emptied)
    // and what went wrong: the ｙ column, with the wrong sign; then the run
    // of practice it offers, which the window names by its key instead.
    await expect(d.announcer).toHaveText(
      /^\s*不正解。同じ問題をもう一度。あなたの答え：4\u2060χ \+\u20605\u2060ｙ\sχ の係数は合っています。ｙ の係数を見直そう。ｙ の係数は、絶対値は合っていますが、符号が反対です。「にがて練習」で、同じところを練習できます。\s*$/);
    await expect(page.locator('#HelpText')).toHaveText(
      'あなたの答え：4\u2060χ +\u20605\u2060ｙ\nχ の係数は合っています。ｙ の係数を見直そう。ｙ の係数は、絶対値は合っていますが、符号が反対です。');

    await typeAnswer(driver, { x: '4', y: '-5' });
    await page.keyboard.press('Enter');
    await expect(page.locator('#Reading14')).toHaveText('正解');
    await expect(d.announcer).toHaveText(/^\s*正解。出題で次の問題へ\s*$/);
  });
});
