// What every browser test needs: opening the page and finding its controls
// as a learner sees them, and working out the right answer to what it shows.
import { expect } from '@playwright/test';

export const PROBLEM_CELLS = ['Label1', 'Label3', 'Label4', 'Label5', 'Label6', 'Label7'];

export async function openDrill(page) {
  await page.goto('./');
  await expect(page.locator('html')).toHaveAttribute('data-ready', '1');
}

// The controls, found by role and accessible name where they have one.
export function drill(page) {
  return {
    pose: page.getByRole('button', { name: '出題' }),
    judge: page.getByRole('button', { name: '判定' }),
    x: page.getByRole('textbox', { name: '答えの χ の係数' }),
    y: page.getByRole('textbox', { name: '答えの ｙ の係数' }),
    heading: page.locator('#Label1'),
    verdict: page.locator('#Label14'),
    announcer: page.locator('#announcer'),
  };
}

// The id of the element that holds the keyboard focus.
export async function focusedId(page) {
  return page.evaluate(() => document.activeElement?.id ?? '');
}

// A χ-column caption: "" stands for 1 and "-" for -1.
function xCoefficient(text) {
  if (text === '') return 1;
  if (text === '-') return -1;
  return strictInteger(text);
}

// A ｙ-column caption always carries its sign: "+" is 1 and "-" is -1.
function yCoefficient(text) {
  if (text === '+') return 1;
  if (text === '-') return -1;
  return strictInteger(text);
}

function strictInteger(text) {
  if (!/^[+-]?[0-9]+$/.test(text)) throw new Error(`not a coefficient: ${JSON.stringify(text)}`);
  return Number(text);
}

// The problem as the page shows it, read back from its captions the way a
// learner reads the column calculation.
export function problemFromCaptions(captions) {
  const [, mark, a1, b1, a2, b2] = captions;
  if (mark !== '＋)' && mark !== '－)') throw new Error(`not an operator mark: ${mark}`);
  return {
    sign: mark === '＋)' ? 1 : -1,
    a1: xCoefficient(a1),
    b1: yCoefficient(b1),
    a2: xCoefficient(a2),
    b2: yCoefficient(b2),
  };
}

export function rightAnswerTo(problem) {
  return {
    x: String(problem.a1 + problem.sign * problem.a2),
    y: String(problem.b1 + problem.sign * problem.b2),
  };
}

export async function captions(page) {
  return page.evaluate(
    (ids) => ids.map((id) => document.getElementById(id).textContent),
    PROBLEM_CELLS,
  );
}

export async function shownProblem(page) {
  return problemFromCaptions(await captions(page));
}

export async function rightAnswer(page) {
  return rightAnswerTo(await shownProblem(page));
}

// A wrong answer: the right ｙ coefficient, off by one.
export function wrongAnswerTo(answer) {
  return { x: answer.x, y: String(Number(answer.y) + 1) };
}

// The same text in full-width digits and signs, as a Japanese input method
// commits it.
export function fullWidth(text) {
  return [...text]
    .map((c) => (c >= '!' && c <= '~' ? String.fromCharCode(c.charCodeAt(0) + 0xfee0) : c))
    .join('');
}

// Types an answer as a keyboard learner does: χ, Enter, ｙ, Enter; the focus
// is then on 判定.
export async function typeAnswer(page, answer) {
  await page.keyboard.type(answer.x);
  await page.keyboard.press('Enter');
  await page.keyboard.type(answer.y);
  await page.keyboard.press('Enter');
}
