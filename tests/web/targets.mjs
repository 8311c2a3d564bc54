// What a learner presses or taps on the page: 出題, 判定, the two answer
// boxes, on a printed sheet つぎへ and まちがえた問題をもう一度, the run of
// practice its result offers beside it and the press that leaves the run,
// and the presses that hand the result on (先生に送る where the sheet's
// code carried the teacher's form, 結果をコピー, and 共有 on a device that
// shares, which the test gives the page), each measured as it is shown
// while a sheet of one problem is played through.
import { expect } from '@playwright/test';
import { rightAnswer, shows, typeAnswer, wrongAnswerTo } from './drill_page.mjs';
import { openDrillAt } from './sheet_rounds.mjs';
import { FORM_CODE } from './handed_result.mjs';

export const TARGETS = ['Command1', 'Command2', 'Text1', 'Text2', 'Next', 'Again', 'Practice', 'Leave', 'Send', 'Copy', 'Share'];

// The scale and the stage (in the drill's pixels) the page lays out for a
// viewport, the drill with the room for its help: the largest scale at
// which both fit, unless that makes the targets, 33 px high, smaller than
// 24 CSS px; then the room gives way, and the drill keeps 0.73 (or the
// largest at which it fits alone, if smaller).
export function stageFor({ width, height }) {
  const [roomWidth, roomHeight] = width * 397 >= height * 448 ? [160, 0] : [0, 150];
  const withRoom = Math.min(width / (288 + roomWidth), height / (247 + roomHeight));
  const alone = Math.min(width / 288, height / 247);
  const scale = Math.max(withRoom, Math.min(alone, 0.73));
  return { scale, stage: [Math.min(288 + roomWidth, width / scale), Math.min(247 + roomHeight, height / scale)] };
}

// The boxes of the ids shown now, with the drill's and the help's, and the
// viewport's size.
function boxesNow(driver) {
  return driver.evaluate((ids) => {
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const shown = {};
    for (const id of ids) {
      const e = document.getElementById(id);
      if (e.checkVisibility()) shown[id] = box(e);
    }
    const help = document.getElementById('Help');
    return {
      shown,
      form: box(document.getElementById('Form1')),
      help: help.checkVisibility() ? box(help) : null,
      viewport: [innerWidth, innerHeight],
    };
  }, TARGETS);
}

// Every target's box, each taken while it is shown: 出題 before the
// problem, 判定 and the boxes with it, つぎへ after a ×, まちがえた問題をもう一度
// and まちがえた種類を練習 with the presses that hand the result on once
// the sheet is done, 練習をやめる in the run that starts; with the drill's
// and the help's boxes at the ×.
export async function targetBoxes(driver) {
  // The drill's own page, served or in one file: the address beside it.
  await openDrillAt(driver, '', `?sheet=101&problems=1&form=${FORM_CODE}`);
  await driver.evaluate(() => {
    navigator.share = async () => {};
  });
  const boxes = {};
  const take = async () => {
    const seen = await boxesNow(driver);
    Object.assign(boxes, seen.shown);
    return seen;
  };
  await take();
  // By keys, as a zoomed page in MiniBrowser is not clicked where it is
  // drawn through WebDriver: the focus starts on 出題 and goes to the χ box.
  await driver.press('Enter');
  await shows(driver, { heading: '第1問', focus: 'Text1', judge: true, boxes: true });
  await take();
  const right = await rightAnswer(driver);
  await typeAnswer(driver, wrongAnswerTo(right));
  await driver.press('Enter');
  await shows(driver, { verdict: '×' });
  const atWrong = await take();
  await typeAnswer(driver, right);
  await driver.press('Enter');
  await shows(driver, { verdict: '○', focus: 'Again' });
  await take();
  // まちがえた種類を練習 follows in the Tab order.
  await driver.press('Tab');
  await driver.press('Enter');
  await shows(driver, { heading: '第2問', focus: 'Text1' });
  await take();
  expect(Object.keys(boxes).sort(), 'the targets seen').toEqual([...TARGETS].sort());
  return { boxes, form: atWrong.form, help: atWrong.help, viewport: atWrong.viewport };
}

// Each target at least `least` CSS pixels wide and high.
export function expectTargetsAtLeast(boxes, least) {
  for (const id of TARGETS) {
    expect.soft(boxes[id].width, `${id}'s width`).toBeGreaterThanOrEqual(least);
    expect.soft(boxes[id].height, `${id}'s height`).toBeGreaterThanOrEqual(least);
  }
}
