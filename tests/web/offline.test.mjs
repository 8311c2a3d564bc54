// After one visit the page opens and plays with the network off.
import { test, expect } from './fixtures.mjs';
import { drill, openDrill, rightAnswer, typeAnswer } from './drill_page.mjs';

test('a reload with the network off still plays the drill', async ({ page, context }) => {
  await openDrill(page);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (navigator.serviceWorker.controller) return;
    await new Promise((resolve) =>
      navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }),
    );
  });

  await context.setOffline(true);
  const response = await page.reload();
  expect(response.fromServiceWorker()).toBe(true);
  await expect(page.locator('html')).toHaveAttribute('data-ready', '1');

  const d = drill(page);
  await page.keyboard.press('Enter');
  await expect(d.heading).toHaveText('第1問');
  await typeAnswer(page, await rightAnswer(page));
  await page.keyboard.press('Enter');
  await expect(d.verdict).toHaveText('○');
  await context.setOffline(false);
});
