// Whole rounds of the drill, played as a learner plays them, in every engine.
import { test, expect } from './fixtures.mjs';
import {
  captions,
  fullWidth,
  look,
  openDrill,
  pastADoubleClick,
  POLL_INTERVALS,
  rightAnswer,
  shows,
  typeAnswer,
  wrongAnswerTo,
} from './drill_page.mjs';

test.beforeEach(async ({ driver }) => {
  await openDrill(driver);
});

test('the page starts with only the banners and 出題, which has the focus', async ({ driver }) => {
  await shows(driver, { pose: true, judge: false, boxes: false, focus: 'Command1' });
  const shown = await driver.evaluate(() =>
    [...document.querySelectorAll('#Form1 [id]')]
      .filter((e) => e.checkVisibility())
      .map((e) => e.id)
      .sort());
  expect(shown).toEqual(['Command1', 'Image1', 'Image2']);
});

for (const key of ['Enter', 'Space']) {
  test(`a keyboard round, buttons pressed with ${key}`, async ({ driver }) => {
    await driver.press(key);
    await shows(driver, { heading: '第1問', focus: 'Text1', judge: true, pose: false });
    const problem = await captions(driver);
    const right = await rightAnswer(driver);

    await typeAnswer(driver, wrongAnswerTo(right));
    await shows(driver, { focus: 'Command2' });
    await driver.press(key);
    await shows(driver, { verdict: '×', focus: 'Text1', x: '', y: '' });
    expect((await look(driver)).news).toContain('不正解');
    expect(await captions(driver)).toEqual(problem);

    await typeAnswer(driver, right);
    await driver.press(key);
    await shows(driver, { verdict: '○', focus: 'Command1', judge: false, x: '', y: '' });
    expect((await look(driver)).news).toMatch(/^正解/);
    expect(await captions(driver)).toEqual(problem);

    await driver.press(key);
    await shows(driver, { heading: '第2問', verdict: '', focus: 'Text1' });
  });
}

// Enter in the ｙ box and 判定 pressed straight after it can both come
// before the browser next renders the page, while the ｙ box the focus has
// just left is still held as it was: 判定 then judges the answer typed and
// leaves both boxes blank for the next try. The two presses are made in one
// task of the page, so that the second always comes in that moment.
test('判定 pressed at once after the Enter that reached it leaves both boxes blank', async ({ driver }) => {
  await driver.press('Enter');
  await shows(driver, { heading: '第1問', focus: 'Text1' });
  const wrong = wrongAnswerTo(await rightAnswer(driver));
  await driver.type(wrong.x);
  await driver.press('Enter');
  await driver.type(wrong.y);
  await shows(driver, { focus: 'Text2', y: wrong.y });
  await driver.evaluate(() => {
    const enter = { key: 'Enter', code: 'Enter', bubbles: true, cancelable: true };
    document.getElementById('Text2').dispatchEvent(new KeyboardEvent('keydown', enter));
    document.getElementById('Command2').click();
  });
  await shows(driver, { verdict: '×', focus: 'Text1', x: '', y: '' });
  expect((await look(driver)).news).toContain('不正解');
});

// A learner (or a driver) faster than the page's rendering, or a page whose
// timers the browser holds back: the boxes the focus left stay held while
// the next rounds are typed, and every right answer must still be right.
test('rounds typed while the page has not rendered since are judged as typed', async ({ driver }) => {
  const stopped = await driver.evaluate(() => {
    window.heldBack = [];
    window.realTimers = [setTimeout, requestAnimationFrame];
    window.setTimeout = window.requestAnimationFrame = (callback) => window.heldBack.push(callback);
    return true;
  });
  expect(stopped).toBe(true);
  for (const problem of ['第1問', '第2問', '第3問']) {
    await driver.press('Enter');
    await shows(driver, { heading: problem, focus: 'Text1', x: '' });
    await typeAnswer(driver, await rightAnswer(driver));
    await driver.press('Enter');
    await shows(driver, { verdict: '○', focus: 'Command1' }, problem);
  }
  const heldBack = await driver.evaluate(() => {
    [window.setTimeout, window.requestAnimationFrame] = window.realTimers;
    return window.heldBack.length;
  });
  // Not idle: the page's own releases were among what was held back.
  expect(heldBack).toBeGreaterThan(0);
});

test('a mouse round: clicking into a box, typing, clicking the buttons', async ({ driver }) => {
  await driver.click('Command1');
  await shows(driver, { heading: '第1問' });
  const right = await rightAnswer(driver);
  await driver.click('Text1');
  await driver.type(right.x);
  await driver.click('Text2');
  await driver.type(right.y);
  await shows(driver, { x: right.x, y: right.y });
  await driver.click('Command2');
  await shows(driver, { verdict: '○', focus: 'Command1' });
  await pastADoubleClick();
  await driver.click('Command1');
  await shows(driver, { heading: '第2問' });
});

