// Where the browser breaks the lines of the help after a × and of a printed
// sheet's line, as the learner sees them on a desktop, a tablet, a phone
// held upright and a phone turned on its side: never inside a term or an
// expression ("-χ", "(3χ-ｙ)+(χ-4ｙ)", "3 + (-5)"), between a number and
// the word that goes with it ("12 問中", "0 と", "1 だけ"), nor before the
// term written out with its 1 ("-χ は -1χ"). What must
// stay whole is told here from the words' meaning, read without the unseen
// joiners the rules put in, so that a span the rules leave unjoined shows
// as well as a joiner the browser ignores. Each text is the page's own,
// brought by an answer made for it, and measured at every size in turn,
// and in every narrower room, as another face or a larger text wraps it.
import fs from 'node:fs';
import { test, expect } from './fixtures.mjs';
import { fullWidth, poserOfProblems, rightAnswer, shownProblem, shows, typeAnswer, wrongAnswerTo } from './drill_page.mjs';
import { openDrillAt, printedSheet, SIZES, WEBKITGTK_NARROWEST } from './sheet_rounds.mjs';

const VIEWPORTS = [
  { width: 1280, height: 720 },
  ...SIZES.map(({ viewport }) => viewport),
  { width: 568, height: 320 },
];

// Sizes whose screenshots are written beside the test's results when
// TEMARIK_SHOTS=1, to look at.
const SHOWN = ['390×844', '568×320'];

// A term's characters, as the rules write them and as a learner may type
// them (full-width, as an input method commits them, and cut short with
// "…").
const TERM = '[-+=()0-9χｙ＋－０-９…]+';

// The steps a run of practice is about, by the letter the page's address
// keeps.
const PRACTICE_KINDS = {
  s: 'ひき算の符号',
  a: 'たし算の負の項',
  h: '係数が 1 の項',
  z: '答えの符号',
  p: 'たし算の計算',
  m: 'ひき算の計算',
};

// The spans a line must not break inside, on the text as the learner reads
// it: a term, an expression or a sum with its " + "; a number and the
// unit it counts; a term said again with its 1.
const WHOLE = [
  { kind: 'an expression', pattern: new RegExp(`${TERM}(?: \\+ ${TERM})*`, 'g') },
  // The unit itself, a word of kana or kanji, may wrap as any such word.
  { kind: 'a number and its unit', pattern: /[0-9]+ (?=問中|問|として|と|だけ|が|から|まで)./g },
  // "-χ は -1χ" never breaks after は ("χ は / 1χ" reads as two
  // pieces). WebKit may still break between "-χ" and は, whatever joins
  // them (no-break space, word joiners): a term that begins with "-" ends
  // where WebKit likes, and は starting a line is Japanese as written.
  { kind: 'a term written out with its 1', pattern: /は [-+]?1[χｙ]/g },
  // A run of practice's line: its name, the step it is about, whole, and
  // where it stands.
  {
    kind: 'a word of the run\'s line',
    pattern: new RegExp(`にがて練習|${Object.values(PRACTICE_KINDS).join('|')}|\\d+/\\d+`, 'g'),
    only: 'PracticeLine',
  },
];

// What joins or parts words unseen: the rules' word joiner, and the
// page's zero-width space where a run's line may wrap.
const UNSEEN = ['\u2060', '\u200b'];

const sizeName = ({ width, height }) => `${width}×${height}`;

