// What the page says after a ×, and a printed sheet checked to its end, as a
// learner meets them at a tablet's and a phone's size: answers with each
// slip bring its words, beneath the drill and in the live region after the
// verdict; three × bring the answer in practice and never on a sheet; a
// sheet played from its printed key ends with the paper's result, comes
// back after a reload, and `hints=0` gives the plain ○/×.
import { test, expect } from './fixtures.mjs';
import { look, poll, poserOfProblems, rightAnswer, shownProblem, shows, typeAnswer, wrongAnswerTo, yCoefficient } from './drill_page.mjs';
import { openDrillAt, printedSheet, SIZES, skipNarrowerThanWebKitGTK } from './sheet_rounds.mjs';

// The help and the sheet's check as the learner sees them: the answer as
// typed (`typed`, the help's first line) and what went wrong (`help`), read
// without the unseen word joiners that keep an expression on one line, and
// the sheet's line; `shownHelp` is the help whole, as the news says it.
async function lookAtHelp(driver) {
  const seen = await driver.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    return {
      sheetLine: $('SheetLine').checkVisibility() ? $('SheetLine').textContent : '',
      shownHelp: $('HelpText').checkVisibility() ? $('HelpText').textContent : '',
      next: $('Next').checkVisibility(),
      practice: $('Practice').checkVisibility() ? $('Practice').textContent : '',
      again: $('Again').checkVisibility(),
      news: $('announcer').textContent.trim(),
      search: location.search,
    };
  });
  const plain = seen.shownHelp.replace(/\u2060/g, '');
  const [typed, ...rest] = plain ? plain.split('\n') : [''];
  return { ...seen, typed, help: rest.join('\n') };
}

// The answer as the help shows it typed: "あなたの答え：5χ +16ｙ".
const typedLine = ({ x, y }) => `あなたの答え：${x === '' ? '（空）' : `${x}χ`} ${y === '' ? '（空）' : `${y}ｙ`}`;

async function judge(driver, answer) {
  await typeAnswer(driver, answer);
  await driver.press('Enter');
}

async function judgedWrong(driver, answer, message) {
  await judge(driver, answer);
  await shows(driver, { verdict: '×', focus: 'Text1', x: '', y: '' }, message);
  return lookAtHelp(driver);
}

// The ｙ result as the answer row writes it.
const signed = (n) => (Number(n) > 0 ? `+${Number(n)}` : String(Number(n)));
// The ｙ box once Enter has signed it.
const entered = (y) => (Number(y) > 0 && !y.startsWith('+') ? `+${y}` : y);

// The numbers a slip makes of a column whose rows hold `upper` and `lower`
// and whose right result is `right`: the other operation, the opposite
// sign, one off, a hidden 1 taken as 0.
const slipsMake = (p, upper, lower, right) => [
  upper - p.sign * lower, -right, right - 1, right + 1,
  ...(Math.abs(upper) === 1 ? [p.sign * lower] : []), ...(Math.abs(lower) === 1 ? [upper] : []),
];

