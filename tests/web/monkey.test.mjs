// Thousands of random keys, clicks, pastes, compositions and tab switches
// from a seed, with the drill's invariants checked after each step.
// TEMARIK_MONKEY_SEED picks the series, TEMARIK_WEB_MONKEY_STEPS its length.
import { test, expect } from './fixtures.mjs';
import {
  PROBLEM_CELLS,
  openDrill,
  problemFromCaptions,
  rightAnswerTo,
  shows,
  typeAnswer,
} from './drill_page.mjs';
import { composeWithEnter, switchAwayAndBack } from './browser_events.mjs';

const SEED = Number(process.env.TEMARIK_MONKEY_SEED ?? 20261213) >>> 0;
// WebDriver's round trips are slower: fewer steps there by default.
const STEPS = (engine) =>
  Number(process.env.TEMARIK_WEB_MONKEY_STEPS ?? (engine === 'webkitgtk' ? 600 : 2000));

// Playwright's trace of a failing test copies the page's DOM before and
// after every action, and films it (in Firefox by a screenshot every 40 ms);
// over thousands of steps that costs more than the steps themselves. A
// failure here names its seed and its last steps, which replay it; its
// trace keeps the list of actions alone.
test.use({ trace: { mode: 'retain-on-failure', screenshots: false, snapshots: false } });

// mulberry32: a small seeded generator, so a seed replays the same series.
function generator(seed) {
  let a = seed;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return { next, pick: (list) => list[Math.floor(next() * list.length)] };
}

const KEYS = ['Enter', 'Enter', 'Enter', 'Space', 'Tab', 'Shift+Tab', 'Backspace', 'Escape',
  'ArrowLeft', 'Delete', 'Control+a', 'Control+z', 'NumpadEnter', '+', '-', '.', 'x', 'e',
  ...'01234567890123456789'];
const TYPED = ['３', '１', '０', '＋', '－', '．', '\u2212', 'χ', 'ｙ', ' ', '\u3000', '&', 'D'];
const PASTED = (rng) => rng.pick([
  () => '7'.repeat(100000),
  () => '\u202E-12\u200F',
  () => '\t3\u0007 3',
  () => '1e999',
  () => String(Math.floor(rng.next() * 41) - 20),
  () => '－１９ｙ',
  () => Array.from({ length: Math.floor(rng.next() * 40) },
    () => String.fromCharCode(0x20 + Math.floor(rng.next() * 0xd7d0))).join(''),
])();

// The drill as the learner sees it, read in one go.
function observe() {
  const $ = (id) => document.getElementById(id);
  // A button on its way out stays one rendering beneath the other, unseen.
  const shown = (id) => $(id).checkVisibility() && !$(id).classList.contains('going');
  const focus = document.activeElement;
  return {
    pose: shown('Command1'),
    judge: shown('Command2'),
    rows: ['Label1', 'Label3', 'Label4', 'Label5', 'Label6', 'Label7'].map((id) => $(id).textContent),
    verdict: $('Label14').textContent,
    drillShown: ['Label1', 'Label7', 'Label14', 'Text1', 'Text2', 'Line1'].map(shown),
    focusHidden: focus && focus !== document.body && $('Form1').contains(focus) && !focus.checkVisibility() ? focus.id : '',
  };
}

function problemNumber(heading) {
  if (heading === '') return 0;
  const m = /^第(\d+)問$/.exec(heading);
  if (!m) throw new Error(`the heading reads ${JSON.stringify(heading)}`);
  return Number(m[1]);
}

function check(before, now) {
  if (now.pose && now.judge) return 'both buttons are shown';
  const number = problemNumber(now.rows[0]);
  if (number > 0 && !now.pose && !now.judge) return 'neither button is shown';
  if (number === 0 && !now.pose) return '出題 is hidden before a problem';
  const was = problemNumber(before.rows[0]);
  if (number < was) return 'the problem number went down';
  if (number > was + 1) return 'the problem number jumped by more than one';
  const posed = number === was + 1;
  if (!posed && JSON.stringify(now.rows) !== JSON.stringify(before.rows))
    return 'the rows changed without 出題';
  if (!['', '○', '×'].includes(now.verdict)) return `the verdict mark reads ${now.verdict}`;
  if (posed && now.verdict !== '') return 'a new problem kept the old verdict';
  if (now.verdict === '○' && !now.pose) return '○ is shown without 出題';
  if (number > 0 && now.drillShown.includes(false)) return 'a part of the drill was hidden';
  if (now.focusHidden) return `the focus is on the hidden ${now.focusHidden}`;
  return '';
}

