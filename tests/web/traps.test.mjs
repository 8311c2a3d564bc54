// The places where a browser could lose what a learner typed, or act twice:
// an input method composing, coming back to the tab, and the tab order.
import { test, expect } from './fixtures.mjs';
import { composeWithEnter, switchAwayAndBack } from './browser_events.mjs';
import { focusedId, fullWidth, look, openDrill, rightAnswer, shows } from './drill_page.mjs';

test.beforeEach(async ({ driver }) => {
  await openDrill(driver);
});

test.describe('through the DevTools protocol', () => {
  test.skip(
    ({ engine, browserName }) => engine === 'webkitgtk' || browserName !== 'chromium',
    'only Chromium can be sent a composition by its driver (the IBus test types real ones in every engine)',
  );

  test('Enter while an input method composes only commits the composition', async ({ driver }) => {
    const { page } = driver;
    await driver.click('Command1');
    const right = await rightAnswer(driver);

    await composeWithEnter(page, fullWidth(right.x));
    await shows(driver, { x: fullWidth(right.x), focus: 'Text1' });
    await driver.press('Enter');
    await shows(driver, { focus: 'Text2' });

    await composeWithEnter(page, fullWidth(right.y));
    await shows(driver, { y: fullWidth(right.y), focus: 'Text2' });
    await driver.press('Enter');
    await shows(driver, { focus: 'Command2' });
    await driver.press('Enter');
    await shows(driver, { verdict: '○' });
  });
});

// Safari on iPads and Macs ends a composition before the Enter that
// committed it arrives: compositionend, then a keydown with key "Enter",
// keyCode 229 and isComposing false. That Enter must only commit.
async function composeSafariWay(driver, box, text) {
  return driver.evaluate(
    ({ id, data }) => {
      const target = document.getElementById(id);
      const composition = (type) =>
        target.dispatchEvent(new CompositionEvent(type, { bubbles: true, data }));
      composition('compositionstart');
      target.value += data;
      target.dispatchEvent(
        new InputEvent('input', { bubbles: true, data, isComposing: true, inputType: 'insertCompositionText' }),
      );
      composition('compositionend');
      const enter = new KeyboardEvent('keydown', {
        key: 'Enter',
        code: 'Enter',
        keyCode: 229,
        which: 229,
        isComposing: false,
        bubbles: true,
        cancelable: true,
      });
      // Where an engine leaves keyCode out of the event's init, it is set
      // as Safari sets it.
      if (enter.keyCode !== 229) Object.defineProperty(enter, 'keyCode', { value: 229 });
      target.dispatchEvent(enter);
      return { keyCode: enter.keyCode, isComposing: enter.isComposing };
    },
    { id: box, data: text },
  );
}

test("Safari's order: an Enter after the composition's end only commits", async ({ driver }) => {
  await driver.press('Enter');
  await shows(driver, { focus: 'Text1' });
  const right = await rightAnswer(driver);
  for (const [box, value, key] of [
    ['Text1', fullWidth(right.x), 'x'],
    ['Text2', fullWidth(right.y), 'y'],
  ]) {
    expect(await composeSafariWay(driver, box, value)).toEqual({ keyCode: 229, isComposing: false });
    // Still in the box, the text as committed: no move, no "+" added.
    await shows(driver, { focus: box, [key]: value }, `${box} after Safari's commit Enter`);
    await driver.press('Enter');
  }
  await shows(driver, { focus: 'Command2' });
  await driver.press('Enter');
  await shows(driver, { verdict: '○' });
});

test('switching away and back keeps the boxes; a click or Tab into a box blanks it', async ({
  driver,
}) => {
  await driver.click('Command1');
  await driver.type('12');
  await driver.click('Text2');
  await driver.type('-4');
  await shows(driver, { x: '12' });

  await switchAwayAndBack(driver);
  await shows(driver, { focus: 'Text2', y: '-4' });
  await driver.type('5');
  await shows(driver, { y: '-45' });

  await driver.press('Shift+Tab');
  await shows(driver, { focus: 'Text1', x: '' });
  await driver.type('7');
  await switchAwayAndBack(driver);
  await shows(driver, { x: '7' });

  await driver.press('Tab');
  await shows(driver, { focus: 'Text2', y: '' });
  await driver.type('8');
  await driver.click('Text1');
  await shows(driver, { x: '', y: '8' });
  await driver.click('Text2');
  await shows(driver, { y: '' });
});

// The ids Tab visits from where the focus is.
async function tabRound(driver, key, presses) {
  const visited = [];
  for (let i = 0; i < presses; ++i) {
    await driver.press(key);
    visited.push(await focusedId(driver));
  }
  return visited;
}

test('Tab never reaches a hidden control', async ({ driver }) => {
  // Before the first problem, 出題 is the only stop in the page.
  for (const id of await tabRound(driver, 'Tab', 1)) expect(['Command1', '']).toContain(id);

  await openDrill(driver);
  await driver.click('Command1');
  await shows(driver, { focus: 'Text1' });
  expect(await tabRound(driver, 'Shift+Tab', 1)).toEqual(['Command2']);
  expect(await tabRound(driver, 'Tab', 2)).toEqual(['Text1', 'Text2']);

  // Solved: 判定 is hidden and 出題 takes its place in the order.
  const right = await rightAnswer(driver);
  await driver.click('Text1');
  await driver.type(right.x);
  await driver.click('Text2');
  await driver.type(right.y);
  await driver.click('Command2');
  await shows(driver, { verdict: '○', focus: 'Command1' });
  expect(await tabRound(driver, 'Tab', 2)).toEqual(['Text1', 'Text2']);
  expect(await tabRound(driver, 'Shift+Tab', 2)).toEqual(['Text1', 'Command1']);
});

// Tab past the last box is the browser's, as on any web page: a page must
// not trap the keyboard, and a learner who tabs on expects to reach the
// browser's own controls and come back round to the drill's first one. The
// page holds neither end of the order; where the keys reach the browser's
// toolbar (a real window) the focus leaves the page, and where a driver
// keeps them in the page it comes round to 判定, never to a hidden control
// or back into a box.
// Presses the key, and tells whether the page held it (cancelled its
// default) and where the focus went.
async function pressWatched(driver, key) {
  await driver.evaluate(() => {
    window.tabsHeld = [];
    addEventListener('keydown', (e) => window.tabsHeld.push(e.defaultPrevented), { once: true });
  });
  await driver.press(key);
  return { held: await driver.evaluate(() => window.tabsHeld), focus: (await look(driver)).focus };
}

// From the χ box, one press reaches the end of the drill's order; the next
// goes past it.
for (const { key, end, round } of [
  { key: 'Tab', end: 'Text2', round: 'Command2' },
  { key: 'Shift+Tab', end: 'Command2', round: 'Text2' },
]) {
  test(`${key} past ${end}, the end of the order, is left to the browser`, async ({ driver }) => {
    await driver.press('Enter');
    await shows(driver, { focus: 'Text1' });
    await driver.press(key);
    await shows(driver, { focus: end });
    const pressed = await pressWatched(driver, key);
    expect(pressed.held).toEqual([false]);
    expect(['', round]).toContain(pressed.focus);
  });
}