// Where the browser begins each line of a cell's text, or null for a
// hidden cell: the cell's characters, each one's width as shown (in the
// page's own pixels, before the stage is scaled), and for each layout a
// flag a character: "1" where a line begins with it (its top lower than the
// drawn character before it by more than half a line), "0" on the same
// line, "-" drawn nowhere (a blank a wrap swallowed, a line's end, an
// unseen joiner). With `narrower`, also laid out in each narrower room down
// to that width, a pixel at a time; the viewport's size beside them.
function lineStarts({ ids, narrower }) {
  const range = document.createRange();
  const characters = (cell) => {
    const found = [];
    const walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      for (let i = 0; i < node.data.length; ) {
        const length = node.data.codePointAt(i) > 0xffff ? 2 : 1;
        found.push({ node, start: i, end: i + length, char: node.data.slice(i, i + length) });
        i += length;
      }
    }
    return found;
  };
  const boxes = (chars) =>
    chars.map(({ node, start, end, char }) => {
      // The unseen joiners and spaces (UNSEEN) are drawn nowhere.
      if (char === '\u2060' || char === '\u200b' || char === '\n') return null;
      range.setStart(node, start);
      range.setEnd(node, end);
      // WebKit gives a character that begins a line a second, empty box
      // at the end of the line before.
      const rects = [...range.getClientRects()];
      return rects.find((r) => r.width > 0) ?? rects.find((r) => r.height > 0) ?? null;
    });
  const flags = (chars) => {
    let before = null;
    return boxes(chars)
      .map((rect) => {
        if (!rect) return '-';
        const starts = before !== null && rect.top - before.top > before.height / 2;
        before = rect;
        return starts ? '1' : '0';
      })
      .join('');
  };
  const cells = {};
  for (const id of ids) {
    const cell = document.getElementById(id);
    if (!cell.checkVisibility()) {
      cells[id] = null;
      continue;
    }
    const chars = characters(cell);
    const scale = cell.getBoundingClientRect().width / cell.offsetWidth;
    const widths = boxes(chars).map((rect) => (rect ? rect.width / scale : 0));
    const style = getComputedStyle(cell);
    const own = cell.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const layouts = [{ room: own, shown: true, flags: flags(chars) }];
    if (narrower) {
      for (let width = Math.floor(own) - 1; width >= narrower; --width) {
        cell.style.width = `${width}px`;
        layouts.push({ room: width, shown: false, flags: flags(chars) });
      }
      cell.style.width = '';
    }
    cells[id] = { chars: chars.map((c) => c.char), widths, layouts };
  }
  return { cells, viewport: [innerWidth, innerHeight] };
}

// The text as read (no joiners, a no-break space as a blank), each character
// marked where the browser wrapped the line before it; a line of its own
// in the text (its "\n") is no wrap.
function wrapsIn({ chars, widths }, flags) {
  const shown = [];
  for (const [i, char] of chars.entries()) {
    if (UNSEEN.includes(char)) continue;
    const read = char === '\u00a0' ? ' ' : char;
    const wrap = flags[i] === '1' && shown.at(-1)?.char !== '\n';
    shown.push({ char: read, width: widths[i], drawn: flags[i] !== '-', wrap });
  }
  return shown;
}

// The spans of WHOLE that a wrap falls strictly inside. A span wider than
// the room cannot stay on one line: what the browser does with it there,
// run past the room's edge or break it, is its own choice.
function brokenSpans(shown, room, id) {
  const text = shown.map((c) => c.char).join('');
  const broken = [];
  for (const { kind, pattern, only = id } of WHOLE) {
    if (only !== id) continue;
    for (const found of text.matchAll(pattern)) {
      const span = shown.slice(found.index, found.index + found[0].length);
      const fits = span.reduce((sum, c) => sum + c.width, 0) <= room;
      if (fits && span.slice(1).some((c) => c.wrap)) broken.push(`${kind} "${found[0]}"`);
    }
  }
  return broken;
}

// The text with "/" where the browser wrapped it.
const marked = (shown) => shown.map((c) => (c.wrap ? `/${c.char}` : c.char)).join('');

function sizesFor(driver) {
  return VIEWPORTS.filter(({ width }) => driver.engine !== 'webkitgtk' || width >= WEBKITGTK_NARROWEST);
}

// Another face than this machine's (an iPad's Hiragino, a Chromebook's
// Noto) or a larger text setting wraps the same words elsewhere, as a
// narrower room does: at the tablet's size, where the room is widest, the
// words are also laid out in every narrower room down to this width, about
// two thirds of the room beside the drill, so that a wrap comes at every
// place it can.
const SWEPT = SIZES[0].viewport;
const NARROWEST_ROOM = 100;