for (const { device, viewport } of SIZES) {
  test.describe(`at ${device}'s size`, () => {
    test.use({ viewport });
    test.beforeEach(({ driver }) => skipNarrowerThanWebKitGTK(driver, viewport));

    // One problem for each slip, each the first × on its problem: the
    // column of a subtraction added, of an addition subtracted, the wrong
    // sign, the answers in each other's box. A slip that needs a kind of
    // problem plays on to one, answered right: each kind comes in about
    // half the problems, and 60 miss it with a chance of 10⁻¹⁸.
    test('each slip brings its words, after the verdict', async ({ driver }) => {
      await openDrillAt(driver, 'index.html', '');
      const slips = [
        {
          name: 'a subtraction added',
          fits: (p) => p.sign < 0,
          answer: (p, right) => ({ x: String(p.a1 + p.a2), y: right.y }),
          words: /^ｙ の係数は合っています。χ の係数を見直そう。χ の係数を、ひく式の符号を変えずにたしたようです。/,
        },
        {
          name: 'an addition subtracted',
          fits: (p) => p.sign > 0,
          answer: (p, right) => ({ x: right.x, y: String(p.b1 - p.b2) }),
          words: /^χ の係数は合っています。ｙ の係数を見直そう。ｙ の係数を、ひいて求めたようです。この問題はたし算です。$/,
        },
        {
          name: 'the wrong sign',
          fits: () => true,
          answer: (p, right) => ({ x: right.x, y: String(-Number(right.y)) }),
          words: /ｙ の係数は、絶対値は合っていますが、符号が反対です。$/,
        },
        {
          name: 'the answers swapped',
          // Not where a slip explains either number as well (3 and -3 typed
          // as -3 and 3 is the subtraction taken the other way round; -χ and
          // +ｙ taken as 0 can give the other column's number), nor a
          // coefficient the box writes as a lone sign.
          fits: (p, right) => {
            if ([right.x, right.y].some((t) => ['', '+', '-'].includes(t) || Math.abs(Number(t)) === 1)) return false;
            const [x, y] = [Number(right.x), Number(right.y)];
            return x !== y && !slipsMake(p, p.a1, p.a2, x).includes(y) && !slipsMake(p, p.b1, p.b2, y).includes(x);
          },
          answer: (p, right) => ({ x: right.y, y: right.x }),
          words: /^χ と ｙ の答えが入れかわっています。/,
        },
      ];
      const pose = poserOfProblems(driver);
      for (const slip of slips) {
        let [problem, right] = await pose();
        for (let tries = 1; !slip.fits(problem, right); ++tries) {
          expect(tries, `a problem for ${slip.name}`).toBeLessThan(60);
          await judge(driver, right);
          await shows(driver, { verdict: '○', focus: 'Command1' });
          [problem, right] = await pose();
        }
        const answer = slip.answer(problem, right);
        const seen = await judgedWrong(driver, answer, slip.name);
        expect(seen.typed, slip.name).toBe(typedLine({ x: answer.x, y: entered(answer.y) }));
        expect(seen.help, slip.name).toMatch(slip.words);
        // A run is offered for a slip, not for answers in each other's box,
        // and said too, once.
        expect(seen.practice, slip.name).toBe(slip.name === 'the answers swapped' ? '' : 'にがて練習');
        const offer = seen.practice ? `「${seen.practice}」で、同じところを練習できます。` : '';
        expect(seen.news, slip.name).toBe(`不正解。同じ問題をもう一度。${seen.shownHelp.replace(/\n/g, ' ')}${offer}`);
        expect(seen.next).toBe(false);
        await judge(driver, right);
        await shows(driver, { verdict: '○', focus: 'Command1' });
        expect((await lookAtHelp(driver)).help).toBe('');
      }
    });

    test('three × bring the worked step, then the answer to type in', async ({ driver }) => {
      await openDrillAt(driver, 'index.html', '');
      await driver.press('Enter');
      await shows(driver, { heading: '第1問', focus: 'Text1' });
      const problem = await shownProblem(driver);
      const right = await rightAnswer(driver);
      const wrong = wrongAnswerTo(right);
      const first = await judgedWrong(driver, wrong, 'first ×');
      expect(first.help).toContain('ｙ の係数を見直そう');
      const second = await judgedWrong(driver, wrong, 'second ×');
      expect(second.help).toContain(`ｙ の係数は ${problem.b1}\u00a0+\u00a0`);
      if (problem.sign < 0) expect(second.help).toContain('ひく式の各項の符号を変えて加えます');
      for (const help of [first.help, second.help]) expect(help).not.toContain('答えは');
      const third = await judgedWrong(driver, wrong, 'third ×');
      expect(third.help).toBe(`答えは χ の係数が ${Number(right.x)}、ｙ の係数が ${Number(right.y)}。入れて判定しよう。`);
      expect(third.news).toContain(third.shownHelp.replace(/\n/g, ' '));
      await judge(driver, { x: String(Number(right.x)), y: signed(right.y) });
      await shows(driver, { verdict: '○', focus: 'Command1' });
    });

    // The sheet as printed: (1) right, (2) wrong then right, (3) wrong
    // then gone past with つぎへ, a reload on the way, (4) right. Sheet
    // No.123's key has (2) as -χ -ｙ, lone signs in both columns.
    test('a sheet checked from its key ends with the paper\'s result and comes back after a reload', async ({ driver }) => {
      const printed = await printedSheet(driver, '?problems=4&sheets=1&from=123&answers=1');
      await openDrillAt(driver, 'index.html', '?sheet=123&problems=4');
      expect((await lookAtHelp(driver)).sheetLine).toBe('No.123 (1)/4');
      // The key's answer with its ｙ off by one, typed: the ｙ box then
      // holds a coefficient the drill reads, one more than the key's (a
      // key's 1 or -1 is a lone sign, which is no number to add to), and
      // the help speaks of the ｙ column only: its own words at the first
      // ×, its sum written out after.
      const judgedWrongTo = async (key, message, { first }) => {
        const wrong = wrongAnswerTo(key);
        await typeAnswer(driver, wrong);
        expect(yCoefficient((await look(driver)).y), message).toBe(yCoefficient(key.y) + 1);
        await driver.press('Enter');
        await shows(driver, { verdict: '×', focus: 'Text1', x: '', y: '' }, message);
        const seen = await lookAtHelp(driver);
        if (first) expect(seen.help, message).toMatch(/^χ の係数は合っています。ｙ の係数を見直そう。/);
        else expect(seen.help, message).toMatch(/ｙ の係数は -?\d+\u00a0\+\u00a0\(?-?\d+\)?。$/);
        expect(seen.help, message).not.toContain('χ の係数は ');
        return seen;
      };
      const pose = async (n) => {
        await driver.press('Enter');
        await shows(driver, { heading: `第${n}問`, focus: 'Text1', verdict: '' });
        expect((await lookAtHelp(driver)).sheetLine).toBe(`No.123 (${n})/4`);
      };
      await pose(1);
      await judge(driver, printed.problems[0].answer);
      await shows(driver, { verdict: '○', focus: 'Command1' });
      await pose(2);
      const paper = await judgedWrongTo(printed.problems[1].answer, '(2)', { first: true });
      expect(paper.next).toBe(true);
      expect(paper.news).toContain('つぎへ');
      await judge(driver, printed.problems[1].answer);
      await shows(driver, { verdict: '○', focus: 'Command1' });
      await pose(3);
      for (let k = 0; k < 4; ++k) {
        const seen = await judgedWrongTo(printed.problems[2].answer, `(3), × ${k + 1}`, { first: k === 0 });
        expect(seen.help, `× ${k + 1}`).not.toContain('答えは');
        expect(seen.next).toBe(true);
      }
      // The page's address holds where the learner is.
      const { search } = await lookAtHelp(driver);
      expect(new URLSearchParams(search).get('marks')).toBe('oxx');
      await driver.goto(new URL(`index.html${search}`, driver.baseURL).href);
      await poll(() => driver.evaluate(() => document.documentElement.dataset.ready)).toBe('1');
      expect((await lookAtHelp(driver)).sheetLine).toBe('No.123 (3)/4');
      await pose(3);
      expect((await lookAtHelp(driver)).next).toBe(true);
      await driver.click('Next');
      await shows(driver, { heading: '第4問', focus: 'Text1', verdict: '' });
      await judge(driver, printed.problems[3].answer);
      // Not 出題, which would leave the sheet and its result behind.
      await shows(driver, { verdict: '○', focus: 'Again' });
      const end = await lookAtHelp(driver);
      const [result, choices] = end.sheetLine.split('\n');
      expect(result).toBe('4\u00a0問中 2\u00a0問 ○。まちがえた問題：(2) (3)');
      expect(choices).toContain('出題を押すと、プリントにない問題で練習を続けます。');
      expect(end.news).toContain(result);
      expect(end.again).toBe(true);
      expect(new URLSearchParams(end.search).get('marks')).toBe('oxxo');
      // The wrong ones again, then the drill's own problems.
      await driver.click('Again');
      await shows(driver, { heading: '第2問', focus: 'Text1', verdict: '' });
      await judge(driver, printed.problems[1].answer);
      await driver.press('Enter');
      await shows(driver, { heading: '第3問', focus: 'Text1', verdict: '' });
      await judge(driver, printed.problems[2].answer);
      // The round's own line beneath the paper's result, which stays.
      await shows(driver, { verdict: '○', focus: 'Again' });
      expect((await lookAtHelp(driver)).sheetLine).toBe(`${result}\nやり直し 2\u00a0問中 2\u00a0問 ○。\n${choices}`);
      expect(new URLSearchParams((await lookAtHelp(driver)).search).get('redo')).toBe('oo');
      expect(await driver.evaluate(() => document.title)).toContain('No.123');
      await driver.click('Command1');
      await shows(driver, { heading: '第5問', focus: 'Text1', verdict: '' });
      expect((await lookAtHelp(driver)).sheetLine).toBe('');
      // The tab no longer names the sheet.
      expect(await driver.evaluate(() => document.title)).toBe('Temarik');
    });

    test('hints=0 gives the plain ○/×', async ({ driver }) => {
      await openDrillAt(driver, 'index.html', '?hints=0');
      await driver.press('Enter');
      await shows(driver, { heading: '第1問', focus: 'Text1' });
      const right = await rightAnswer(driver);
      for (let k = 0; k < 3; ++k) {
        const seen = await judgedWrong(driver, { x: right.x, y: String(-Number(right.y)) }, `× ${k + 1}`);
        expect(seen).toMatchObject({ help: '', next: false, news: '不正解。同じ問題をもう一度' });
      }
      expect(await driver.evaluate(() => document.getElementById('Help').hidden)).toBe(true);
    });

    test('an address whose sheet cannot be read says so and plays the drill', async ({ driver }) => {
      await openDrillAt(driver, 'index.html', '?sheet=abc&problems=12');
      expect((await lookAtHelp(driver)).sheetLine).toMatch(/^アドレスのプリントの番号が読み取れませんでした。.*プリントにない問題で練習します。$/);
      await driver.press('Enter');
      await shows(driver, { heading: '第1問', focus: 'Text1' });
      await judge(driver, await rightAnswer(driver));
      await shows(driver, { verdict: '○', focus: 'Command1' });
    });
  });
}

