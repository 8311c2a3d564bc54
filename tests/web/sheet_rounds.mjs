// The drill opened at a printed sheet's address, as a learner opens it from
// the code on their sheet with a tablet's camera: the sheet's problems
// posed in order with the rows the print page draws for it, judged as
// every problem is, the screen laid out as without a sheet, and an address
// that a link or a hand has broken still giving a drill that plays. Played
// on the served site (sheet.test.mjs) and on the drill in one file opened
// from disk (tests/single_file/sheet_file.test.mjs); `drillPage` is the
// page's name beside the print page.
import { test, expect } from './fixtures.mjs';
import { captions, look, poll, rightAnswer, shows, typeAnswer, wrongAnswerTo } from './drill_page.mjs';

// MiniBrowser's window will not go narrower than this.
export const WEBKITGTK_NARROWEST = 447;

export const SIZES = [
  { device: 'a tablet', viewport: { width: 768, height: 1024 } },
  { device: 'a phone', viewport: { width: 390, height: 844 } },
];

export function skipNarrowerThanWebKitGTK(driver, viewport) {
  test.skip(
    driver.engine === 'webkitgtk' && viewport.width < WEBKITGTK_NARROWEST,
    `MiniBrowser's window is never narrower than ${WEBKITGTK_NARROWEST} px`,
  );
}

async function open(driver, url) {
  driver.sites.add(new URL(url).origin);
  await driver.goto(url);
  await poll(() => driver.evaluate(() => document.documentElement.dataset.ready)).toBe('1');
}

export async function openDrillAt(driver, drillPage, query, site = driver.baseURL) {
  await open(driver, new URL(`${drillPage}${query}`, site).href);
}

// The first sheet the print page draws for its address's settings, and its
// key, read from the page as a teacher sees them: the sheet's number, and
// each problem as the drill's captions would show it (the operator mark,
// then the coefficients as written) with the key's answer.
export async function printedSheet(driver, query, site = driver.baseURL) {
  await open(driver, new URL(`${driver.printPage}${query}`, site).href);
  return driver.evaluate(() => {
    const terms = (row) => {
      const found = /^\s*(＋\)|－\))?\s*(\S*)χ\s+(\S*)ｙ\s*$/.exec(row.textContent);
      if (!found) throw new Error(`not a row of the column form: ${JSON.stringify(row.textContent)}`);
      return { mark: found[1] ?? '', x: found[2], y: found[3] };
    };
    const rows = (sheet) => [...sheet.querySelectorAll('.problem')].map((p) => [...p.querySelectorAll('.row')]);
    const sheet = document.querySelector('.sheet:not(.key)');
    const key = document.querySelector('.sheet.key');
    const answers = rows(key).map(([, , answer]) => terms(answer));
    return {
      number: Number(/No\.(\d+)/.exec(sheet.getAttribute('aria-label'))[1]),
      problems: rows(sheet).map(([first, second], i) => {
        const [a, b] = [terms(first), terms(second)];
        return { captions: [b.mark, a.x, a.y, b.x, b.y], answer: { x: answers[i].x, y: answers[i].y } };
      }),
    };
  });
}

// 出題 by Enter, where the focus is at the start and after every right
// answer; the problem posed is the sheet's `n`th, as printed.
async function posesAsPrinted(driver, problem, n) {
  await driver.press('Enter');
  await shows(driver, { heading: `第${n}問`, focus: 'Text1', verdict: '' }, `problem ${n}`);
  expect(await captions(driver), `problem ${n}`).toEqual([`第${n}問`, ...problem.captions]);
}

// After a sheet's last problem with some wrong, the focus goes to doing
// those again (`focus`), not to 出題.
async function answeredRight(driver, problem, n, focus = 'Command1') {
  await typeAnswer(driver, problem.answer);
  await driver.press('Enter');
  await shows(driver, { verdict: '○', focus, heading: `第${n}問` }, `problem ${n}, the key's answer`);
}

async function answeredWrong(driver, problem, n) {
  await typeAnswer(driver, wrongAnswerTo(problem.answer));
  await driver.press('Enter');
  await shows(driver, { verdict: '×', focus: 'Text1', x: '', y: '' }, `problem ${n}, a wrong answer`);
  expect(await captions(driver), `problem ${n} after a wrong answer`).toEqual([`第${n}問`, ...problem.captions]);
}

// Every problem of the sheet in order, each answered with its key's
// answer, the first and the last after a wrong one; then the drill goes
// on with a problem of its own, of the one operation asked for (`ops`,
// 'add' or 'sub') if any.
export async function playsTheSheet(driver, drillPage, { number, problems, ops }) {
  const asked = ops ? `&ops=${ops}` : '';
  const printed = await printedSheet(driver, `?problems=${problems}${asked}&sheets=1&from=${number}&answers=1`);
  expect(printed.number).toBe(number);
  expect(printed.problems).toHaveLength(problems);
  await openDrillAt(driver, drillPage, `?sheet=${number}&problems=${problems}${asked}`);
  const title = await driver.evaluate(() => document.title);
  expect(title).toContain(`No.${number}`);
  expect(title).toContain('Temarik');
  for (const [i, problem] of printed.problems.entries()) {
    const n = i + 1;
    await posesAsPrinted(driver, problem, n);
    if (n === 1) expect((await look(driver)).news).toContain(`No.${number}`);
    if (n === 1 || n === problems) await answeredWrong(driver, problem, n);
    await answeredRight(driver, problem, n, n === problems ? 'Again' : 'Command1');
  }
  // The news of the last right answer says the sheet is done; Enter does
  // the wrong ones again, which end with their own line.
  expect((await look(driver)).news).toContain(`No.${number}`);
  const redone = [1, problems].filter((n, i, all) => all.indexOf(n) === i);
  for (const [i, n] of redone.entries()) {
    await driver.press('Enter');
    await shows(driver, { heading: `第${n}問`, focus: 'Text1', verdict: '' }, `problem ${n} again`);
    await answeredRight(driver, printed.problems[n - 1], n, i + 1 === redone.length ? 'Again' : 'Command1');
  }
  const redoLine = `やり直し ${redone.length}\u00a0問中 ${redone.length}\u00a0問 ○。`;
  expect(await driver.evaluate(() => document.getElementById('SheetLine').textContent)).toContain(redoLine);
  // 出題 goes on to the drill's own problems.
  await driver.click('Command1');
  await shows(driver, { heading: `第${problems + 1}問`, focus: 'Text1', verdict: '' });
  if (ops) expect((await captions(driver))[1], 'the drill\'s own problem').toBe(ops === 'add' ? '＋)' : '－)');
}

