// The binding the page drives, under Node: the site's own WebAssembly and
// the page's own wrapper of it, reached through the same calls and names the
// page uses.
// Usage: node drill_binding_test.mjs SITE/temarik.wasm
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { test } from 'node:test';
import { loadRules } from '../../web/rules.js';

const temarik = await loadRules(fs.readFileSync(process.argv[2]));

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
  const drill = new temarik.DrillBehaviour();
  drill.pose();
  return drill;
}

// The wrapper reads the screen by position: a field out of place in the
// table would show up here as a text where a flag belongs, or a name gone.
test('the screen carries every field of the drill, texts as strings and flags as booleans', () => {
  const screen = posedDrill().screen();
  const flags = ['drillShown', 'poseShown'];
  const texts = [
    'heading', 'operatorMark', 'a1Text', 'b1Text', 'a2Text', 'b2Text', 'text1', 'text2',
    'verdictMark', 'focusTo', 'row1Reading', 'row2Reading', 'operatorReading', 'verdictReading',
    'announcement',
  ];
  assert.deepEqual(Object.keys(screen).sort(), [...texts, ...flags].sort());
  for (const name of texts) assert.equal(typeof screen[name], 'string', name);
  for (const name of flags) assert.equal(typeof screen[name], 'boolean', name);
});

test('two drills keep their own problems and boxes', () => {
  const first = posedDrill();
  const second = new temarik.DrillBehaviour();
  second.enterBox('Text1', true, 'second', '');
  first.enterBox('Text1', true, 'first', '');
  assert.equal(second.screen().text1, 'second');
  assert.equal(second.screen().drillShown, false);
  assert.equal(first.screen().text1, 'first');
  assert.equal(first.screen().drillShown, true);
});

test('before the first problem only 出題 shows, and nothing moves the focus', () => {
  const screen = new temarik.DrillBehaviour().screen();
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
