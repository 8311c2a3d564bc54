// The binding the page drives, under Node: the site's own WebAssembly and
// the page's own wrapper of it, reached through the same calls and names the
// page uses.
// Usage: node drill_binding_test.mjs STAGE/temarik.wasm [STAGE/temarik-print.wasm
//        [STAGE/temarik-forms.wasm]]
// (the drill's module, the print page's, and the drill's with the teacher's
// form, which the page loads for an address that names one).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { loadRules } from '../../web/rules.js';
import { loadSheets } from '../../web/sheets.js';
import { FORM_ADDRESS, FORM_CODE, FORM_NOTICE, RESULT_LINE } from '../web/handed_result.mjs';

const temarik = await loadRules(fs.readFileSync(process.argv[2]));

// A drill at the address that holds these, as a printed sheet's code or a
// reload gives them (null: not there at all), in the query the page hands
// in: its location.search.
function drillAt(rules, sheet = null, problems = null, ops = null, given = {}) {
  const query = new URLSearchParams();
  for (const [name, value] of Object.entries({ sheet, problems, ops, ...given })) {
    if (value !== null && value !== undefined) query.append(name, value);
  }
  return new rules.DrillBehaviour(`?${query}`);
}

// The right answer to what the captions show, read as a learner reads them.
function rightAnswer(screen) {
  const x = (t) => (t === '' ? 1 : t === '-' ? -1 : Number(t));
  const y = (t) => (t === '+' ? 1 : t === '-' ? -1 : Number(t));
  const sign = screen.operatorMark === '＋)' ? 1 : -1;
  return [
    String(x(screen.a1Text) + sign * x(screen.a2Text)),
    String(y(screen.b1Text) + sign * y(screen.b2Text)),
  ];
}

function posedDrill() {
  const drill = drillAt(temarik);
  drill.pose();
  return drill;
}

// The wrapper reads the screen by position: a field out of place in the
// table would show up here as a text where a flag belongs, or a name gone.
test('the screen carries every field of the drill, texts as strings and flags as booleans', () => {
  const screen = posedDrill().screen();
  const flags = ['drillShown', 'poseShown', 'nextShown', 'againShown', 'practiceShown', 'leaveShown'];
  const texts = [
    'heading', 'operatorMark', 'a1Text', 'b1Text', 'a2Text', 'b2Text', 'text1', 'text2',
    'verdictMark', 'focusTo', 'row1Reading', 'row2Reading', 'operatorReading', 'verdictReading',
    'announcement', 'help', 'sheetLine', 'progress', 'practiceCaption', 'practiceLine',
    'resultLine', 'formAddress',
  ];
  assert.deepEqual(Object.keys(screen).sort(), [...texts, ...flags].sort());
  for (const name of texts) assert.equal(typeof screen[name], 'string', name);
  for (const name of flags) assert.equal(typeof screen[name], 'boolean', name);
});

test('two drills keep their own problems and boxes', () => {
  const first = posedDrill();
  const second = drillAt(temarik);
  second.enterBox('Text1', true, 'second', '');
  first.enterBox('Text1', true, 'first', '');
  assert.equal(second.screen().text1, 'second');
  assert.equal(second.screen().drillShown, false);
  assert.equal(first.screen().text1, 'first');
  assert.equal(first.screen().drillShown, true);
});

test('before the first problem only 出題 shows, and nothing moves the focus', () => {
  const screen = drillAt(temarik).screen();
  assert.equal(screen.drillShown, false);
  assert.equal(screen.poseShown, true);
  assert.equal(screen.focusTo, '');
  assert.equal(screen.operatorMark, '＋)');
});

test('出題 shows the first problem and sends the focus to the χ box', () => {
  const screen = posedDrill().screen();
  assert.equal(screen.heading, '第1問');
  assert.equal(screen.drillShown, true);
  assert.equal(screen.poseShown, false);
  assert.equal(screen.focusTo, 'Text1');
  assert.match(screen.operatorMark, /^[＋－]\)$/);
  assert.ok(screen.announcement.startsWith('第1問、'), screen.announcement);
  assert.notEqual(screen.row1Reading, '');
  assert.match(screen.operatorReading, /^(たす|ひく)$/);
});