// Every element of the page with an id: whether it shows, and where.
function layout(driver) {
  return driver.evaluate(() =>
    [...document.body.querySelectorAll('[id]')].map((e) => {
      const r = e.getBoundingClientRect();
      return { id: e.id, inDrill: e.matches('#Form1 [id]'), inHelp: e.matches('#Help [id]'), shown: e.checkVisibility(), box: [r.left, r.top, r.width, r.height].map((v) => Math.round(v * 100) / 100) };
    }));
}

// The screen of the page with no address, and of the sheet's page, before
// and after the first problem: the same elements of the drill shown in the
// same places. Beside it the sheet's page shows where the learner is on the
// sheet, in the help's room, which the page with no address keeps empty.
export async function laidOutAsWithoutASheet(driver, drillPage) {
  const seen = {};
  for (const query of ['', '?sheet=101&problems=12']) {
    await openDrillAt(driver, drillPage, query);
    const before = await layout(driver);
    await driver.press('Enter');
    // 出題 stays, on its way out, until the browser has rendered the move.
    await shows(driver, { heading: '第1問', focus: 'Text1', pose: false, judge: true });
    seen[query] = { before, after: await layout(driver) };
  }
  const shown = (boxes) => boxes.filter((b) => b.shown && b.inDrill).map((b) => b.id).sort();
  expect(shown(seen[''].before)).toEqual(['Command1', 'Image1', 'Image2']);
  const helpRoom = (b) => b.id === 'Help' || b.inHelp;
  const sheet = seen['?sheet=101&problems=12'];
  for (const when of ['before', 'after']) {
    expect(sheet[when].filter((b) => !helpRoom(b)), when).toEqual(seen[''][when].filter((b) => !helpRoom(b)));
    const shownInHelp = (boxes) => boxes.filter((b) => helpRoom(b) && b.shown).map((b) => b.id);
    expect(shownInHelp(seen[''][when]), when).toEqual([]);
    expect(shownInHelp(sheet[when]), when).toEqual(['Help', 'SheetLine']);
    const room = (boxes) => boxes.find((b) => b.id === 'Help').box;
    const form = sheet[when].find((b) => b.id === 'Form1').box;
    const [left, top] = room(sheet[when]);
    expect(top >= form[1] + form[3] - 0.5 || left >= form[0] + form[2] - 0.5, when).toBe(true);
  }
}

// Addresses as a link, a hand or a copy may leave them, and whether the
// drill poses a sheet for them: the print page's sheet for the same
// settings when it draws one from the given number, and none where the
// print page would have chosen a number of its own.
export const BROKEN_ADDRESSES = [
  { query: '?sheet=abc&problems=12', sheet: false },
  { query: '?sheet=0&problems=12', sheet: true },
  { query: '?sheet=100000&problems=12', sheet: true },
  { query: '?sheet=101&problems=99', sheet: true },
  { query: '?sheet=101&problems=-1', sheet: true },
  { query: '?sheet=%EF%BC%91%EF%BC%90%EF%BC%91&problems=%EF%BC%95', sheet: true },
  { query: '?sheet=101&problems=', sheet: true },
  { query: '?sheet=101', sheet: true },
  { query: '?sheet=&problems=', sheet: false },
  { query: '?problems=12', sheet: false },
];

// The drill at a broken address plays: its first problem is the one the
// print page draws first for the same settings, or one of its own, and the
// key's answer, or the test's own sum, is right.
export async function playsAtBrokenAddress(driver, drillPage, { query, sheet }) {
  const given = new URLSearchParams(query);
  const settings = new URLSearchParams({ from: given.get('sheet'), sheets: 1, answers: 1 });
  if (given.has('problems')) settings.set('problems', given.get('problems'));
  const printed = sheet ? await printedSheet(driver, `?${settings}`) : null;
  await openDrillAt(driver, drillPage, query);
  const title = await driver.evaluate(() => document.title);
  await driver.press('Enter');
  await shows(driver, { heading: '第1問', focus: 'Text1' });
  if (printed) {
    expect(title).toContain(`No.${printed.number}`);
    expect((await captions(driver)).slice(1)).toEqual(printed.problems[0].captions);
    await answeredRight(driver, printed.problems[0], 1);
    // A sheet of one problem is done with it.
    expect((await look(driver)).news.includes(`No.${printed.number}`)).toBe(printed.problems.length === 1);
  } else {
    expect(title).toBe('Temarik');
    await typeAnswer(driver, await rightAnswer(driver));
    await driver.press('Enter');
    await shows(driver, { verdict: '○', focus: 'Command1' });
  }
}
