// axe-core finds nothing wrong in any of the drill's states.
import { test, expect } from './fixtures.mjs';
import AxeBuilder from '@axe-core/playwright';
import { drill, openDrill, rightAnswer, typeAnswer, wrongAnswerTo } from './drill_page.mjs';

async function violations(page) {
  const result = await new AxeBuilder({ page }).analyze();
  return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(', ')}`);
}

test('no accessibility violations at start, posed, wrong and right', async ({ page }) => {
  await openDrill(page);
  const d = drill(page);
  expect(await violations(page), 'start').toEqual([]);
  await d.pose.click();
  expect(await violations(page), 'posed').toEqual([]);
  const right = await rightAnswer(page);
  await typeAnswer(page, wrongAnswerTo(right));
  await page.keyboard.press('Enter');
  await expect(d.verdict).toHaveText('×');
  expect(await violations(page), 'wrong').toEqual([]);
  await typeAnswer(page, right);
  await page.keyboard.press('Enter');
  await expect(d.verdict).toHaveText('○');
  expect(await violations(page), 'right').toEqual([]);
});
