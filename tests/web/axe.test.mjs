// axe-core finds nothing wrong in any of the drill's states, in every
// engine: its script is run in the page through the driver.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { test, expect } from './fixtures.mjs';
import { openDrill, poll, rightAnswer, shows, typeAnswer, wrongAnswerTo } from './drill_page.mjs';

const AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

async function violations(driver) {
  if (!(await driver.evaluate(() => Boolean(window.axe)))) await driver.runScript(AXE);
  return driver.evaluate(async () => {
    const result = await window.axe.run(document);
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(', ')}`);
  });
}

test('no accessibility violations at start, posed, wrong and right', async ({ driver }) => {
  await openDrill(driver);
  expect(await violations(driver), 'start').toEqual([]);
  await driver.click('Command1');
  await shows(driver, { heading: '第1問' });
  expect(await violations(driver), 'posed').toEqual([]);
  const right = await rightAnswer(driver);
  await typeAnswer(driver, wrongAnswerTo(right));
  await driver.press('Enter');
  await shows(driver, { verdict: '×' });
  expect(await violations(driver), 'wrong').toEqual([]);
  await typeAnswer(driver, right);
  await driver.press('Enter');
  await shows(driver, { verdict: '○' });
  expect(await violations(driver), 'right').toEqual([]);
});

// A printed sheet's check: its place, the help with つぎへ after a ×, and
// its result with the wrong ones again.
test('no accessibility violations in a sheet\'s check, after a × and at its result', async ({ driver }) => {
  driver.sites.add(new URL(driver.baseURL).origin);
  await driver.goto(new URL('index.html?sheet=101&problems=1', driver.baseURL).href);
  await poll(() => driver.evaluate(() => document.documentElement.dataset.ready)).toBe('1');
  expect(await violations(driver), 'the sheet opened').toEqual([]);
  await driver.click('Command1');
  await shows(driver, { heading: '第1問' });
  await typeAnswer(driver, wrongAnswerTo(await rightAnswer(driver)));
  await driver.press('Enter');
  await shows(driver, { verdict: '×' });
  expect(await violations(driver), 'wrong, with つぎへ').toEqual([]);
  await driver.click('Next');
  await poll(() => driver.evaluate(() => document.getElementById('Again').checkVisibility())).toBe(true);
  expect(await violations(driver), 'the result').toEqual([]);
});

test('no accessibility violations on the print page, as opened and with its notes', async ({ driver }) => {
  for (const query of ['?problems=4&sheets=2&from=3', '?problems=abc&sheets=0']) {
    driver.sites.add(new URL(driver.baseURL).origin);
    await driver.goto(new URL(`print.html${query}`, driver.baseURL).href);
    await poll(() => driver.evaluate(() => document.documentElement.dataset.ready)).toBe('1');
    expect(await violations(driver), query).toEqual([]);
  }
});