// The help and the sheet's line, read at every size: no span broken, every
// character other than a blank drawn. Returns the text read and how many
// wraps the sizes themselves brought, so that a test can tell it met
// wrapped text at all.
async function wholeAtEverySize(driver, what, ids = ['HelpText', 'SheetLine']) {
  const broken = new Map();
  let wraps = 0;
  const read = {};
  for (const size of sizesFor(driver)) {
    await driver.setViewport(size);
    const swept = sizeName(size) === sizeName(SWEPT);
    const seen = await driver.evaluate(lineStarts, { ids, narrower: swept ? NARROWEST_ROOM : 0 });
    expect(seen.viewport, `${what}: the viewport`).toEqual([size.width, size.height]);
    for (const [id, cell] of Object.entries(seen.cells)) {
      if (!cell) continue;
      for (const { room, shown: asShown, flags } of cell.layouts) {
        const shown = wrapsIn(cell, flags);
        if (asShown) {
          const undrawn = shown.filter((c) => !c.drawn && !/\s/.test(c.char)).map((c) => c.char);
          expect(undrawn, `${what} at ${sizeName(size)}: #${id}'s characters drawn`).toEqual([]);
          wraps += shown.filter((c) => c.wrap).length;
          read[id] = shown.map((c) => c.char).join('');
        }
        for (const span of brokenSpans(shown, room, id)) {
          const where = `${sizeName(size)}, ${asShown ? 'as shown' : `in a room ${room}px wide`}, #${id}`;
          // Each span once, in the first room it broke in.
          if (!broken.has(`${id} ${span}`)) broken.set(`${id} ${span}`, `${where}: ${span} broken in\n${marked(shown)}`);
        }
      }
    }
    if (process.env.TEMARIK_SHOTS === '1' && SHOWN.includes(sizeName(size))) {
      const name = `${what}-${sizeName(size)}.png`.replace(/[^\w×.-]+/g, '_');
      fs.writeFileSync(test.info().outputPath(name), await driver.screenshot());
    }
  }
  expect.soft([...broken.values()], `${what}: spans broken across lines`).toEqual([]);
  return { read, wraps };
}

// The help's words after its first line (the answer as typed).
const helpWords = (read) => (read.HelpText ?? '').split('\n').slice(1).join('\n');

// Typed on the keyboard, or, for a full-width answer, committed as an input
// method commits it.
async function judge(driver, answer) {
  if (/^[\x20-\x7e]*$/.test(answer.x + answer.y)) {
    await typeAnswer(driver, answer);
  } else {
    await driver.insertText(answer.x);
    await driver.press('Enter');
    await driver.insertText(answer.y);
    await driver.press('Enter');
  }
  await driver.press('Enter');
}

async function judgedWrong(driver, answer, what) {
  await judge(driver, answer);
  await shows(driver, { verdict: '×', focus: 'Text1', x: '', y: '' }, what);
}

async function judgedRight(driver, answer, what, focus = 'Command1') {
  await judge(driver, answer);
  await shows(driver, { verdict: '○', focus }, what);
}

// The column in which a coefficient -1 taken as 0 gives a number no other
// slip explains (the rules name the first slip that explains it), with
// that number; null when the problem has none. The upper row's -1 taken as
// 0 leaves the lower row's term; the lower row's, the upper's.
function hiddenMinusOne(p) {
  const columns = [
    { box: 'x', upper: p.a1, lower: p.a2 },
    { box: 'y', upper: p.b1, lower: p.b2 },
  ];
  for (const { box, upper, lower } of columns) {
    const right = upper + p.sign * lower;
    const otherSlips = [right, -right, p.sign < 0 ? upper + lower : upper - lower];
    const taken = [upper === -1 ? p.sign * lower : null, lower === -1 ? upper : null];
    const value = taken.find((v) => v !== null && !otherSlips.includes(v));
    if (value !== undefined) return { box, value };
  }
  return null;
}

const hasOne = (...coefficients) => coefficients.some((c) => Math.abs(c) === 1);

const WORKED_ADDITION = /^同じ文字の係数どうしをたします。\n\([^\n]+\)\+\([^\n]+\)\n/;
const WORKED_SUBTRACTION = /^ひき算は、ひく式の各項の符号を変えて加えます。\n\([^\n]+\)-\([^\n]+\)\n=\([^\n]+\)\+\([^\n]+\)\n/;
const SUM = /の係数は -?\d+ \+ (?:\d+|\(-\d+\))。$/;
const ANSWER = /^答えは χ の係数が -?\d+、ｙ の係数が -?\d+。入れて判定しよう。$/;