test('entering a box blanks it; the focus coming back does not', () => {
  const drill = posedDrill();
  for (const [box, returned, text1, text2] of [
    ['Text1', false, '', 'b'],
    ['Text2', false, 'a', ''],
    ['Text1', true, 'a', 'b'],
    ['Text2', true, 'a', 'b'],
  ]) {
    drill.enterBox(box, returned, 'a', 'b');
    const screen = drill.screen();
    assert.deepEqual([screen.text1, screen.text2], [text1, text2], `${box} returned=${returned}`);
    assert.equal(screen.focusTo, '');
  }
});

test('Enter moves along the answer row, signs a positive ｙ, and a held Enter does nothing', () => {
  const drill = posedDrill();
  drill.pressEnter('Text1', '4', '', false);
  assert.equal(drill.screen().focusTo, 'Text2');
  drill.pressEnter('Text2', '4', '3', true);
  assert.deepEqual([drill.screen().text2, drill.screen().focusTo], ['3', '']);
  drill.pressEnter('Text2', '4', '3', false);
  assert.deepEqual([drill.screen().text1, drill.screen().text2], ['4', '+3']);
  assert.equal(drill.screen().focusTo, 'Command2');
  assert.equal(temarik.DrillBehaviour.buttonTakesEnter(false), true);
  assert.equal(temarik.DrillBehaviour.buttonTakesEnter(true), false);
});

test('判定 marks a wrong answer × and a right one ○, in ASCII or full width', () => {
  for (const fullWidth of [false, true]) {
    const drill = posedDrill();
    const [x, y] = rightAnswer(drill.screen());
    drill.judge(x, String(Number(y) + 1));
    let screen = drill.screen();
    assert.deepEqual([screen.verdictMark, screen.verdictReading, screen.focusTo], ['×', '不正解', 'Text1']);
    assert.deepEqual([screen.text1, screen.text2, screen.poseShown], ['', '', false]);
    assert.ok(screen.announcement.startsWith('不正解'), screen.announcement);

    const wide = (t) => (fullWidth ? t.replace(/[!-~]/g, (c) => String.fromCharCode(c.charCodeAt(0) + 0xfee0)) : t);
    drill.judge(wide(x), wide(y));
    screen = drill.screen();
    assert.deepEqual([screen.verdictMark, screen.verdictReading, screen.focusTo], ['○', '正解', 'Command1']);
    assert.equal(screen.poseShown, true);
    assert.equal(screen.heading, '第1問');
  }
});

test('texts cross the binding unchanged, whatever they hold', () => {
  const drill = posedDrill();
  for (const text of ['', '-', '３ｙ', 'χ\u3000ｙ', '𝟑 and 😀', 'lone \ud800 half', 'a'.repeat(100000)]) {
    drill.enterBox('Text2', true, text, text);
    assert.equal(drill.screen().text1, text);
    assert.equal(drill.screen().text2, text);
  }
});

// The print page's own rules beside the drill's: what a sheet holds is
// read from the module that prints it. It is built beside the drill's
// WebAssembly, or named as the second argument.
const beside = (name) => path.join(path.dirname(process.argv[2]), name);
const printWasm = process.argv[3] ?? beside('temarik-print.wasm');
const { makeSheet } = await loadSheets(fs.readFileSync(printWasm));
const ROW = ['operatorMark', 'a1Text', 'b1Text', 'a2Text', 'b2Text'];
const rowOf = (from) => Object.fromEntries(ROW.map((name) => [name, from[name]]));

// Poses each problem of a sheet's key, answered first wrong and then with
// the answer the key prints (not worked out here), as it is written: a 1
// as nothing or a lone sign, as the rows write it; what the drill showed
// after each step.
const wrongY = (text) => (text === '+' ? '+2' : text === '-' ? '-2' : `${text}0`);
function playFromKey(drill, key) {
  return key.map((printed) => {
    drill.pose();
    const posed = drill.screen();
    drill.judge(printed.resultX, wrongY(printed.resultY));
    const wrong = drill.screen();
    drill.judge(printed.resultX, printed.resultY);
    const right = drill.screen();
    return { posed, wrong, right };
  });
}

