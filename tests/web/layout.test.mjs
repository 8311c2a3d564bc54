// The page draws the desktop window's layout: each control in the same
// pixel rectangle at scale 1, and all of them scaled alike on a larger
// screen.
import { test, expect } from './fixtures.mjs';
import { openDrill, poll } from './drill_page.mjs';
import { pngPixels } from './png_pixels.mjs';
import { expectTargetsAtLeast, targetBoxes } from './targets.mjs';

// MiniBrowser's window will not go narrower than this.
const WEBKITGTK_NARROWEST = 447;

// The window's layout in pixels (twips / 15), as the desktop window has it.
const pale = 'rgb(255, 255, 128)';
const yellow = 'rgb(255, 255, 0)';
const red = 'rgb(255, 0, 0)';
// The two rows' cells show the pale ground beneath them, which covers
// both rows, edge to edge.
const onPale = 'rgba(0, 0, 0, 0)';
const LAYOUT = [
  { id: 'Image1', box: [8, 8, 275, 65] },
  { id: 'Label1', box: [8, 80, 137, 33], background: red, pixels: 29 },
  { id: 'rows', box: [8, 120, 201, 49], background: pale },
  { id: 'Label2', box: [8, 120, 57, 25], background: onPale, pixels: 24 },
  { id: 'Label4', box: [64, 120, 41, 25], background: onPale, pixels: 24 },
  { id: 'Label8', box: [104, 120, 33, 25], background: onPale, pixels: 24 },
  { id: 'Label5', box: [136, 120, 41, 25], background: onPale, pixels: 24 },
  { id: 'Label9', box: [176, 120, 33, 25], background: onPale, pixels: 24 },
  { id: 'Label3', box: [8, 144, 57, 25], background: onPale, pixels: 24 },
  { id: 'Label6', box: [64, 144, 41, 25], background: onPale, pixels: 24 },
  { id: 'Label10', box: [104, 144, 33, 25], background: onPale, pixels: 24 },
  { id: 'Label7', box: [136, 144, 41, 25], background: onPale, pixels: 24 },
  { id: 'Label11', box: [176, 144, 33, 25], background: onPale, pixels: 24 },
  { id: 'Text1', box: [8, 175, 97, 33], background: yellow, pixels: 24 },
  { id: 'Label12', box: [104, 175, 33, 33], background: yellow, pixels: 24 },
  { id: 'Text2', box: [136, 175, 41, 33], background: yellow, pixels: 24 },
  { id: 'Label13', box: [176, 175, 33, 33], background: yellow, pixels: 24 },
  { id: 'Command1', box: [216, 120, 65, 33], pixels: 24 },
  { id: 'Command2', box: [216, 120, 65, 33], pixels: 24 },
  { id: 'Label14', box: [216, 160, 65, 49], background: yellow, pixels: 48 },
  { id: 'Image2', box: [8, 216, 277, 26] },
  { id: 'Line1', box: [8, 169, 200, 6] },
];

// Every control's rectangle on the screen, measured from the drill's own
// top left corner, with both buttons shown in turn.
async function measure(driver) {
  const boxes = {};
  const take = async () => {
    const found = await driver.evaluate((ids) => {
      const origin = document.getElementById('Form1').getBoundingClientRect();
      const out = {};
      for (const id of ids) {
        const e = document.getElementById(id);
        if (!e.checkVisibility()) continue;
        const r = e.getBoundingClientRect();
        out[id] = [r.left - origin.left, r.top - origin.top, r.width, r.height];
      }
      return { out, form: [origin.left, origin.top, origin.width, origin.height] };
    }, LAYOUT.map((c) => c.id));
    Object.assign(boxes, found.out);
    return found.form;
  };
  await take();
  await driver.click('Command1');
  return { form: await take(), boxes };
}

// The plain ○/× (hints=0) is the drill alone, as it always was; every
// other page keeps room for the help beneath the drill, or beside it on a
// screen wider than 448 to 397, and lays the drill out the same within.
const PAGES = [
  { name: 'the plain ○/× (hints=0)', query: '?hints=0', stage: () => [288, 247] },
  {
    name: 'the drill with room for its help',
    query: '',
    stage: (width, height) => (width * 397 >= height * 448 ? [448, 247] : [288, 397]),
  },
];

