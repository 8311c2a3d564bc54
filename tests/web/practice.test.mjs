// A run of practice on a slip, as a learner plays it at a tablet's and a
// phone's size: offered beneath the help after a ×, played to three right
// in a row and to its ten problems, left midway, kept by the page's address
// through a reload and gone from it once over; none with hints=0, and a
// printed sheet's result offering one beside its wrong problems again.
// Each answer is worked out from the problem shown, right or one off in
// the ｙ column (a slip whose step a run practises), so no case waits on
// chance.
import { test, expect } from './fixtures.mjs';
import { look, poll, rightAnswer, shows, typeAnswer, wrongAnswerTo } from './drill_page.mjs';
import { openDrillAt, SIZES, skipNarrowerThanWebKitGTK } from './sheet_rounds.mjs';

const KIND = '(?:ひき算の符号|たし算の負の項|係数が\u00a01\u00a0の項|答えの符号|たし算の計算|ひき算の計算)';
const BACK = '出題を押すと、いつもの問題にもどります。';
const IN_HELP = ['PracticeLine', 'Leave', 'SheetLine', 'HelpText', 'Next', 'Again', 'Practice'];

// The run as the learner sees it, with the boxes of what the help's room
// shows, the room's and the drill's, and what the address keeps.
async function lookAtRun(driver) {
  return driver.evaluate((ids) => {
    const $ = (id) => document.getElementById(id);
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    };
    const shown = ids.filter((id) => $(id).checkVisibility());
    return {
      // Read without the unseen spaces that mark where it may wrap.
      line: $('PracticeLine').checkVisibility() ? $('PracticeLine').textContent.replace(/\u200b/g, '') : '',
      leave: $('Leave').checkVisibility(),
      practice: $('Practice').checkVisibility() ? $('Practice').textContent : '',
      again: $('Again').checkVisibility(),
      news: $('announcer').textContent.trim(),
      kept: Object.fromEntries([...new URLSearchParams(location.search)]),
      boxes: Object.fromEntries(shown.map((id) => [id, box($(id))])),
      help: $('Help').checkVisibility() ? box($('Help')) : null,
      form: box($('Form1')),
    };
  }, IN_HELP);
}

// What the help's room shows stands inside it, clear of the drill, and
// nothing in it covers anything else.
function expectLaidOutApart(seen, what) {
  const { boxes, help, form } = seen;
  expect(help, what).not.toBeNull();
  expect(help.top >= form.bottom - 0.5 || help.left >= form.right - 0.5, `${what}: the help beside or beneath the drill`).toBe(true);
  const entries = Object.entries(boxes);
  for (const [id, b] of entries) {
    expect.soft(b.left >= help.left - 0.5 && b.right <= help.right + 0.5 && b.top >= help.top - 0.5 && b.bottom <= help.bottom + 0.5,
      `${what}: #${id} inside the help's room ${JSON.stringify({ b, help })}`).toBe(true);
  }
  for (const [i, [id, a]] of entries.entries()) {
    for (const [other, b] of entries.slice(i + 1)) {
      const apart = a.right <= b.left + 0.5 || b.right <= a.left + 0.5 || a.bottom <= b.top + 0.5 || b.bottom <= a.top + 0.5;
      expect.soft(apart, `${what}: #${id} and #${other} apart`).toBe(true);
    }
  }
}

async function judge(driver, answer) {
  await typeAnswer(driver, answer);
  await driver.press('Enter');
}

async function judgedRight(driver, what) {
  await judge(driver, await rightAnswer(driver));
  await shows(driver, { verdict: '○', focus: 'Command1' }, what);
}

async function judgedWrong(driver, what) {
  await judge(driver, wrongAnswerTo(await rightAnswer(driver)));
  await shows(driver, { verdict: '×', focus: 'Text1', x: '', y: '' }, what);
}

// 出題 by Enter after a right answer: problem `n` of the run.
async function pose(driver, n) {
  await driver.press('Enter');
  await shows(driver, { heading: `第${n}問`, focus: 'Text1', verdict: '' }, `problem ${n}`);
}