test('a sheet given by its address is posed as the print page prints it, then the drill goes on', () => {
  for (const [number, count] of [[101, 12], [1, 1], [99999, 20], [777, 7]]) {
    const drill = drillAt(temarik, String(number), String(count));
    const key = makeSheet(number, count);
    assert.match(drill.title, new RegExp(`No\\.${number} .*Temarik$`));
    playFromKey(drill, key).forEach(({ posed, wrong, right }, i) => {
      const where = `No.${number} (${i + 1})`;
      assert.equal(posed.heading, `第${i + 1}問`, where);
      assert.deepEqual(rowOf(posed), rowOf(key[i]), where);
      assert.equal(wrong.verdictMark, '×', where);
      assert.deepEqual(rowOf(wrong), rowOf(key[i]), where);
      assert.equal(right.verdictMark, '○', where);
      assert.equal(right.poseShown, true, where);
      assert.equal(right.announcement.includes(`No.${number}`), i === count - 1, `${where}: ${right.announcement}`);
    });
    drill.pose();
    const after = drill.screen();
    assert.equal(after.heading, `第${count + 1}問`);
    const [x, y] = rightAnswer(after);
    drill.judge(x, y);
    assert.equal(drill.screen().verdictMark, '○');
  }
});

// What the address holds, as a link or a hand may have left it, and the
// sheet the print page would have drawn for it: out of range to the
// nearest end, a count that is no number to its usual 12, and no sheet
// without a sheet number.
const SHEET_RANGE = 'プリントの番号は 1\u00a0から 99999\u00a0までです。';
const COUNT_RANGE = '問題の数は 1\u00a0から 20\u00a0までです。';
const NO_COUNT = 'アドレスの問題の数が読み取れませんでした。12\u00a0問で答え合わせをします。';
const NO_SHEET = /^アドレスのプリントの番号が読み取れませんでした。/;
const ADDRESSES = [
  { sheet: '0', problems: '12', chosen: [1, 12], says: `${SHEET_RANGE}No.1 の答え合わせをします。` },
  { sheet: '-3', problems: '12', chosen: [1, 12], says: `${SHEET_RANGE}No.1 の答え合わせをします。` },
  { sheet: '100000', problems: '12', chosen: [99999, 12], says: `${SHEET_RANGE}No.99999 の答え合わせをします。` },
  { sheet: '99999999999', problems: null, chosen: [99999, 12], says: `${SHEET_RANGE}No.99999 の答え合わせをします。` },
  { sheet: '9'.repeat(400), problems: '3', chosen: [99999, 3], says: `${SHEET_RANGE}No.99999 の答え合わせをします。` },
  { sheet: '101', problems: '99', chosen: [101, 20], says: `${COUNT_RANGE}20\u00a0問で答え合わせをします。` },
  { sheet: '101', problems: '21', chosen: [101, 20], says: `${COUNT_RANGE}20\u00a0問で答え合わせをします。` },
  { sheet: '101', problems: '-1', chosen: [101, 1], says: `${COUNT_RANGE}1\u00a0問で答え合わせをします。` },
  { sheet: '101', problems: '0', chosen: [101, 1], says: `${COUNT_RANGE}1\u00a0問で答え合わせをします。` },
  { sheet: '101', problems: 'abc', chosen: [101, 12], says: NO_COUNT },
  { sheet: '101', problems: '', chosen: [101, 12], says: NO_COUNT },
  { sheet: '101', problems: null, chosen: [101, 12], says: '' },
  { sheet: '101', problems: '2.5', chosen: [101, 12], says: NO_COUNT },
  { sheet: '１０１', problems: '１２', chosen: [101, 12], says: '' },
  { sheet: ' 101\u3000', problems: '+5', chosen: [101, 5], says: '' },
  { sheet: 'abc', problems: '12', chosen: null, says: NO_SHEET },
  { sheet: '', problems: '', chosen: null, says: NO_SHEET },
  { sheet: null, problems: '12', chosen: null, says: '' },
  { sheet: '2.5', problems: '12', chosen: null, says: NO_SHEET },
  { sheet: '1e3', problems: '12', chosen: null, says: NO_SHEET },
  { sheet: '0x10', problems: '12', chosen: null, says: NO_SHEET },
];

test('an address out of range or not a number gives the sheet the print page would draw, or none', () => {
  for (const { sheet, problems, chosen, says } of ADDRESSES) {
    const where = `sheet=${sheet} problems=${problems}`;
    const drill = drillAt(temarik, sheet, problems);
    if (!chosen) {
      assert.equal(drill.title, '', where);
      // An address that names a sheet the drill cannot read says so.
      if (says) assert.match(drill.screen().sheetLine, says, where);
      else assert.equal(drill.screen().sheetLine, '', where);
      drill.pose();
      assert.match(drill.screen().announcement, /^第1問、/, where);
      continue;
    }
    const [number, count] = chosen;
    assert.match(drill.title, new RegExp(`No\\.${number} `), where);
    // An address brought into range says what it could not take as written.
    const place = `No.${number} (1)/${count}`;
    assert.equal(drill.screen().sheetLine, says ? `${says}\n${place}` : place, where);
    const played = playFromKey(drill, makeSheet(number, count));
    assert.match(played[0].posed.announcement, new RegExp(`No\\.${number}.*第1問、`), where);
    // The news after the key's last answer says the sheet is done: the
    // sheet held as many problems as the print page would have printed.
    const ends = played.map(({ right }) => right.announcement.includes(`No.${number}`));
    assert.deepEqual(ends, played.map((_, i) => i === count - 1), where);
  }
});