for (const { name, query, stage } of PAGES) {
  test.describe(name, () => {
    const open = (driver) => openDrill(driver, new URL(query, driver.baseURL).href);

    test('at scale 1 each control stands in its desktop rectangle and colours', async ({ driver }) => {
      test.skip(driver.engine === 'webkitgtk', `MiniBrowser's window is never narrower than ${WEBKITGTK_NARROWEST} px`);
      const [width, height] = stage(288, 397);
      await driver.setViewport({ width, height });
      await open(driver);
      const { form, boxes } = await measure(driver);
      expect(form.slice(2)).toEqual([288, 247]);
      const styles = await driver.evaluate((ids) => {
        const out = {};
        for (const id of ['Form1', ...ids]) {
          const style = getComputedStyle(document.getElementById(id));
          out[id] = { bg: style.backgroundColor, px: style.fontSize, color: style.color };
        }
        return out;
      }, LAYOUT.map((c) => c.id));
      expect(styles.Form1.bg).toBe('rgb(192, 255, 192)');
      for (const control of LAYOUT) {
        expect.soft(boxes[control.id], control.id).toEqual(control.box);
        const style = styles[control.id];
        if (control.background) expect.soft(style.bg, control.id).toBe(control.background);
        if (control.pixels) expect.soft(style.px, control.id).toBe(`${control.pixels}px`);
      }
      expect(styles.Label14.color).toBe(red);
    });

    for (const viewport of [
      { width: 864, height: 741 },
      { width: 1280, height: 720 },
      { width: 390, height: 844 },
      { width: 768, height: 1024 },
      { width: 844, height: 390 },
    ]) {
      test(`in a ${viewport.width}×${viewport.height} viewport the whole drill scales alike`, async ({
        driver,
      }) => {
        test.skip(
          driver.engine === 'webkitgtk' && viewport.width < WEBKITGTK_NARROWEST,
          `MiniBrowser's window is never narrower than ${WEBKITGTK_NARROWEST} px`,
        );
        await driver.setViewport(viewport);
        await open(driver);
        const { form, boxes } = await measure(driver);
        // What the engine gave, which a window with a toolbar may round.
        const [width, height] = await driver.evaluate(() => [innerWidth, innerHeight]);
        expect(Math.abs(width - viewport.width) + Math.abs(height - viewport.height)).toBeLessThanOrEqual(2);
        const k = form[2] / 288;
        expect(k).toBeGreaterThan(1);
        expect(form[3] / 247).toBeCloseTo(k, 3);
        // It fits the viewport, and the drill with its help's room fills
        // it one way.
        const [stageWidth, stageHeight] = stage(width, height);
        expect(form[0]).toBeGreaterThanOrEqual(-0.5);
        expect(form[1]).toBeGreaterThanOrEqual(-0.5);
        expect(form[0] + stageWidth * k).toBeLessThanOrEqual(width + 0.5);
        expect(form[1] + stageHeight * k).toBeLessThanOrEqual(height + 0.5);
        expect(Math.max((stageWidth * k) / width, (stageHeight * k) / height)).toBeGreaterThan(0.9);
        for (const control of LAYOUT) {
          const scaled = control.box.map((v) => v * k);
          const got = boxes[control.id];
          for (let i = 0; i < 4; ++i)
            expect.soft(Math.abs(got[i] - scaled[i]), `${control.id}[${i}]`).toBeLessThanOrEqual(0.5);
        }
      });
    }
  });
}

// Every target at least 24 CSS pixels wide and high, as large as a
// pointer needs, wherever the drill is played, with the help's room beside
// or beneath it: the room gives way before the drill gets smaller than
// that. 400 % of a 1280×720 window is the browser's zoom: a CSS pixel four
// device pixels wide, and 320×180 of them. Chromium and Firefox are given
// that viewport at four device pixels a pixel, as their zoom gives the
// page; MiniBrowser zooms with its own key, Control and +, which goes up
// to 3 in six presses of 1.2 times, so that a 956×538 window shows the
// page the same 320×180 CSS pixels.
const ZOOMS = [
  { name: '400 % of a 1280×720 window', viewport: { width: 320, height: 180 }, scale: 4, webkitgtk: { window: { width: 956, height: 538 }, presses: 6 } },
  { name: 'a 288×247 window', viewport: { width: 288, height: 247 }, scale: 1 },
  { name: 'a phone on its side, 568×320', viewport: { width: 568, height: 320 }, scale: 2 },
  { name: 'a 1280×720 window', viewport: { width: 1280, height: 720 }, scale: 1 },
];

for (const { name, viewport, scale, webkitgtk } of ZOOMS) {
  test.describe(`at ${name}`, () => {
    test.use({
      viewport: async ({ engine }, use) => use(engine === 'webkitgtk' && webkitgtk ? webkitgtk.window : viewport),
      deviceScaleFactor: async ({ engine }, use) => use(engine === 'webkitgtk' && webkitgtk ? 1 : scale),
    });
    test('every target is at least 24 px, and the drill is drawn as laid out', async ({ driver }) => {
      test.skip(
        driver.engine === 'webkitgtk' && !webkitgtk && viewport.width < WEBKITGTK_NARROWEST,
        `MiniBrowser's window is never narrower than ${WEBKITGTK_NARROWEST} px`,
      );
      if (driver.engine === 'webkitgtk' && webkitgtk) {
        await openDrill(driver);
        await driver.zoomIn(webkitgtk.presses);
      }
      await poll(() => driver.evaluate(() => [innerWidth, innerHeight])).toEqual([viewport.width, viewport.height]);
      const { boxes, form, help } = await targetBoxes(driver);
      expectTargetsAtLeast(boxes, 24);
      // The drill keeps its proportions, whole within the viewport, and
      // the help stands clear of it.
      const k = form.width / 288;
      expect(form.height / 247).toBeCloseTo(k, 3);
      for (const [id, b] of Object.entries(boxes)) {
        expect.soft(b.right, id).toBeLessThanOrEqual(viewport.width + 0.5);
        expect.soft(b.bottom, id).toBeLessThanOrEqual(viewport.height + 0.5);
      }
      expect(form.left).toBeGreaterThanOrEqual(-0.5);
      expect(form.top).toBeGreaterThanOrEqual(-0.5);
      expect(help.top >= form.bottom - 0.5 || help.left >= form.right - 0.5, JSON.stringify({ form, help })).toBe(true);
      expect(help.right).toBeLessThanOrEqual(viewport.width + 0.5);
      expect(help.bottom).toBeLessThanOrEqual(viewport.height + 0.5);
      for (const id of ['Command1', 'Text1']) {
        const wanted = LAYOUT.find((c) => c.id === id).box;
        expect.soft(boxes[id].height, id).toBeCloseTo(wanted[3] * k, 1);
        expect.soft(boxes[id].width, id).toBeCloseTo(wanted[2] * k, 1);
      }
    });
  });
}