test('random input keeps the drill sound', async ({ driver }) => {
  test.setTimeout(480_000);
  const steps = STEPS(driver.engine);
  console.log(`web monkey (${driver.engine}): TEMARIK_MONKEY_SEED=${SEED}, ${steps} steps`);
  test.info().annotations.push({ type: 'seed', description: String(SEED) });
  // Only Chromium's driver can write the clipboard from a test (Firefox
  // wants a user's gesture, WebDriver has no clipboard) and play a
  // composition; elsewhere a paste's text is inserted as typed, and the
  // composition step is left out.
  const chromium = driver.engine === 'chromium';
  let clipboard;
  if (chromium) {
    await driver.context.grantPermissions(['clipboard-read', 'clipboard-write']);
    clipboard = await driver.context.newPage();
    await clipboard.goto('./');
  }
  await openDrill(driver);

  const rng = generator(SEED);
  const form = await driver.evaluate(() => {
    const r = document.getElementById('Form1').getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  const counts = { poses: 0, rights: 0, wrongs: 0 };
  const recent = [];

  const actions = [
    [40, async () => { const key = rng.pick(KEYS); recent.push(key); await driver.press(key); }],
    [8, async () => { const t = rng.pick(TYPED); recent.push(`type ${t}`); await driver.insertText(t); }],
    [20, async () => {
      const x = form.x + rng.next() * form.width;
      const y = form.y + rng.next() * form.height;
      recent.push(`click ${x.toFixed(0)},${y.toFixed(0)}`);
      await driver.clickAt(x, y);
    }],
    [4, async () => {
      const text = PASTED(rng);
      recent.push(`paste ${JSON.stringify(text.slice(0, 12))}…`);
      if (!chromium) return driver.insertText(text.slice(0, 200));
      // Written from a page of its own: the drill's page may have let the
      // focus go to the browser, and then may not write the clipboard.
      await clipboard.evaluate((t) => navigator.clipboard.writeText(t), text);
      await driver.press('Control+v');
    }],
    [2, async () => {
      recent.push('held Enter');
      await driver.down('Enter');
      await driver.down('Enter');
      await driver.up('Enter');
    }],
    [2, async () => {
      if (!chromium) return;
      recent.push('composed ３');
      await composeWithEnter(driver.page, '３');
    }],
    [2, async () => { recent.push('switch away and back'); await switchAwayAndBack(driver); }],
    [6, async () => {
      // What the answer needs, read in one round trip: whether 判定 is
      // shown, whether the page has the keyboard, and the problem.
      const seen = await driver.evaluate((cells) => {
        const $ = (id) => document.getElementById(id);
        return {
          judge: $('Command2').checkVisibility(),
          focused: document.hasFocus(),
          captions: cells.map((id) => $(id).textContent),
        };
      }, PROBLEM_CELLS);
      if (!seen.judge) return;
      recent.push('right answer');
      // Tab may have taken the keyboard out to the browser's toolbar. A
      // learner's click brings it back; Playwright's clicks in Firefox do
      // not (the page then gets the typed keys but no button press), so the
      // learner's other way back is taken: Tab, through the toolbar and into
      // the page. Until then the answer waits. (WebKitGTK's automated window
      // never has the system's focus, yet takes every key.)
      if (driver.engine === 'firefox' && !seen.focused) {
        let back = false;
        for (let i = 0; i < 8 && !back; ++i) {
          await driver.press('Tab');
          back = await driver.evaluate(() => document.hasFocus());
        }
        recent.push(`the keyboard was outside the page; brought back: ${back}`);
        if (!back) return;
      }
      const right = rightAnswerTo(problemFromCaptions(seen.captions));
      await driver.click('Text1');
      // A click into the box that has the focus already leaves its text.
      await driver.press('Control+a');
      await driver.press('Backspace');
      await typeAnswer(driver, right);
      const typed = await driver.evaluate(() => [Text1.value, Text2.value]);
      await driver.press('Enter');
      const why = `seed ${SEED}: the right answer ${right.x}, ${right.y} typed as ${typed}` +
        ` after ${recent.slice(-15).join(' | ')}`;
      await shows(driver, { verdict: '○' }, why);
    }],
  ];
  const total = actions.reduce((sum, [weight]) => sum + weight, 0);
  const act = async () => {
    let r = rng.next() * total;
    for (const [weight, action] of actions) if ((r -= weight) < 0) return action();
  };

  let before = await driver.evaluate(observe);
  for (let step = 0; step < steps; ++step) {
    await act();
    const now = await driver.evaluate(observe);
    const problem = check(before, now);
    if (problem)
      throw new Error(`seed ${SEED}, step ${step}: ${problem}\nlast steps: ${recent.slice(-15).join(' | ')}` +
        `\nbefore: ${JSON.stringify(before)}\nafter: ${JSON.stringify(now)}`);
    if (problemNumber(now.rows[0]) !== problemNumber(before.rows[0])) ++counts.poses;
    else if (now.verdict !== before.verdict && now.verdict === '○') ++counts.rights;
    else if (now.verdict === '×' && before.verdict !== '×') ++counts.wrongs;
    if (recent.length > 100) recent.splice(0, 50);
    before = now;
  }
  console.log(`web monkey: ${counts.poses} problems, ${counts.rights} right, ${counts.wrongs} wrong`);
  // About one problem in every 70 steps: a run that poses far fewer is stuck.
  expect(counts.poses, 'problems posed').toBeGreaterThan(Math.floor(steps / 200));
  expect(counts.rights, 'right answers').toBeGreaterThan(0);
  expect(counts.wrongs, 'wrong answers').toBeGreaterThan(0);
});