// ops=add or ops=sub in the address: the sheet is the one the print page
// prints with that choice, and the drill's own problems after it keep to
// it; anything else is the drill's own choice of either.
test('an operation asked for in the address is the only one the sheet and the drill pose', () => {
  for (const [given, ops] of [['sub', 'sub'], ['add', 'add'], [' ＳＵＢ ', 'sub'], [null, 'both'], ['', 'both'],
    ['mul', 'both'], ['1', 'both'], ['constructor', 'both']]) {
    const where = `ops=${given}`;
    const drill = drillAt(temarik, '101', '12', given);
    const key = makeSheet(101, 12, ops);
    playFromKey(drill, key).forEach(({ posed, right }, i) => {
      assert.deepEqual(rowOf(posed), rowOf(key[i]), `${where} (${i + 1})`);
      assert.equal(right.verdictMark, '○', `${where} (${i + 1})`);
    });
    const marks = new Set();
    for (let i = 0; i < 100; ++i) {
      drill.pose();
      marks.add(drill.screen().operatorMark);
      drill.judge(...rightAnswer(drill.screen()));
    }
    assert.deepEqual([...marks].sort(), { both: ['＋)', '－)'], add: ['＋)'], sub: ['－)'] }[ops], where);
    const own = drillAt(temarik, null, null, given);
    assert.equal(own.title, '', where);
    for (let i = 0; i < 50 && ops !== 'both'; ++i) {
      own.pose();
      assert.equal(own.screen().operatorMark, ops === 'add' ? '＋)' : '－)', where);
      own.judge(...rightAnswer(own.screen()));
    }
  }
  assert.notDeepEqual(makeSheet(101, 12, 'sub'), makeSheet(101, 12));
});

test('a drill with no sheet given is the drill of a page with no address', () => {
  const drill = drillAt(temarik);
  assert.equal(drill.title, '');
  drill.pose();
  assert.match(drill.screen().announcement, /^第1問、/);
});

// The help after each × on the same problem, spoken after the verdict: the
// column first, then the worked step, then the answer to type in.
test('three × on a problem bring the column, the worked step and the answer', () => {
  const drill = posedDrill();
  const [x, y] = rightAnswer(drill.screen());
  const helps = [];
  for (let i = 0; i < 3; ++i) {
    drill.judge(x, String(-Number(y)));
    const screen = drill.screen();
    assert.notEqual(screen.help, '');
    assert.ok(screen.announcement.startsWith('不正解'), screen.announcement);
    assert.ok(screen.announcement.endsWith(screen.help.replace(/\n/g, ' ')), screen.announcement);
    assert.equal(screen.nextShown, false);
    helps.push(screen.help);
  }
  // What was typed stays in view, the boxes being emptied.
  const typed = `あなたの答え：${[...x].join('\u2060')}\u2060χ ${[...String(-Number(y))].join('\u2060')}\u2060ｙ\n`;
  for (const help of helps) assert.ok(help.startsWith(typed), help);
  assert.match(helps[0], /ｙ の係数.*符号が反対/);
  assert.ok(!helps[0].includes('答えは') && !helps[1].includes('答えは'), helps.join('|'));
  assert.equal(helps[2], `${typed}答えは χ の係数が ${x}、ｙ の係数が ${Number(y)}。入れて判定しよう。`);
  drill.judge(x, y);
  assert.equal(drill.screen().help, '');
});

test('hints=0 gives the plain ○/×', () => {
  const drill = drillAt(temarik, null, null, null, { hints: '0' });
  drill.pose();
  const [x, y] = rightAnswer(drill.screen());
  drill.judge(x, String(-Number(y)));
  assert.deepEqual([drill.screen().help, drill.screen().announcement], ['', '不正解。同じ問題をもう一度']);
});

