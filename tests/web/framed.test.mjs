// The drill framed by a learning platform's page of another origin: while
// it loads it must leave the keyboard to the platform's own field, and once
// the learner tabs into it, it plays as on a page of its own.
import { createServer } from 'node:http';
import { test, expect } from './fixtures.mjs';
import { poll, PROBLEM_CELLS, problemFromCaptions, rightAnswerTo } from './drill_page.mjs';

// The platform's page: its own field has the keyboard, and the frame is
// put in at the first key, so that the drill loads while the learner types.
function platformPage(drillUrl) {
  return `<!doctype html><meta charset="utf-8"><title>platform</title>
<input id="field" autofocus>
<script>
window.frameLoads = 0;
addEventListener('keydown', () => {
  if (document.querySelector('iframe')) return;
  const frame = document.createElement('iframe');
  frame.src = ${JSON.stringify(drillUrl)};
  frame.width = 576;
  frame.height = 494;
  frame.addEventListener('load', () => { window.frameLoads += 1; });
  document.body.append(frame);
}, true);
</script>`;
}

async function servePlatform(drillUrl) {
  const server = createServer((request, response) => {
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
    response.end(platformPage(drillUrl));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    stop: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}

const KEYS = 'abcdefghijklmnopqrstuvwxyz 0123456789 ab';

test('framed by another origin, the drill takes no key from the page around it', async ({ driver, baseURL }) => {
  const platform = await servePlatform(new URL('./', baseURL).href);
  driver.sites.add(new URL(platform.url).origin);
  await driver.goto(platform.url);
  await poll(() => driver.evaluate(() => document.activeElement?.id)).toBe('field');

  await driver.type(KEYS);
  await poll(() => driver.evaluate(() => window.frameLoads)).toBe(1);
  await driver.type('!');
  await poll(() => driver.evaluate(() => document.getElementById('field').value)).toBe(`${KEYS}!`);
  expect(await driver.evaluate(() => document.activeElement?.id)).toBe('field');

  if (driver.page) await playsOnceTabbedInto(driver.page);
  await platform.stop();
});

// Tab from the platform's field goes to 出題 in the frame, and a keyboard
// round plays there.
async function playsOnceTabbedInto(page) {
  const drill = page.frames().find((frame) => frame !== page.mainFrame());
  await expect(drill.locator('html')).toHaveAttribute('data-ready', '1');
  await page.keyboard.press('Tab');
  await expect(drill.locator('#Command1')).toBeFocused();
  await page.keyboard.press('Enter');
  await expect(drill.locator('#Label1')).toHaveText('第1問');
  await expect(drill.locator('#Text1')).toBeFocused();
  const problem = problemFromCaptions(
    await drill.evaluate((ids) => ids.map((id) => document.getElementById(id).textContent), PROBLEM_CELLS),
  );
  const answer = rightAnswerTo(problem);
  await page.keyboard.type(answer.x);
  await page.keyboard.press('Enter');
  await page.keyboard.type(answer.y);
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  await expect(drill.locator('#Label14')).toHaveText('○');
  expect(await page.evaluate(() => document.getElementById('field').value)).toBe(`${KEYS}!`);
}