// Scaled, the cells' edges fall inside device pixels, where each is blended
// over the cell it overlaps. What the learner sees of the rows and of the
// answer row is one colour from edge to edge all the same: no line between
// two cells of a row, nor between the rows (WebKitGTK drew one a step off
// the pale, 255, 255, 127, at these sizes, at one and at two device pixels
// a pixel, while each cell painted its own ground). The cells' text and the
// caret are made clear first, so that only the grounds are left to see.
const GROUNDS = [
  { name: 'the two rows', ids: ['Label2', 'Label4', 'Label8', 'Label5', 'Label9', 'Label3', 'Label6', 'Label10', 'Label7', 'Label11'], colour: [255, 255, 128] },
  { name: 'the answer row', ids: ['Text1', 'Label12', 'Text2', 'Label13'], colour: [255, 255, 0] },
];

// Where `ground` in the screenshot is not its colour: each device pixel
// column and row holding such pixels, with how many and the first colour
// seen, most first (the outer edges' own pixels, blended with the window's
// green, left out).
function offColour(shot, { rect, colour }, scale) {
  const lines = new Map();
  const count = (key, seen) => {
    const line = lines.get(key) ?? { key, pixels: 0, seen: String(seen) };
    line.pixels += 1;
    lines.set(key, line);
  };
  const [left, top] = [Math.ceil(rect.left * scale) + 1, Math.ceil(rect.top * scale) + 1];
  const [right, bottom] = [Math.floor(rect.right * scale) - 1, Math.floor(rect.bottom * scale) - 1];
  for (let y = top; y < bottom; ++y) {
    for (let x = left; x < right; ++x) {
      const seen = shot.at(x, y);
      if (String(seen) === String(colour)) continue;
      count(`x ${x}`, seen);
      count(`y ${y}`, seen);
    }
  }
  return [...lines.values()]
    .sort((a, b) => b.pixels - a.pixels)
    .slice(0, 6)
    .map((line) => `${line.key}: ${line.pixels} pixels, ${line.seen}`);
}

for (const scaleFactor of [1, 2]) {
  for (const viewport of [{ width: 1280, height: 720 }, { width: 600, height: 480 }]) {
    test.describe(`at ${scaleFactor} device pixels a pixel in ${viewport.width}×${viewport.height}`, () => {
      test.use({ deviceScaleFactor: scaleFactor, viewport });
      test('each row of cells is one colour, with no line between its cells', async ({ driver }) => {
        await openDrill(driver);
        await driver.press('Enter');
        await poll(() => driver.evaluate(() => document.getElementById('Text1').checkVisibility())).toBe(true);
        const grounds = await driver.evaluate((wanted) => {
          // A sheet of the test's own: the page's policy refuses style
          // attributes.
          const clear = new CSSStyleSheet();
          clear.replaceSync('#Form1 > * { color: transparent !important; caret-color: transparent !important; }');
          document.adoptedStyleSheets = [...document.adoptedStyleSheets, clear];
          const union = (ids) => {
            const boxes = ids.map((id) => document.getElementById(id).getBoundingClientRect());
            return {
              left: Math.min(...boxes.map((b) => b.left)),
              top: Math.min(...boxes.map((b) => b.top)),
              right: Math.max(...boxes.map((b) => b.right)),
              bottom: Math.max(...boxes.map((b) => b.bottom)),
            };
          };
          const found = wanted.map((g) => ({ ...g, rect: union(g.ids) }));
          return new Promise((resolve) =>
            requestAnimationFrame(() => requestAnimationFrame(() => resolve({ found, ratio: devicePixelRatio, width: innerWidth }))));
        }, GROUNDS);
        expect(grounds.ratio).toBe(scaleFactor);
        const shot = pngPixels(await driver.screenshot());
        expect(shot.width).toBe(grounds.width * scaleFactor);
        for (const ground of grounds.found) {
          expect.soft(offColour(shot, ground, scaleFactor), ground.name).toEqual([]);
        }
      });
    });
  }
}