// Answers made for each kind of words, one problem each, played on with
// right answers until a problem comes that the answer fits; then one ×
// after another, each bringing its words (the first ×'s slip, the worked
// step, the answer to type in). A coefficient -1 is in about one problem in
// five, the others in every other one: the bounds miss them with a chance
// under 10⁻¹⁸.
const PRACTICE = [
  {
    name: 'a -1 taken as 0',
    tries: 200,
    fits: (p) => hiddenMinusOne(p) !== null,
    answer: (p, right) => {
      const { box, value } = hiddenMinusOne(p);
      return { ...right, [box]: String(value) };
    },
    words: [
      /の係数で、係数の 1 が省かれた項 [^\n]*-[χｙ][^\n]* を 0 としたようです。[^\n]*-([χｙ]) は -1\1[^\n]* のことです。$/,
      /^(?:同じ文字|ひき算)[^]*の係数は [^\n]+。$/,
      ANSWER,
    ],
  },
  {
    name: 'an addition one off in the ｙ column',
    tries: 60,
    fits: (p, right) =>
      p.sign > 0 && !hasOne(p.b1, p.b2) && ![-Number(right.y), p.b1 - p.b2].includes(Number(right.y) + 1),
    answer: (p, right) => ({ x: right.x, y: String(Number(right.y) + 1) }),
    words: [/ｙ の係数は、おしい！ 1 だけちがいます。$/, WORKED_ADDITION, ANSWER],
  },
  {
    name: 'a subtraction with the ｙ box empty',
    tries: 60,
    fits: (p, right) => p.sign < 0 && Number(right.y) !== 1,
    answer: (p, right) => ({ x: right.x, y: '' }),
    words: [/ｙ の係数の箱が空でした。空の箱は 1 として判定します。$/, WORKED_SUBTRACTION],
  },
  // Longer than a line of the help's room beside the drill after
  // "あなたの答え：", and the two together longer than one beneath it: the
  // line must wrap near each term.
  {
    name: 'a long answer typed in full width',
    tries: 1,
    fits: () => true,
    answer: () => ({ x: fullWidth('123456789'), y: fullWidth('-12345678') }),
    words: [/^χ の係数も ｙ の係数も、ちがいます。$/, /\nχ の係数は [^\n]+。ｙ の係数は [^\n]+。$/],
  },
  {
    name: 'both columns wrong, each by a slip of its own',
    tries: 1,
    fits: () => true,
    answer: (p, right) => ({ x: String(-Number(right.x)), y: String(p.b1 - p.sign * p.b2) }),
    words: [/χ の係数は、絶対値は合っていますが、符号が反対です。ｙ の係数を、/],
  },
];

test('the help after each ×, in practice, keeps its terms, sums and numbers whole on their lines', async ({ driver }) => {
  test.setTimeout(120_000);
  await openDrillAt(driver, 'index.html', '');
  const pose = poserOfProblems(driver);
  let wraps = 0;
  for (const { name, tries, fits, answer, words } of PRACTICE) {
    let [problem, right] = await pose();
    for (let tried = 1; !fits(problem, right); ++tried) {
      expect(tried, `a problem for ${name}`).toBeLessThan(tries);
      await judgedRight(driver, right, name);
      [problem, right] = await pose();
    }
    for (const [k, wanted] of words.entries()) {
      const what = `${name}, × ${k + 1}`;
      await judgedWrong(driver, answer(problem, right), what);
      const seen = await wholeAtEverySize(driver, what);
      expect(helpWords(seen.read), what).toMatch(wanted);
      if (k === 1) expect(helpWords(seen.read), what).toMatch(SUM);
      wraps += seen.wraps;
    }
    await judgedRight(driver, right, name);
  }
  // The check met wrapped words, not only lines that fit.
  expect(wraps).toBeGreaterThan(0);
});