test('full-width answers are judged like ASCII ones', async ({ driver }) => {
  await driver.click('Command1');
  const right = await rightAnswer(driver);
  const wide = { x: fullWidth(right.x), y: fullWidth(right.y) };
  await driver.insertText(wide.x);
  await driver.press('Enter');
  await driver.insertText(wide.y);
  await driver.press('Enter');
  await shows(driver, { focus: 'Command2', x: wide.x });
  await driver.press('Enter');
  await shows(driver, { verdict: '○' });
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
  { typed: 'ー３', after: 'ー３' },
];
test('Enter in the ｙ box signs a positive answer once', async ({ driver }) => {
  await driver.press('Enter');
  for (const { typed, after } of enterInY) {
    // Clicking into the box blanks it for the next case.
    await driver.click('Text2');
    await shows(driver, { y: '', focus: 'Text2' });
    await driver.insertText(typed);
    await driver.press('Enter');
    await expect
      .soft.poll(() => look(driver), { message: `typed ${JSON.stringify(typed)}`, intervals: POLL_INTERVALS })
      .toMatchObject({ y: after, focus: 'Command2' });
  }
});

// Plays right answers until a problem fits, so that the case under test is
// met on a real problem rather than a made-up one.
async function poseUntil(driver, wanted) {
  for (let round = 0; round < 400; ++round) {
    await driver.click('Command1');
    await shows(driver, { focus: 'Text1' });
    const right = await rightAnswer(driver);
    if (wanted(right)) return right;
    await typeAnswer(driver, right);
    await driver.press('Enter');
    await shows(driver, { verdict: '○' });
  }
  throw new Error('no such problem came up');
}

test('a signed positive ｙ answer is not doubled by Enter and is right', async ({ driver }) => {
  const right = await poseUntil(driver, (a) => Number(a.y) > 1);
  await typeAnswer(driver, { x: right.x, y: `+${right.y}` });
  await shows(driver, { y: `+${right.y}` });
  await driver.press('Enter');
  await shows(driver, { verdict: '○' });
});

// A Japanese input method types the minus key as the long-vowel mark ー in
// hiragana mode: "ー５" reads as -5.
test('ー and the minus signs all read as a minus', async ({ driver }) => {
  for (const minus of ['ー', '－', '\u2212']) {
    const right = await poseUntil(driver, (a) => Number(a.y) < 0);
    const y = minus + fullWidth(String(-Number(right.y)));
    await driver.insertText(fullWidth(right.x));
    await driver.press('Enter');
    await driver.insertText(y);
    await driver.press('Enter');
    await shows(driver, { focus: 'Command2', y });
    await driver.press('Enter');
    await shows(driver, { verdict: '○' }, `answered ${right.x} and ${y}`);
  }
});

test('a lone "+" stands for 1 and a lone "-" for -1', async ({ driver }) => {
  const right = await poseUntil(driver, (a) => a.y === '1' || a.x === '-1');
  const answer = {
    x: right.x === '-1' ? '-' : right.x,
    y: right.y === '1' ? '+' : right.y,
  };
  await typeAnswer(driver, answer);
  if (answer.y === '+') await shows(driver, { y: '+' });
  await driver.press('Enter');
  await shows(driver, { verdict: '○' });

  // The same lone sign where the answer is not 1 is wrong.
  const other = await poseUntil(driver, (a) => a.y !== '1' && a.y !== '0');
  await typeAnswer(driver, { x: other.x, y: '+' });
  await driver.press('Enter');
  await shows(driver, { verdict: '×' });
});

test('a held Enter poses once and judges once', async ({ driver }) => {
  // The first press poses; the repeats land in the χ box and must not move on.
  for (let i = 0; i < 6; ++i) await driver.down('Enter');
  await driver.up('Enter');
  await shows(driver, { heading: '第1問', focus: 'Text1', verdict: '' });

  const wrong = wrongAnswerTo(await rightAnswer(driver));
  await driver.type(wrong.x);
  await driver.press('Enter');
  await driver.type(wrong.y);
  // Held in the ｙ box: the first press moves to 判定, the repeats must not
  // judge.
  for (let i = 0; i < 6; ++i) await driver.down('Enter');
  await driver.up('Enter');
  await shows(driver, { focus: 'Command2', verdict: '' });

  // Held on 判定: one verdict, the focus back in the χ box and left there.
  for (let i = 0; i < 6; ++i) await driver.down('Enter');
  await driver.up('Enter');
  await shows(driver, { verdict: '×', focus: 'Text1' });
});
