// 出題 and 判定 stand in one place, each giving way to the other: a double
// click (or a double tap) on one lands its second press on the other, which
// the learner has not yet seen, and that press must do nothing.
import { test, expect } from './fixtures.mjs';
import { look, openDrill, pastADoubleClick, poll, rightAnswer, shows, typeAnswer, wrongAnswerTo } from './drill_page.mjs';

// The middle of the place the two buttons share.
async function buttonsPlace(driver) {
  return driver.evaluate(() => {
    const r = document.getElementById('Command1').getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
}

// Presses twice, then waits until the page has taken both clicks: whatever
// the second one does is done by then.
async function pressTwice(driver, at, pointer) {
  await driver.evaluate(() => {
    if (self.clicksSeen === undefined) {
      addEventListener('click', () => { self.clicksSeen += 1; });
      addEventListener('pointerdown', (event) => self.pointersSeen.add(event.pointerType), true);
    }
    self.clicksSeen = 0;
    self.pointersSeen = new Set();
  });
  await driver.pressAt(at.x, at.y, { pointer, times: 2 });
  await poll(() => driver.evaluate(() => self.clicksSeen), { message: 'both clicks taken' }).toBe(2);
  expect(await driver.evaluate(() => [...self.pointersSeen]), 'the device the page saw').toEqual([pointer]);
}

for (const pointer of ['mouse', 'touch']) {
  const twice = pointer === 'mouse' ? 'double click' : 'double tap';
  test.describe(pointer, () => {
    if (pointer === 'touch') test.use({ hasTouch: true, isMobile: true });

    test(`a ${twice} on 出題 poses without judging, and one on 判定 judges without posing`, async ({ driver }) => {
      test.skip(pointer === 'touch' && driver.engine === 'firefox', "Playwright's tap() in Firefox ESR presses no button");
      test.skip(pointer === 'touch' && driver.engine === 'webkitgtk', "WebKitWebDriver's touch actions reach the page as a mouse");
      await openDrill(driver);
      const at = await buttonsPlace(driver);
      await pressTwice(driver, at, pointer);
      await shows(driver, { heading: '第1問', judge: true, pose: false });
      expect(await look(driver), 'no verdict on a problem just posed').toMatchObject({ verdict: '', news: expect.not.stringMatching(/正解/) });

      // The answer is typed straight in: the focus is back in the χ box.
      await shows(driver, { focus: 'Text1' });
      await typeAnswer(driver, await rightAnswer(driver));
      await pressTwice(driver, at, pointer);
      await shows(driver, { verdict: '○', pose: true, judge: false });
      expect((await look(driver)).heading, 'the next problem not posed unseen').toBe('第1問');

      // A press of its own, once the double click is over, poses as ever.
      await pastADoubleClick();
      await driver.pressAt(at.x, at.y, { pointer });
      await shows(driver, { heading: '第2問', verdict: '' });
    });

    // A × empties both boxes and leaves 判定 where it was: the second press
    // would judge the emptied boxes at once, a second × whose worked step
    // hides the first help.
    test(`a ${twice} on 判定 with a wrong answer counts one ×, and its first help stays`, async ({ driver }) => {
      test.skip(pointer === 'touch' && driver.engine === 'firefox', "Playwright's tap() in Firefox ESR presses no button");
      test.skip(pointer === 'touch' && driver.engine === 'webkitgtk', "WebKitWebDriver's touch actions reach the page as a mouse");
      await openDrill(driver);
      const at = await buttonsPlace(driver);
      await driver.press('Enter');
      await shows(driver, { heading: '第1問', focus: 'Text1' });
      await typeAnswer(driver, wrongAnswerTo(await rightAnswer(driver)));
      await pressTwice(driver, at, pointer);
      await shows(driver, { verdict: '×', focus: 'Text1', x: '', y: '' });
      const help = () => driver.evaluate(() => document.getElementById('HelpText').textContent);
      const first = await help();
      expect(first, 'the first help: the column and the slip').toMatch(/見直そう|ちがいます/);
      expect(first, 'not the worked step of a second ×').not.toMatch(/各項の符号を変えて加えます|係数どうしをたします/);
      expect((await look(driver)).news.match(/不正解/g), 'one × said').toHaveLength(1);

      // A press of its own, once the double click is over, judges as ever.
      await pastADoubleClick();
      await driver.pressAt(at.x, at.y, { pointer });
      await poll(help, { message: 'the second ×' }).toMatch(/各項の符号を変えて加えます|係数どうしをたします/);
    });
  });
}
