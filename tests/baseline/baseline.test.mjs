// The browser baseline's check itself: it must report, by feature and by
// browser, what the pages' oldest browsers lack, and nothing they have, in
// every shape a script is shipped in. A check that has stopped seeing (a
// plugin no longer loaded, a setting lost, a file pattern that no longer
// matches) fails here.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { ESLint } from 'eslint';
import { syntaxRules } from './syntax_rules.mjs';

const root = new URL('../..', import.meta.url).pathname;
const eslint = new ESLint({ cwd: root });

const messagesOf = async (results) => results.flatMap((result) => result.messages);
const lintFile = async (file) => messagesOf(await eslint.lintFiles([file]));
const lintText = async (code, filePath) => messagesOf(await eslint.lintText(code, { filePath }));

test('what Safari 15 lacks is reported with the feature and the browser', async () => {
  const messages = await lintFile('tests/baseline/fixtures/beyond_baseline.js');
  const expected = [
    // line, rule, words the message must hold
    [5, 'compat/compat', 'Object.hasOwn() is not supported in Safari 15'],
    [5, 'baseline/no-object-hasown', "'Object.hasOwn' method is forbidden. Not in iOS Safari 15.0, Safari 15"],
    [6, 'baseline/no-array-prototype-at', "'Array.prototype.at' method is forbidden. Not in iOS Safari 15.0, Safari 15"],
    [7, 'compat/compat', 'structuredClone is not supported in Safari 15'],
    [8, 'baseline/no-array-prototype-findlast-findlastindex', "'Array.prototype.findLast' method is forbidden. Not in"],
    [13, 'baseline/no-class-static-block', 'class static block is forbidden. Not in iOS Safari 15.0, Safari 15'],
    [16, 'baseline/no-class-instance-fields', "instance field 'label' is forbidden. Only in part in iOS Safari 15.0"],
  ];
  for (const [line, ruleId, words] of expected) {
    assert.ok(
      messages.some((m) => m.line === line && m.ruleId === ruleId && m.message.includes(words)),
      `line ${line}: no ${ruleId} report with "${words}" among ${JSON.stringify(messages, null, 1)}`,
    );
  }
  const lines = new Set(expected.map(([line]) => line));
  const unexpected = messages.filter((m) => !lines.has(m.line));
  assert.deepEqual(unexpected, [], 'reports on lines that use nothing beyond the baseline');
});

test('what every supported browser has is not reported', async () => {
  assert.deepEqual(await lintFile('tests/baseline/fixtures/within_baseline.js'), []);
});

test('every shape a script ships in is checked', async () => {
  const beyond = 'Object.hasOwn({}, "a")';
  const cases = [
    // where, the code as shipped there
    ['web/print.js', `export const found = ${beyond};`],
    ['web/early.js', `var found = ${beyond};`],
    ['web/service_worker.js', `const FILES = @FILES@;\nconst found = ${beyond};`],
    ['build-web/site/print.0123456789ab.js', `export const found=${beyond};`],
    ['build-web/site/sw.js', `const found=${beyond};`],
    ['build-web/site/index.html', `<!DOCTYPE html><p>x</p><script>var found = ${beyond};</script>`],
    ['build-web/single/temarik.html', `<script type="module">const found = ${beyond};</script>`],
  ];
  for (const [filePath, code] of cases) {
    const rules = (await lintText(code, filePath)).map((m) => m.ruleId);
    assert.ok(rules.includes('compat/compat'), `${filePath}: not reported by compat (${rules})`);
    assert.ok(rules.includes('baseline/no-object-hasown'), `${filePath}: not reported by es-x (${rules})`);
  }
});

test('top-level await only in a first module, which no module imports', async () => {
  const code = 'export const rules = await Promise.resolve(1);';
  const cases = [
    ['web/drill.js', false],
    ['build-web/site/print.0123456789ab.js', false],
    ['web/rules.js', true],
    ['build-web/site/sheets.0123456789ab.js', true],
  ];
  for (const [filePath, reported] of cases) {
    const rules = (await lintText(code, filePath)).map((m) => m.ruleId);
    assert.equal(rules.includes('baseline/no-top-level-await'), reported, filePath);
  }
});

test('the syntax allowed follows the browsers of the query', () => {
  const cases = [
    // query, rule, whether it is on
    [['safari >= 15'], 'no-class-static-block', true],
    [['safari >= 16.4'], 'no-class-static-block', false],
    [['safari >= 15'], 'no-array-prototype-at', true],
    [['safari >= 15.4', 'ios_saf >= 15.4'], 'no-array-prototype-at', false],
    [['chrome >= 100', 'firefox >= 115'], 'no-array-prototype-findlast-findlastindex', false],
    [['firefox >= 100'], 'no-array-prototype-findlast-findlastindex', true],
    [['safari >= 15'], 'no-class-private-methods', false],
    [['safari >= 14.1'], 'no-class-private-methods', true],
    // Only in part before Safari 16: on, but for fields with no initializer.
    [['safari >= 15'], 'no-class-instance-fields', true],
    [['safari >= 16'], 'no-class-instance-fields', false],
    // Not in the table of MDN's entries: on whatever the query.
    [['chrome >= 140'], 'no-iterator-prototype-map', true],
  ];
  for (const [query, rule, on] of cases) {
    assert.equal(`baseline/${rule}` in syntaxRules(query).rules, on, `${rule} for ${query}`);
  }
});