// A sheet of twelve from its key: (3) wrong then right, (7) gone past with
// つぎへ, (10) wrong twice then gone past; reloaded from the progress the
// drill gave at every step, it comes back to where it was.
test('a sheet checked from its key ends with the paper\'s result, and comes back after a reload', () => {
  const key = makeSheet(101, 12);
  const address = (screen) => Object.fromEntries(new URLSearchParams(screen.progress));
  const drill = drillAt(temarik, '101', '12');
  assert.equal(drill.screen().sheetLine, 'No.101 (1)/12');
  const reloads = [];
  let posed = false; // つぎへ poses the next problem itself
  key.forEach((printed, i) => {
    if (!posed) drill.pose();
    assert.equal(drill.screen().sheetLine, `No.101 (${i + 1})/12`);
    const wrongs = { 2: 1, 6: 1, 9: 2 }[i] ?? 0;
    for (let k = 0; k < wrongs; ++k) {
      drill.judge(printed.resultX, String(-Number(printed.resultY)));
      assert.equal(drill.screen().nextShown, true);
      assert.ok(!drill.screen().help.includes('答えは'));
      reloads.push({ progress: address(drill.screen()), place: i + 1 });
    }
    posed = i === 6 || i === 9;
    if (posed) drill.next();
    else drill.judge(printed.resultX, printed.resultY);
  });
  const screen = drill.screen();
  assert.equal(screen.sheetLine.split('\n')[0], '12\u00a0問中 9\u00a0問 ○。まちがえた問題：(3) (7) (10)');
  assert.equal(screen.againShown, true);
  // Each first × typed the ｙ's sign the wrong way round.
  assert.deepEqual(address(screen), { at: '13', marks: 'ooxoooxooxoo', slips: 'zzz' });
  for (const { progress, place } of reloads) {
    const again = drillAt(temarik, '101', '12', null, progress);
    assert.equal(again.screen().sheetLine, `No.101 (${place})/12`, JSON.stringify(progress));
    again.pose();
    assert.equal(again.screen().heading, `第${place}問`);
    assert.equal(again.screen().nextShown, true);
  }
  const done = drillAt(temarik, '101', '12', null, address(screen));
  assert.equal(done.screen().sheetLine, screen.sheetLine);
  // The wrong ones again: the address keeps their round, and a reload
  // comes back to it.
  drill.again();
  assert.equal(drill.screen().heading, '第3問');
  drill.judge(key[2].resultX, String(-Number(key[2].resultY)));
  // The slip of a × in that round is kept too.
  assert.deepEqual(address(drill.screen()), { at: '3', marks: 'ooxoooxooxoo', redo: 'x', slips: 'zzzz' });
  drill.next();
  const redone = drillAt(temarik, '101', '12', null, address(drill.screen()));
  redone.pose();
  assert.equal(redone.screen().heading, '第7問');
  redone.judge(key[6].resultX, key[6].resultY);
  redone.pose();
  redone.judge(key[9].resultX, key[9].resultY);
  assert.equal(redone.screen().sheetLine.split('\n')[1], 'やり直し 3\u00a0問中 2\u00a0問 ○。');
  assert.equal(redone.screen().focusTo, 'Again');
});

// The address as the browser reads it (its URLSearchParams), which the
// rules are handed: printed codes and reloads depend on every character.
test('an address is read as the browser reads it', () => {
  for (const [query, line] of [
    ['?sheet=101&problems=12', 'No.101 (1)/12'],
    ['?sheet=%EF%BC%91%EF%BC%90%ef%bc%91&problems=%EF%BC%95', 'No.101 (1)/5'],
    ['?sheet=+101+&problems=%2B5', 'No.101 (1)/5'],
    ['?sheet=7&sheet=8&problems=3', 'No.7 (1)/3'],
    ['?%73heet=9&&problems=2&', 'No.9 (1)/2'],
    ['sheet=4', 'No.4 (1)/12'],
    ['?sheet=%F0%9F%98%80', 'アドレスのプリントの番号が読み取れませんでした。プリントの答え合わせは、プリントの QR コードから開き直してください。今はプリントにない問題で練習します。'],
    ['?sheet=3&problems=3&at=%EF%BC%92&marks=o', 'No.3 (2)/3'],
  ]) {
    const screen = new temarik.DrillBehaviour(query).screen();
    assert.equal(screen.sheetLine.replace(/^(.*) No\.\d+ \(\d+\)\/\d+$/s, '$1'), line, query);
  }
});