// The drill's first problem answered wrong, and the run the help offers
// started with a click: problem 2 is its first. Returns the run's kind, as
// the line names it, and the kind's letter the address keeps.
async function startedFromTheHelp(driver) {
  await openDrillAt(driver, 'index.html', '');
  await pose(driver, 1);
  expect((await lookAtRun(driver)).practice, 'no run offered before a ×').toBe('');
  await judgedWrong(driver, 'the first ×');
  const offered = await lookAtRun(driver);
  expect(offered).toMatchObject({ practice: 'にがて練習', line: '', leave: false });
  expectLaidOutApart(offered, 'the run offered');
  await driver.click('Practice');
  await shows(driver, { heading: '第2問', focus: 'Text1', verdict: '' }, 'the run started');
  // The press goes once the focus has left it (drill.js holds it a frame).
  await poll(async () => (await lookAtRun(driver)).practice, { message: 'にがて練習 gone' }).toBe('');
  const run = await lookAtRun(driver);
  const [, kind] = new RegExp(`^にがて練習 (${KIND}) 0/3$`).exec(run.line) ?? [];
  expect(kind, run.line).toBeTruthy();
  expect(run.leave).toBe(true);
  // The news says the run's place once, then the problem.
  expect(run.news.startsWith(`${run.line}。第2問、`), run.news).toBe(true);
  expect(run.news.split('にがて練習').length, run.news).toBe(2);
  const [, letter] = /^([a-z])\.0\.0$/.exec(run.kept.practice ?? '') ?? [];
  expect(letter, JSON.stringify(run.kept)).toBeTruthy();
  expectLaidOutApart(run, 'the run on');
  return { kind, letter, form: run.form };
}