// Where the help stands: beneath the drill, or beside it on a screen wider
// than tall, never over it, whole, with nothing to scroll, and つぎへ as
// large to touch as 判定; with the longest words the first × can bring on a
// printed sheet. In a viewport as small as the drill itself the help's
// room gives way to keep the drill's targets large enough, and words
// longer than the room scroll in their own box, above つぎへ still whole.
for (const { viewport, wordsMayScroll = false } of [
  { viewport: { width: 768, height: 1024 } },
  { viewport: { width: 1024, height: 768 } },
  { viewport: { width: 390, height: 844 } },
  { viewport: { width: 844, height: 390 } },
  { viewport: { width: 288, height: 247 }, wordsMayScroll: true },
]) {
  test(`in a ${viewport.width}×${viewport.height} viewport the help stands clear of the drill`, async ({ driver }) => {
    skipNarrowerThanWebKitGTK(driver, viewport);
    await driver.setViewport(viewport);
    await openDrillAt(driver, 'index.html', '?sheet=101&problems=12');
    await driver.press('Enter');
    await shows(driver, { heading: '第1問', focus: 'Text1' });
    const p = await shownProblem(driver);
    // Both columns wrong, each with a slip of its own.
    const right = await rightAnswer(driver);
    const wrong = { x: String(-Number(right.x)), y: String(p.b1 - p.sign * p.b2) };
    const seen = await judgedWrong(driver, wrong, 'both columns');
    expect(seen.help).toMatch(/χ の係数は、絶対値は合っていますが.*ｙ の係数を、/);
    const boxes = await driver.evaluate(() => {
      const box = (id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
      };
      const help = document.getElementById('Help');
      const text = document.getElementById('HelpText');
      return {
        form: box('Form1'),
        help: box('Help'),
        next: box('Next'),
        judge: box('Command2'),
        fits: help.scrollHeight <= help.clientHeight + 1,
        wordsFit: text.scrollHeight <= text.clientHeight + 1,
        wordsScroll: getComputedStyle(text).overflowY === 'auto',
        scrolls: document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth,
        viewport: [innerWidth, innerHeight],
      };
    });
    const { form, help, next, judge: judgeBox, viewport: [width, height] } = boxes;
    const apart = help.top >= form.bottom - 0.5 || help.left >= form.right - 0.5;
    expect(apart, JSON.stringify({ form, help })).toBe(true);
    for (const b of [form, help]) {
      expect(b.left).toBeGreaterThanOrEqual(-0.5);
      expect(b.top).toBeGreaterThanOrEqual(-0.5);
      expect(b.right).toBeLessThanOrEqual(width + 0.5);
      expect(b.bottom).toBeLessThanOrEqual(height + 0.5);
    }
    expect(next.bottom).toBeLessThanOrEqual(help.bottom + 0.5);
    expect(boxes.fits).toBe(true);
    if (wordsMayScroll) expect(boxes.wordsScroll).toBe(true);
    else expect(boxes.wordsFit).toBe(true);
    expect(boxes.scrolls).toBe(false);
    expect(next.height).toBeCloseTo(judgeBox.height, 0);
    expect(next.width).toBeGreaterThanOrEqual(judgeBox.width - 0.5);
  });
}