// The page keeps the screen's progress in its address under the names the
// rules give, and takes out those the progress no longer holds: a name the
// progress ever uses that they did not give would stay behind after a run
// ends or a round is done.
test('every name the progress keeps is one the page takes out once it is gone', () => {
  const names = new Set();
  const seen = (drill) => new URLSearchParams(drill.screen().progress).forEach((_, name) => names.add(name));
  const key = makeSheet(101, 3);
  const drill = drillAt(temarik, '101', '3');
  key.forEach((printed) => {
    drill.pose();
    drill.judge(printed.resultX, String(-Number(printed.resultY)));
    seen(drill);
    drill.judge(printed.resultX, printed.resultY);
    seen(drill);
  });
  drill.next();
  drill.again();
  seen(drill);
  const own = posedDrill();
  const [x, y] = rightAnswer(own.screen());
  own.judge(String(Number(x) + 1), y);
  assert.equal(own.screen().practiceShown, true, 'a slip in one column offers a run');
  own.startPractice();
  seen(own);
  assert.deepEqual([...names].sort(), ['at', 'marks', 'practice', 'redo', 'slips']);
  assert.deepEqual([...temarik.DrillBehaviour.progressNames].sort(), [...names].sort());
});

test('marks an address cannot hold start the sheet again, saying so', () => {
  const drill = drillAt(temarik, '101', '12', null, { marks: 'zzz', at: '2' });
  assert.equal(drill.screen().sheetLine, 'アドレスの答え合わせの進み具合が読み取れませんでした。(1) から始めます。\nNo.101 (1)/12');
  drill.pose();
  assert.equal(drill.screen().heading, '第1問');
});

// The page hands each pointer's press through as three numbers; a slip in
// their order (the time taken for the device) would let the second click of
// a double click through, or refuse every click.
test("a double click's second press on the button it showed does nothing; the keyboard's and a later one do", () => {
  let sequence = 0;
  const mouse = (at) => ({ pointer: 1, sequence: ++sequence, at, interval: 500 });
  const drill = drillAt(temarik);
  drill.pose(mouse(10_000));
  drill.judge('', '', mouse(10_120));
  assert.equal(drill.screen().verdictMark, '');
  assert.equal(drill.screen().focusTo, 'Text1');
  drill.judge(...rightAnswer(drill.screen()), mouse(10_700));
  assert.equal(drill.screen().verdictMark, '○');
  drill.pose(mouse(10_800));
  assert.equal(drill.screen().heading, '第1問');
  drill.pose();
  assert.equal(drill.screen().heading, '第2問');
});

// A run of practice on a slip, as the page plays it: offered after a × on
// the drill's own problems, three right at the first try in a row or ten
// problems, left at any time, and kept in the address for a reload.
const wrongTo = (screen) => {
  const [x, y] = rightAnswer(screen);
  return [x, String(Number(y) + 1)];
};
const KIND_NAMES = 'ひき算の符号|たし算の負の項|係数が\u00a01\u00a0の項|答えの符号|たし算の計算|ひき算の計算';
const BACK = '\n出題を押すと、いつもの問題にもどります。';

// A drill with a run started from the help after a ×; its kind's letter.
function drillInRun() {
  const drill = posedDrill();
  drill.judge(...wrongTo(drill.screen()));
  const offered = drill.screen();
  assert.deepEqual([offered.practiceShown, offered.practiceCaption, offered.leaveShown], [true, 'にがて練習', false]);
  drill.startPractice();
  const kind = /^practice=([a-z])\.0\.0$/.exec(drill.screen().progress)?.[1];
  assert.ok(kind, drill.screen().progress);
  return { drill, kind };
}

test('a run started after a × says where it stands, and ends after three right in a row', () => {
  const { drill, kind } = drillInRun();
  for (let inARow = 0; inARow < 3; ++inARow) {
    const screen = drill.screen();
    const line = new RegExp(`^にがて練習 (${KIND_NAMES}) ${inARow}/3$`);
    assert.match(screen.practiceLine, line);
    assert.deepEqual([screen.leaveShown, screen.practiceShown, screen.focusTo], [true, false, 'Text1']);
    assert.equal(screen.heading, `第${inARow + 2}問`);
    assert.ok(screen.announcement.startsWith(`${screen.practiceLine}。第${inARow + 2}問、`), screen.announcement);
    assert.equal(screen.progress, `practice=${kind}.${inARow}.${inARow}`);
    drill.judge(...rightAnswer(screen));
    if (inARow < 2) drill.pose();
  }
  const end = drill.screen();
  assert.match(end.practiceLine, new RegExp(`^にがて練習 (${KIND_NAMES})：できました！${BACK}$`));
  assert.deepEqual([end.leaveShown, end.poseShown, end.focusTo, end.progress], [false, true, 'Command1', '']);
  assert.ok(end.announcement.endsWith('できました！ 出題を押すと、いつもの問題にもどります。'), end.announcement);
  drill.pose();
  assert.deepEqual([drill.screen().practiceLine, drill.screen().leaveShown, drill.screen().progress], ['', false, '']);
});

