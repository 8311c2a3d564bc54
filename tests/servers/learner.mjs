// What a learner does and what the tests ask of the page while the drill is
// served: a round by keyboard, and the offline copy the page keeps.
import { rightAnswer, shows, typeAnswer } from '../web/drill_page.mjs';

// The URLs the offline copy must hold once the page has had it made: the
// page and its manifest, the code and the face it loaded, and the icon. (A
// browser may fetch more for itself, such as Firefox an app icon of the
// manifest.)
export async function offlineCopyMissing(driver) {
  return driver.evaluate(async () => {
    const name = (await caches.keys()).find((n) => n.startsWith('temarik-'));
    if (!name) return ['(no cache)'];
    const cache = await caches.open(name);
    const loaded = performance.getEntriesByType('resource').map((e) => e.name);
    const wanted = new Set([
      location.href,
      document.querySelector('link[rel=manifest]').href,
      document.querySelector('link[rel~=icon]').href,
      ...loaded.filter((url) => /\.(js|wasm|woff2)$/.test(url)),
    ]);
    const missing = [];
    for (const url of wanted) {
      if (!url.endsWith('/sw.js') && !(await cache.match(url))) missing.push(new URL(url).pathname);
    }
    return missing;
  });
}

export async function playKeyboardRound(driver) {
  await shows(driver, { focus: 'Command1' });
  await driver.press('Enter');
  await shows(driver, { heading: '第1問', focus: 'Text1' });
  await typeAnswer(driver, await rightAnswer(driver));
  await shows(driver, { focus: 'Command2' });
  await driver.press('Enter');
  await shows(driver, { verdict: '○' });
}

// The caches the service worker keeps the drill's builds in.
export const cacheNames = (driver) =>
  driver.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('temarik-')));
