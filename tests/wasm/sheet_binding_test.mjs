// The print page's WebAssembly under Node, through the print page's own
// wrapper of it: each problem's key must answer the rows it shows, worked
// out as a learner works them out.
// Usage: node sheet_binding_test.mjs SITE/temarik-print.wasm
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { test } from 'node:test';
import { loadSheets } from '../../web/sheets.js';

const { makeSheet, readFormLink, sheetAddress } = await loadSheets(fs.readFileSync(process.argv[2]));

const x = (t) => (t === '' ? 1 : t === '-' ? -1 : Number(t));
const y = (t) => (t === '+' ? 1 : t === '-' ? -1 : Number(t));
// A coefficient as the rows write it: 1 as nothing before χ and as a lone
// "+" before ｙ, -1 as a lone "-".
const xText = (c) => (c === 1 ? '' : c === -1 ? '-' : String(c));
const yText = (c) => (c === 1 ? '+' : c === -1 ? '-' : c > 0 ? `+${c}` : String(c));
const X_ROW = /^(-?[2-9]|-10|-?)$/;
const Y_ROW = /^([+-][2-9]|-10|[+-])$/;

test('a sheet shows its problems as the drill does and keys them right, in the rows\' notation', () => {
  const results = new Set();
  for (const number of [1, 101, 99999, 4294967295]) {
    for (const ops of ['both', 'add', 'sub']) {
      const sheet = makeSheet(number, 20, ops);
      assert.equal(sheet.length, 20);
      for (const p of sheet) {
        const sign = { '＋)': 1, '－)': -1 }[p.operatorMark];
        assert.ok(sign, p.operatorMark);
        if (ops !== 'both') assert.equal(sign, ops === 'add' ? 1 : -1, `No.${number} ${ops}`);
        for (const [text, pattern] of [[p.a1Text, X_ROW], [p.a2Text, X_ROW], [p.b1Text, Y_ROW], [p.b2Text, Y_ROW]])
          assert.match(text, pattern);
        const resultX = x(p.a1Text) + sign * x(p.a2Text);
        const resultY = y(p.b1Text) + sign * y(p.b2Text);
        assert.notEqual(resultX, 0);
        assert.notEqual(resultY, 0);
        assert.equal(p.resultX, xText(resultX));
        assert.equal(p.resultY, yText(resultY));
        results.add(p.resultX).add(p.resultY);
      }
    }
  }
  // The keys wrote a result of 1 and of -1 in both columns.
  for (const text of ['', '-', '+']) assert.ok(results.has(text), JSON.stringify(text));
});

test('the operations asked for are the rules\' own names, and a sheet of both is the sheet printed before', () => {
  for (const number of [1, 101, 777]) assert.deepEqual(makeSheet(number, 20, 'both'), makeSheet(number, 20));
  for (const ops of ['', 'mul', 'ADD', 'toString', '__proto__', 1]) assert.throws(() => makeSheet(1, 20, ops), /no such/);
});

// The first problem of sheet 1, as the C++ tables pin it in both builds.
test('a number gives its sheet, whatever was asked before, and the count is brought into range', () => {
  const first = makeSheet(1, 20);
  assert.deepEqual(first[0], {
    operatorMark: '－)', a1Text: '3', b1Text: '-3', a2Text: '', b2Text: '+2', resultX: '2', resultY: '-5',
  });
  makeSheet(2, 20);
  assert.deepEqual(makeSheet(1, 20), first);
  assert.notDeepEqual(makeSheet(2, 20), first);
  assert.equal(makeSheet(1, 500).length, 20);
  assert.deepEqual(makeSheet(1, 0), first.slice(0, 1));
  assert.deepEqual(makeSheet(1, -3), first.slice(0, 1));
});

// The teacher's form through the page's wrapper: the rules' reading of a
// pasted link, and the address a sheet's code opens with the form in short.
const GOOGLE_ID = '1FAIpQLSdZ3fN8kTqW7yV2bXcR4mJ6hL9pA1sE5uO0iK_t-Xw8gQaB3z';
const GOOGLE_LINK = `https://docs.google.com/forms/d/e/${GOOGLE_ID}/viewform?usp=pp_url` +
  '&entry.1234567890=%E3%81%91%E3%81%A3%E3%81%8B&entry.55555=%E3%81%A6%E3%82%93%E3%81%99%E3%81%86';
const GOOGLE_CODE = `g6nx8.1234567890..55555..${GOOGLE_ID}`;

test('a pasted link is read by the rules, in their words, and only a taken one gives a code', () => {
  assert.deepEqual(readFormLink(GOOGLE_LINK), {
    taken: true,
    words: 'Google フォームです。結果は「けっか」の質問に入ります（点数も別の質問に入ります）。',
    code: GOOGLE_CODE,
  });
  // Blanks around it, and a character past the first plane in another
  // question's answer, come through the page's UTF-16 as they are.
  assert.equal(readFormLink(`  ${GOOGLE_LINK}&entry.7=😀\n`).code, GOOGLE_CODE);
  for (const [pasted, words] of [
    [GOOGLE_LINK.replace('https:', 'http:'), 'https:// で始まるフォームのアドレスだけを使えます。'],
    ['javascript:alert(1)', 'https:// で始まるフォームのアドレスだけを使えます。'],
    [GOOGLE_LINK.replace('docs.google.com', 'docs.google.com.example'), /^フォームのアドレスではありません。/],
    ['', 'フォームの事前入力した URL を貼ってください。'],
  ]) {
    const read = readFormLink(pasted);
    assert.equal(read.taken, false, pasted);
    assert.equal(read.code, '', pasted);
    if (typeof words === 'string') assert.equal(read.words, words, pasted);
    else assert.match(read.words, words, pasted);
  }
});

test('a sheet\'s address is the rules\' own, with the form last, and a code the rules did not give is refused', () => {
  const folder = 'https://school.example/temarik/';
  assert.equal(sheetAddress(folder, { number: 101, problems: 12 }), `${folder}?sheet=101&problems=12`);
  assert.equal(sheetAddress(folder, { number: 99999, problems: 20, ops: 'sub', hints: false, form: GOOGLE_CODE }),
    `${folder}?sheet=99999&problems=20&ops=sub&hints=0&form=${GOOGLE_CODE}`);
  assert.equal(sheetAddress(folder, { number: 5, problems: 3, ops: 'add', form: '' }), `${folder}?sheet=5&problems=3&ops=add`);
  for (const form of [GOOGLE_CODE.replace('g6nx8', 'g6nx9'), `${GOOGLE_CODE}&next=https://elsewhere.example/`, 'x', GOOGLE_LINK])
    assert.throws(() => sheetAddress(folder, { number: 1, problems: 1, form }), /no form the rules gave/, form);
  // A link longer than the rules' whole memory (1 MB) makes it grow as it
  // is passed in; what is read after is whole.
  assert.equal(readFormLink(`${GOOGLE_LINK}&entry.9=${'a'.repeat(600_000)}`).code, GOOGLE_CODE);
  assert.equal(sheetAddress(folder, { number: 7, problems: 2, form: GOOGLE_CODE }), `${folder}?sheet=7&problems=2&form=${GOOGLE_CODE}`);
});
