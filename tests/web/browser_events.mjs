// Events a real browser gets from outside the page, played in headless
// Chromium: an input method's composition and a switch to another tab.

// A Japanese input method through the DevTools protocol, as Chromium gets
// it from the system: the composition shows, an Enter arrives while it is
// open (keydown with isComposing), then the text is committed.
export async function composeWithEnter(page, text) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.imeSetComposition', {
    text,
    selectionStart: text.length,
    selectionEnd: text.length,
  });
  const enter = { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 };
  await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...enter });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...enter });
  await cdp.send('Input.insertText', { text });
  await cdp.detach();
}

// What Chromium sends when the learner switches to another tab or window and
// back. Headless Chromium keeps every page focused, so the switch is played
// by its events: the window and the focused control lose the focus with
// nowhere inside the page to go, then get it back from outside.
export async function switchAwayAndBack(driver) {
  await driver.evaluate(() => {
    const focused = document.activeElement ?? document.body;
    const fromOutside = (type, bubbles) => new FocusEvent(type, { relatedTarget: null, bubbles });
    window.dispatchEvent(new FocusEvent('blur'));
    focused.dispatchEvent(fromOutside('blur', false));
    focused.dispatchEvent(fromOutside('focusout', true));
    document.dispatchEvent(new Event('visibilitychange'));
    window.dispatchEvent(new FocusEvent('focus'));
    focused.dispatchEvent(fromOutside('focus', false));
    focused.dispatchEvent(fromOutside('focusin', true));
  });
}