test('a run of ten problems, each wrong at its first try, ends with the advice to ask a teacher', () => {
  const { drill, kind } = drillInRun();
  for (let done = 0; done < 10; ++done) {
    if (done > 0) drill.pose();
    assert.match(drill.screen().practiceLine, / 0\/3$/);
    drill.judge(...wrongTo(drill.screen()));
    // No run is offered inside one.
    assert.equal(drill.screen().practiceShown, false);
    assert.equal(drill.screen().progress, `practice=${kind}.${done}.0`);
    drill.judge(...rightAnswer(drill.screen()));
  }
  const end = drill.screen();
  assert.match(end.practiceLine, new RegExp(`^にがて練習 (${KIND_NAMES})：10\u00a0問やりました。先生に聞いてみよう。${BACK}$`));
  assert.deepEqual([end.leaveShown, end.focusTo, end.progress], [false, 'Command1', '']);
});

test('leaving a run poses an ordinary problem at once', () => {
  const { drill } = drillInRun();
  drill.judge(...rightAnswer(drill.screen()));
  drill.pose();
  drill.leavePractice();
  const screen = drill.screen();
  assert.deepEqual([screen.practiceLine, screen.leaveShown, screen.progress, screen.focusTo], ['', false, '', 'Text1']);
  assert.equal(screen.heading, '第4問');
  assert.ok(screen.announcement.startsWith('第4問、'), screen.announcement);
  // A press no longer shown does nothing.
  drill.leavePractice();
  drill.startPractice();
  assert.equal(drill.screen().heading, '第4問');
});

// The run as the address kept it; hints=0 and anything unreadable give none.
test('a run the address kept comes back with its line, and poses only what it is about', () => {
  const drill = drillAt(temarik, null, null, null, { practice: 's.4.2' });
  const before = drill.screen();
  assert.deepEqual([before.practiceLine, before.leaveShown, before.progress], ['にがて練習 ひき算の符号 2/3', true, 'practice=s.4.2']);
  for (let i = 0; i < 20; ++i) {
    drill.pose();
    const screen = drill.screen();
    const negativeBelow = screen.a2Text.startsWith('-') || screen.b2Text.startsWith('-');
    assert.ok(screen.operatorMark === '－)' && negativeBelow, JSON.stringify(rowOf(screen)));
    drill.judge(...wrongTo(screen));
    drill.judge(...rightAnswer(screen));
    if (drill.screen().practiceLine.includes('\n')) break;
  }
  for (const [practice, hints] of [['s.4.2', '0'], ['zz', null], ['s.4.5', null], ['s.10.0', null], ['s.1.3', null], ['', null]]) {
    const other = drillAt(temarik, null, null, null, { practice, hints });
    assert.deepEqual([other.screen().practiceLine, other.screen().leaveShown, other.screen().progress], ['', false, ''], `${practice} hints=${hints}`);
  }
});

test('hints=0 offers no run after a ×', () => {
  const drill = drillAt(temarik, null, null, null, { hints: '0' });
  drill.pose();
  drill.judge(...wrongTo(drill.screen()));
  assert.deepEqual([drill.screen().practiceShown, drill.screen().practiceCaption], [false, '']);
  drill.startPractice();
  assert.equal(drill.screen().practiceLine, '');
});

// On a printed sheet no run is offered in its middle; its result offers
// one beside the wrong problems again, kept in the address with the sheet.
test('a sheet\'s result with wrong answers offers a run, kept in the address beside the sheet', () => {
  const key = makeSheet(101, 3);
  const drill = drillAt(temarik, '101', '3');
  for (const printed of key) {
    drill.pose();
    // One off in the ｙ column, a slip whose step a run practises.
    drill.judge(...wrongTo(drill.screen()));
    assert.equal(drill.screen().practiceShown, false);
    drill.judge(printed.resultX, printed.resultY);
  }
  const end = drill.screen();
  assert.deepEqual([end.againShown, end.practiceShown, end.practiceCaption], [true, true, 'まちがえた種類を練習']);
  drill.startPractice();
  const screen = drill.screen();
  assert.equal(screen.heading, '第4問');
  assert.match(screen.practiceLine, new RegExp(`^にがて練習 (${KIND_NAMES}) 0/3$`));
  assert.match(screen.progress, /^at=4&marks=xxx&slips=[a-z]{3}&practice=[a-z]\.0\.0$/);
});