for (const { device, viewport } of SIZES) {
  test.describe(`at ${device}'s size`, () => {
    test.use({ viewport });
    test.beforeEach(({ driver }) => skipNarrowerThanWebKitGTK(driver, viewport));

    test('a run started from the help after a × ends after three right in a row, and is gone from the address', async ({ driver }) => {
      const { kind, letter, form } = await startedFromTheHelp(driver);
      for (let inARow = 1; inARow <= 3; ++inARow) {
        await judgedRight(driver, `right ${inARow}`);
        const seen = await lookAtRun(driver);
        // The drill stays where it was.
        expect(seen.form, `right ${inARow}`).toEqual(form);
        if (inARow < 3) {
          expect(seen).toMatchObject({ line: `にがて練習 ${kind} ${inARow}/3`, leave: true });
          expect(seen.kept.practice).toBe(`${letter}.${inARow}.${inARow}`);
          await pose(driver, inARow + 2);
          continue;
        }
        expect(seen).toMatchObject({ line: `にがて練習 ${kind}：できました！\n${BACK}`, leave: false });
        expect(seen.kept).not.toHaveProperty('practice');
        expect(seen.news).toContain(`できました！ ${BACK}`);
        expectLaidOutApart(seen, 'the run mastered');
      }
      await pose(driver, 5);
      expect(await lookAtRun(driver)).toMatchObject({ line: '', leave: false, help: null });
    });

    test('a run left midway poses an ordinary problem at once, and the address forgets it', async ({ driver }) => {
      await startedFromTheHelp(driver);
      await judgedWrong(driver, 'a × in the run');
      // The help's words beneath the run's line, the press to leave above.
      const wrong = await lookAtRun(driver);
      expect(wrong.boxes.HelpText.top).toBeGreaterThanOrEqual(wrong.boxes.PracticeLine.bottom - 0.5);
      expect(wrong).toMatchObject({ leave: true, practice: '' });
      expectLaidOutApart(wrong, 'a × in the run');
      await driver.click('Leave');
      await shows(driver, { heading: '第3問', focus: 'Text1', verdict: '' }, 'left');
      await poll(async () => (await lookAtRun(driver)).help, { message: 'the help\'s room emptied' }).toBeNull();
      const left = await lookAtRun(driver);
      expect(left).toMatchObject({ line: '', leave: false, help: null });
      expect(left.kept).toEqual({});
      expect(left.news.startsWith('第3問、'), left.news).toBe(true);
    });

    test('a reload midway comes back to the run with its line', async ({ driver }) => {
      const { kind, letter } = await startedFromTheHelp(driver);
      await judgedRight(driver, 'right 1');
      const { kept } = await lookAtRun(driver);
      expect(kept.practice).toBe(`${letter}.1.1`);
      await openDrillAt(driver, 'index.html', `?${new URLSearchParams(kept)}`);
      expect(await lookAtRun(driver)).toMatchObject({ line: `にがて練習 ${kind} 1/3`, leave: true });
      await pose(driver, 1);
      const back = await lookAtRun(driver);
      expect(back.line).toBe(`にがて練習 ${kind} 1/3`);
      expect(back.news.startsWith(`${back.line}。第1問、`), back.news).toBe(true);
      await judgedRight(driver, 'right 2, after the reload');
      expect((await lookAtRun(driver)).line).toBe(`にがて練習 ${kind} 2/3`);
    });

    test('hints=0 offers no run', async ({ driver }) => {
      await openDrillAt(driver, 'index.html', '?hints=0');
      await pose(driver, 1);
      await judgedWrong(driver, 'a ×');
      expect(await lookAtRun(driver)).toMatchObject({ practice: '', line: '', leave: false, help: null });
    });

    // A sheet of two, each wrong then right: its result offers the step its
    // slips named, beside the wrong problems again.
    test('a sheet\'s result offers a run beside its wrong problems again', async ({ driver }) => {
      await openDrillAt(driver, 'index.html', '?sheet=101&problems=2');
      for (const n of [1, 2]) {
        await pose(driver, n);
        await judgedWrong(driver, `(${n})`);
        expect((await lookAtRun(driver)).practice, `no run in the sheet's middle, (${n})`).toBe('');
        await judge(driver, await rightAnswer(driver));
        await shows(driver, { verdict: '○', focus: n === 2 ? 'Again' : 'Command1' }, `(${n}) right`);
      }
      const end = await lookAtRun(driver);
      expect(end).toMatchObject({ practice: 'まちがえた種類を練習', again: true, line: '' });
      expectLaidOutApart(end, 'the sheet\'s result');
      await driver.click('Practice');
      await shows(driver, { heading: '第3問', focus: 'Text1', verdict: '' }, 'the run after the sheet');
      await poll(async () => (await lookAtRun(driver)).practice).toBe('');
      const run = await lookAtRun(driver);
      expect(run.line).toMatch(new RegExp(`^にがて練習 ${KIND} 0/3$`));
      expect(run.kept).toMatchObject({ sheet: '101', problems: '2', at: '3', marks: 'xx' });
      expect(run.kept.practice).toMatch(/^[a-z]\.0\.0$/);
    });
  });
}

// Ten problems, each wrong at its first try and then right: the run ends
// with the advice to ask a teacher.
test('a run of ten problems ends with the advice to ask a teacher', async ({ driver }) => {
  test.setTimeout(120_000);
  await driver.setViewport(SIZES[0].viewport);
  const { kind } = await startedFromTheHelp(driver);
  for (let done = 0; done < 10; ++done) {
    if (done > 0) await pose(driver, done + 2);
    await judgedWrong(driver, `problem ${done + 1} of the run`);
    await judgedRight(driver, `problem ${done + 1} of the run`);
    if (done < 9) expect((await lookAtRun(driver)).line).toBe(`にがて練習 ${kind} 0/3`);
  }
  const end = await lookAtRun(driver);
  expect(end).toMatchObject({ line: `にがて練習 ${kind}：10\u00a0問やりました。先生に聞いてみよう。\n${BACK}`, leave: false });
  expect(end.kept).toEqual({});
  expect(await look(driver)).toMatchObject({ pose: true, focus: 'Command1' });
  await poll(async () => (await lookAtRun(driver)).news).toContain('先生に聞いてみよう。');
});
