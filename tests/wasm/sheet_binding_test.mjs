// The print page's WebAssembly under Node, through the print page's own
// wrapper of it: each problem's key must answer the rows it shows, worked
// out as a learner works them out.
// Usage: node sheet_binding_test.mjs SITE/temarik-print.wasm
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { test } from 'node:test';
import { loadSheets } from '../../web/sheets.js';

const makeSheet = await loadSheets(fs.readFileSync(process.argv[2]));

const x = (t) => (t === '' ? 1 : t === '-' ? -1 : Number(t));
const y = (t) => (t === '+' ? 1 : t === '-' ? -1 : Number(t));

test('a sheet shows its problems as the drill does and keys them right', () => {
  for (const number of [1, 101, 99999, 4294967295]) {
    const sheet = makeSheet(number, 20);
    assert.equal(sheet.length, 20);
    for (const p of sheet) {
      const sign = { '＋)': 1, '－)': -1 }[p.operatorMark];
      assert.ok(sign, p.operatorMark);
      for (const [text, pattern] of [[p.a1Text, /^(-?[2-9]|-10|-?)$/], [p.a2Text, /^(-?[2-9]|-10|-?)$/],
        [p.b1Text, /^([+-][2-9]|-10|[+-])$/], [p.b2Text, /^([+-][2-9]|-10|[+-])$/]]) assert.match(text, pattern);
      assert.equal(p.resultX, String(x(p.a1Text) + sign * x(p.a2Text)));
      const resultY = y(p.b1Text) + sign * y(p.b2Text);
      assert.equal(p.resultY, resultY > 0 ? `+${resultY}` : String(resultY));
      assert.notEqual(Number(p.resultX), 0);
      assert.notEqual(resultY, 0);
    }
  }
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
