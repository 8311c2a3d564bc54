// The drill framed by a learning platform's page of another origin: while
// it loads it must leave the keyboard to the platform's own field, and once
// the learner tabs into it, it plays as on a page of its own. Site builders
// (Google Sites' embed code) frame what a teacher pastes in a sandbox with
// an opaque origin (sandbox="allow-scripts"), where no service worker and
// no storage are allowed: there too the drill in one file plays, and the
// served drill, whose server lets no other origin load its modules, says
// so once, rather than asking again and again.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createServer } from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { test, expect } from './fixtures.mjs';
import { poll, PROBLEM_CELLS, problemFromCaptions, rightAnswerTo } from './drill_page.mjs';
import { consoleAtLoad } from './webdriver.mjs';

// The platform's page: its own field has the keyboard, and the frame is
// put in at the first key, so that the drill loads while the learner types.
// (atLoad: the frame is put in as the page loads.)
function platformPage(drillUrl, sandbox, atLoad) {
  return `<!doctype html><meta charset="utf-8"><title>platform</title>
<input id="field" autofocus>
<script>
window.frameLoads = 0;
const frameIn = () => {
  if (document.querySelector('iframe')) return;
  const frame = document.createElement('iframe');
  ${sandbox ? "frame.setAttribute('sandbox', 'allow-scripts');" : ''}
  frame.src = ${JSON.stringify(drillUrl)};
  frame.width = 576;
  frame.height = 494;
  frame.addEventListener('load', () => { window.frameLoads += 1; });
  document.body.append(frame);
};
${atLoad ? 'addEventListener("load", frameIn);' : 'addEventListener("keydown", frameIn, true);'}
</script>`;
}

// The platform, framing drillUrl; what it serves at /pasted is `pasted`,
// as a site builder serves the code pasted into it.
async function servePlatform(drillUrl, { sandbox = false, pasted = '' } = {}) {
  const server = createServer((request, response) => {
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
    const atLoad = request.url === '/at-load';
    response.end(request.url === '/pasted' ? pasted : platformPage(drillUrl, sandbox, atLoad));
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

// The drill in one file, made from the site under test as the zip's is.
function drillInOneFile() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'temarik-one-file-'));
  try {
    const site = process.env.TEMARIK_SITE ?? 'build-web/site';
    const [drill, print] = [path.join(dir, 'temarik.html'), path.join(dir, 'temarik-print.html')];
    execFileSync('/usr/bin/python3', [new URL('../../web/make_single_file.py', import.meta.url).pathname, site, drill, print]);
    return fs.readFileSync(drill, 'utf8');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const KEYS = 'abcdefghijklmnopqrstuvwxyz 0123456789 ab';

test('framed by another origin, the drill takes no key from the page around it', async ({ driver, baseURL }) => {
  const platform = await servePlatform(new URL('./', baseURL).href);
  await keysStayWithThePlatform(driver, platform);

  if (driver.page) await playsOnceTabbedInto(driver.page);
  await platform.stop();
});

// The platform's field keeps every key while the frame loads.
async function keysStayWithThePlatform(driver, platform) {
  driver.sites.add(new URL(platform.url).origin);
  await driver.goto(platform.url);
  await poll(() => driver.evaluate(() => document.activeElement?.id)).toBe('field');
  await driver.type(KEYS);
  await poll(() => driver.evaluate(() => window.frameLoads)).toBe(1);
  await driver.type('!');
  await poll(() => driver.evaluate(() => document.getElementById('field').value)).toBe(`${KEYS}!`);
  expect(await driver.evaluate(() => document.activeElement?.id)).toBe('field');
}

test('the drill in one file pasted into a sandboxed frame plays there, takes no key and throws nothing', async ({ driver }) => {
  const platform = await servePlatform('/pasted', { sandbox: true, pasted: drillInOneFile() });
  await keysStayWithThePlatform(driver, platform);
  if (driver.page) {
    const drill = driver.page.frames().find((frame) => frame !== driver.page.mainFrame());
    expect(await drill.evaluate(() => [origin, document.getElementById('trouble').textContent])).toEqual(['null', '']);
    await playsOnceTabbedInto(driver.page);
  } else {
    // WebKitWebDriver shows no console: a MiniBrowser of its own prints it.
    const lines = await consoleAtLoad(new URL('at-load', platform.url).href);
    expect(lines.filter((l) => / (ERROR|WARN|WARNING)\b/.test(l) || /SECURITY/.test(l))).toEqual([]);
  }
  await platform.stop();
});

const KEPT_FROM_THE_FRAME = [
  /^console error: Access to (script|fetch|font) at '[^']+' from origin 'null' has been blocked by CORS policy: /,
  /^console error: Failed to load resource: net::ERR_FAILED$/,
  /^page error: The Same Origin Policy disallows reading the remote resource at \S+\. \(Reason: CORS header ‘Access-Control-Allow-Origin’ missing\)\. Status code: 200\.$/,
  /^page error: download failed \(font-family: "Temarik Gothic" .* cross-site access not allowed source: \S+$/,
];

// A server that sends no Access-Control-Allow-Origin (the tests' own, nginx
// and Apache with the snippets) lets no opaque origin load the modules.
test('the served drill in a sandboxed frame, its modules kept from it, says so and asks no more', async ({ driver, baseURL }) => {
  test.skip(!driver.page, 'the frame is read through Playwright');
  // What the browser says of the files it kept from the frame is the case
  // under test.
  const all = driver.troubles;
  driver.troubles = async () => (await all()).filter((t) => !KEPT_FROM_THE_FRAME.some((line) => line.test(t)));
  const platform = await servePlatform(new URL('./', baseURL).href, { sandbox: true });
  await keysStayWithThePlatform(driver, platform);
  const drill = driver.page.frames().find((frame) => frame !== driver.page.mainFrame());
  await expect(drill.locator('#trouble')).toHaveText('この枠の中では、ドリルを読み込めません。ドリルのアドレスを直接開いてください。');
  await expect(drill.locator('#Command1')).toBeDisabled();
  // It asked again after a second, before: the frame was loaded anew.
  await new Promise((resolve) => setTimeout(resolve, 2500));
  expect(await driver.evaluate(() => window.frameLoads)).toBe(1);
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
