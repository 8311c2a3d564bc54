// What every browser test needs: opening the page, reading it as a learner
// sees it, and working out the right answer to what it shows. Each takes the
// test's driver (fixtures.mjs), whatever the engine.
import { expect } from '@playwright/test';

// Playwright's own polls look again after 100, 250 and 500 ms and then once
// a second, so a page that changes a moment after the first look is seen up
// to a second late, at every wait of every test. The tests' polls look every
// 50 ms at first, then every 100 ms.
export const POLL_INTERVALS = [50, 50, 100];

export function poll(probe, options = {}) {
  return expect.poll(probe, { intervals: POLL_INTERVALS, ...options });
}

export const PROBLEM_CELLS = ['Label1', 'Label3', 'Label4', 'Label5', 'Label6', 'Label7'];

export async function openDrill(driver, site = driver.baseURL) {
  // A test that works on Playwright's own page passes that instead.
  if (!driver.sites) {
    await driver.goto('./');
    await expect(driver.locator('html')).toHaveAttribute('data-ready', '1');
    return;
  }
  driver.sites.add(new URL(site).origin);
  await driver.goto(site);
  await poll(() => driver.evaluate(() => document.documentElement.dataset.ready)).toBe('1');
}

// The drill as a learner sees it, read in one go: the heading, the verdict
// mark, the boxes, which controls are shown, where the focus is and what
// the live region last said.
export async function look(driver) {
  return driver.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    const active = document.activeElement;
    return {
      heading: $('Label1').textContent,
      verdict: $('Label14').textContent,
      x: $('Text1').value,
      y: $('Text2').value,
      focus: active && active !== document.body ? active.id : '',
      pose: $('Command1').checkVisibility(),
      judge: $('Command2').checkVisibility(),
      boxes: $('Text1').checkVisibility() && $('Text2').checkVisibility(),
      news: $('announcer').textContent.trim(),
    };
  });
}

// Waits until the service worker controls the page: from then on the page
// opens and plays with the network off.
export async function untilControlled(driver) {
  await poll(() => driver.evaluate(() => Boolean(navigator.serviceWorker?.controller)), {
    timeout: 20_000,
  }).toBe(true);
}

// Waits until the service worker controls the page and has also kept the
// pictures the page shows and its icon, which the page names to it once
// loaded: from then on the page opens whole with the network off. On a busy
// machine the pictures may still be on their way a moment after the worker
// has taken over.
export async function untilOffline(driver) {
  await untilControlled(driver);
  const kept = () => driver.evaluate(async () => {
    const shown = [...document.images].map((image) => image.currentSrc).filter(Boolean);
    const icon = document.querySelector('link[rel~=icon]')?.href;
    const found = await Promise.all([...shown, icon].filter(Boolean).map((url) => caches.match(url)));
    return found.every(Boolean);
  });
  await poll(kept, { message: 'the pictures shown and the icon kept', timeout: 20_000 }).toBe(true);
}

// A learner who sees the ○ before pressing 出題, where it appeared, presses
// it later than a double click's second press would come (the page takes
// none within 500 ms of the press that showed it).
export function pastADoubleClick() {
  return new Promise((resolve) => setTimeout(resolve, 600));
}

// Waits until the drill shows what is wanted (a part of look()).
export async function shows(driver, wanted, message) {
  await poll(() => look(driver), { message }).toMatchObject(wanted);
}

// The controls, found by role and accessible name where they have one, for
// the tests that use Playwright's own page.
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
export async function focusedId(driver) {
  return driver.evaluate(() => document.activeElement?.id ?? '');
}

// A χ-column caption: "" stands for 1 and "-" for -1.
function xCoefficient(text) {
  if (text === '') return 1;
  if (text === '-') return -1;
  return strictInteger(text);
}

// A ｙ-column caption always carries its sign: "+" is 1 and "-" is -1.
export function yCoefficient(text) {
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

export async function captions(driver) {
  return driver.evaluate(
    (ids) => ids.map((id) => document.getElementById(id).textContent),
    PROBLEM_CELLS,
  );
}

export async function shownProblem(driver) {
  return problemFromCaptions(await captions(driver));
}

export async function rightAnswer(driver) {
  return rightAnswerTo(await shownProblem(driver));
}

// A wrong answer: the right ｙ coefficient, off by one, whether the right
// answer is worked out (rightAnswerTo) or read from a printed key, where 1
// and -1 are a lone sign and the box also takes an empty ｙ for 1.
export function wrongAnswerTo(answer) {
  const y = answer.y === '' ? 1 : yCoefficient(answer.y);
  return { x: answer.x, y: String(y + 1) };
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
export async function typeAnswer(driver, answer) {
  await driver.type(answer.x);
  await driver.press('Enter');
  await driver.type(answer.y);
  await driver.press('Enter');
}

// Holds back a file the page asks for (Playwright's own page; WebKitGTK's
// WebDriver cannot) until the test lets it through; by default the rules'
// WebAssembly. Resolves to the function that lets it through.
export async function holdBack(page, file = /\/temarik\.[0-9a-f]{12}\.wasm$/) {
  let release;
  const released = new Promise((resolve) => {
    release = resolve;
  });
  await page.route(file, async (route) => {
    await released;
    await route.continue();
  });
  return release;
}

// 出題 by Enter, where the focus is after the first paint and after every
// right answer: each call poses the drill's next problem, numbered one
// higher, and gives it with its right answer.
export function poserOfProblems(driver) {
  let posed = 0;
  return async () => {
    posed += 1;
    await driver.press('Enter');
    await shows(driver, { heading: `第${posed}問`, focus: 'Text1', verdict: '' });
    return [await shownProblem(driver), await rightAnswer(driver)];
  };
}