// A sheet's result handed on: its line, and the teacher's form filled in
// where the sheet's code carried one (the case of handed_result.mjs), by
// the module with forms.
const withForms = await loadRules(fs.readFileSync(process.argv[4] ?? beside('temarik-forms.wasm')));

function playedToItsEnd(drill) {
  makeSheet(101, 3).forEach((printed, i) => {
    drill.pose();
    assert.deepEqual([drill.screen().resultLine, drill.screen().formAddress], ['', ''], `(${i + 1})`);
    if (i !== 1) drill.judge(printed.resultX, String(-Number(printed.resultY)));
    drill.judge(printed.resultX, printed.resultY);
  });
  return drill.screen();
}

test('a sheet\'s result is handed on as one line, and to the teacher\'s form its code names', () => {
  for (const [form, address] of [[FORM_CODE, FORM_ADDRESS], [null, '']]) {
    const end = playedToItsEnd(drillAt(withForms, '101', '3', null, { form }));
    assert.deepEqual([end.resultLine, end.formAddress], [RESULT_LINE, address], `form=${form}`);
    assert.equal(end.progress, 'at=4&marks=xox&slips=zz', 'the form stays the address\'s own');
  }
});

test('the slips the address kept are named after a reload; slips it cannot hold are not', () => {
  for (const [slips, named] of [['zz', RESULT_LINE], ['z', RESULT_LINE], ['', 'No.101 3問中1問○ まちがえた問題(1)(3)'],
    ['zzzz', 'No.101 3問中1問○ まちがえた問題(1)(3)'], ['Q', 'No.101 3問中1問○ まちがえた問題(1)(3)']]) {
    const reloaded = drillAt(withForms, '101', '3', null, { at: '4', marks: 'xox', slips, form: FORM_CODE });
    const screen = reloaded.screen();
    assert.equal(screen.resultLine, named, `slips=${slips}`);
    assert.ok(screen.formAddress.startsWith('https://docs.google.com/forms/d/e/1FAIpQLSdZ3f'), screen.formAddress);
    assert.ok(screen.sheetLine.startsWith('3\u00a0問中 1\u00a0問 ○。'), `slips=${slips}: the progress kept`);
  }
});

// A code cut short, changed by a letter, or of another program: no form,
// said once with the sheet's place; the result is still there to copy.
test('a form the address cannot read is said, and the result goes to no form', () => {
  for (const form of [FORM_CODE.slice(0, -1), FORM_CODE.replace('g6nx8', 'g6nx9'), '', 'https://docs.google.com/']) {
    const drill = drillAt(withForms, '101', '3', null, { form });
    assert.equal(drill.screen().sheetLine, `${FORM_NOTICE}\nNo.101 (1)/3`, `form=${form}`);
    const end = playedToItsEnd(drill);
    assert.deepEqual([end.resultLine, end.formAddress], [RESULT_LINE, ''], `form=${form}`);
  }
  // Without a sheet there is no result to send: the form is not read.
  const own = drillAt(withForms, null, null, null, { form: 'x' });
  assert.equal(own.screen().sheetLine, '');
});

// The page falls back on the drill's own module where the one with forms
// does not come (offline, before it was ever kept): a good code is then
// said as not read, truly, and the result is still there to copy.
test('the drill\'s own module reads no form, says so, and hands on the line', () => {
  const drill = drillAt(temarik, '101', '3', null, { form: FORM_CODE });
  assert.equal(drill.screen().sheetLine, `${FORM_NOTICE}\nNo.101 (1)/3`);
  const end = playedToItsEnd(drill);
  assert.deepEqual([end.resultLine, end.formAddress], [RESULT_LINE, '']);
  const wasm = fs.readFileSync(process.argv[2]).toString('latin1');
  assert.ok(!wasm.includes('d\0o\0c\0s\0.\0g\0o\0o\0g\0l\0e'), 'no form\'s address in the drill\'s own module');
});