// A printed sheet of twelve, (3), (7) and (10) got wrong and gone past
// with つぎへ, (3) twice; its result; the wrong ones again, (7) wrong once
// more, and the round's own line beneath the paper's.
test('a printed sheet\'s help, its result and the round done again keep their numbers whole on their lines', async ({ driver }) => {
  test.setTimeout(120_000);
  const printed = await printedSheet(driver, '?problems=12&sheets=1&from=123&answers=1');
  await openDrillAt(driver, 'index.html', '?sheet=123&problems=12');
  const wrong = { 3: 2, 7: 1, 10: 1 };
  let wraps = 0;
  const wrongThenPast = async (n, times) => {
    for (let k = 1; k <= times; ++k) {
      const what = `sheet (${n}), × ${k}`;
      await judgedWrong(driver, wrongAnswerTo(printed.problems[n - 1].answer), what);
      const seen = await wholeAtEverySize(driver, what);
      expect(seen.read.SheetLine, what).toMatch(new RegExp(`^No\\.123 \\(${n}\\)/12$`));
      expect(helpWords(seen.read), what).toMatch(k === 1 ? /の係数を見直そう。/ : SUM);
      wraps += seen.wraps;
    }
    await driver.click('Next');
  };
  for (let n = 1; n <= 12; ++n) {
    if (!wrong[n - 1]) await driver.press('Enter');
    await shows(driver, { heading: `第${n}問`, focus: 'Text1', verdict: '' }, `sheet (${n})`);
    if (wrong[n]) await wrongThenPast(n, wrong[n]);
    else await judgedRight(driver, printed.problems[n - 1].answer, `sheet (${n})`, n === 12 ? 'Again' : 'Command1');
  }
  const result = await wholeAtEverySize(driver, 'the sheet\'s result');
  expect(result.read.SheetLine).toMatch(/^12 問中 9 問 ○。まちがえた問題：\(3\) \(7\) \(10\)\n/);
  await driver.click('Again');
  await shows(driver, { heading: '第3問', focus: 'Text1', verdict: '' });
  await judgedRight(driver, printed.problems[2].answer, 'again (3)');
  await driver.press('Enter');
  await shows(driver, { heading: '第7問', focus: 'Text1', verdict: '' });
  await judgedWrong(driver, wrongAnswerTo(printed.problems[6].answer), 'again (7)');
  await driver.click('Next');
  await shows(driver, { heading: '第10問', focus: 'Text1', verdict: '' });
  await judgedRight(driver, printed.problems[9].answer, 'again (10)', 'Again');
  const redone = await wholeAtEverySize(driver, 'the round done again');
  expect(redone.read.SheetLine).toMatch(/^12 問中 9 問 ○。[^\n]*\nやり直し 3 問中 2 問 ○。\n/);
  expect(wraps + result.wraps + redone.wraps).toBeGreaterThan(0);
});

// What the sheet's line says of an address it had to read otherwise.
const NOTICES = [
  {
    query: '?sheet=0&problems=99',
    line: /^プリントの番号は 1 から 99999 までです。No\.1 の答え合わせをします。問題の数は 1 から 20 までです。20 問で答え合わせをします。\nNo\.1 \(1\)\/20$/,
  },
  {
    query: '?sheet=100000&problems=2.5',
    line: /^プリントの番号は 1 から 99999 までです。No\.99999 の答え合わせをします。アドレスの問題の数が読み取れませんでした。\d+ 問で答え合わせをします。\nNo\.99999 \(1\)\/\d+$/,
  },
  { query: '?sheet=101&problems=12&at=1&marks=zz', line: /^アドレスの答え合わせの進み具合が読み取れませんでした。\(1\) から始めます。\nNo\.101 \(1\)\/12$/ },
];

test('a notice on the sheet\'s address keeps its numbers whole on their lines', async ({ driver }) => {
  for (const { query, line } of NOTICES) {
    await openDrillAt(driver, 'index.html', query);
    const seen = await wholeAtEverySize(driver, query);
    expect(seen.read.SheetLine, query).toMatch(line);
  }
});

// A run of each kind, as the address keeps it: its line while it is on,
// and once it ends, three right in a row or ten problems.
test('a run of practice\'s line keeps its words whole on their lines', async ({ driver }) => {
  test.setTimeout(120_000);
  const runs = [
    ...Object.entries(PRACTICE_KINDS).map(([letter, name]) => ({
      kept: `${letter}.2.2`,
      on: `にがて練習 ${name} 2/3`,
      over: `にがて練習 ${name}：できました！\n出題を押すと、いつもの問題にもどります。`,
    })),
    { kept: 's.9.0', on: 'にがて練習 ひき算の符号 0/3', over: 'にがて練習 ひき算の符号：10 問やりました。先生に聞いてみよう。\n出題を押すと、いつもの問題にもどります。' },
  ];
  for (const { kept, on, over } of runs) {
    await openDrillAt(driver, 'index.html', `?practice=${kept}`);
    const onSeen = await wholeAtEverySize(driver, `the run ${kept}`, ['PracticeLine']);
    expect(onSeen.read.PracticeLine, kept).toBe(on);
    await driver.press('Enter');
    await shows(driver, { heading: '第1問', focus: 'Text1' }, kept);
    await judgedRight(driver, await rightAnswer(driver), kept);
    const overSeen = await wholeAtEverySize(driver, `the run ${kept} over`, ['PracticeLine']);
    expect(overSeen.read.PracticeLine, kept).toBe(over);
  }
});
