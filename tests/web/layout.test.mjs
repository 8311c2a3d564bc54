// The page draws the desktop window's layout: each control in the same
// pixel rectangle at scale 1, and all of them scaled alike on a larger
// screen.
import { test, expect } from './fixtures.mjs';
import { openDrill, poll } from './drill_page.mjs';

// MiniBrowser's window will not go narrower than this.
const WEBKITGTK_NARROWEST = 447;

// The window's layout in pixels (twips / 15), as the desktop window has it.
const pale = 'rgb(255, 255, 128)';
const yellow = 'rgb(255, 255, 0)';
const red = 'rgb(255, 0, 0)';
const LAYOUT = [
  { id: 'Image1', box: [8, 8, 275, 65] },
  { id: 'Label1', box: [8, 80, 137, 33], background: red, pixels: 29 },
  { id: 'Label2', box: [8, 120, 57, 25], background: pale, pixels: 24 },
  { id: 'Label4', box: [64, 120, 41, 25], background: pale, pixels: 24 },
  { id: 'Label8', box: [104, 120, 33, 25], background: pale, pixels: 24 },
  { id: 'Label5', box: [136, 120, 41, 25], background: pale, pixels: 24 },
  { id: 'Label9', box: [176, 120, 33, 25], background: pale, pixels: 24 },
  { id: 'Label3', box: [8, 144, 57, 25], background: pale, pixels: 24 },
  { id: 'Label6', box: [64, 144, 41, 25], background: pale, pixels: 24 },
  { id: 'Label10', box: [104, 144, 33, 25], background: pale, pixels: 24 },
  { id: 'Label7', box: [136, 144, 41, 25], background: pale, pixels: 24 },
  { id: 'Label11', box: [176, 144, 33, 25], background: pale, pixels: 24 },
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

// The banners stay sharp: each is drawn from a source with at least as many
// pixels as it covers on the screen (the sources go up to three times the
// desktop's pixels).
for (const { scaleFactor, viewport } of [
  { scaleFactor: 2, viewport: { width: 288, height: 247 } },
  { scaleFactor: 1, viewport: { width: 864, height: 741 } },
  { scaleFactor: 1.5, viewport: { width: 576, height: 494 } },
]) {
  test.describe(`at ${scaleFactor} device pixels a pixel in ${viewport.width}×${viewport.height}`, () => {
    test.use({ deviceScaleFactor: scaleFactor, viewport });
    test('the banners are drawn from sources as fine as the screen', async ({ driver }) => {
      test.skip(
        driver.engine === 'webkitgtk' && scaleFactor !== 1,
        'WebKitWebDriver cannot set the device pixel ratio',
      );
      test.skip(
        driver.engine === 'webkitgtk' && viewport.width < WEBKITGTK_NARROWEST,
        `MiniBrowser's window is never narrower than ${WEBKITGTK_NARROWEST} px`,
      );
      await openDrill(driver);
      for (const id of ['Image1', 'Image2']) {
        await poll(() => driver.evaluate((i) => document.getElementById(i).complete, id)).toBe(true);
        // naturalWidth counts the chosen source's density out; a plain
        // image of the same file gives its real pixels.
        const { natural, covered, isVector } = await driver.evaluate(async (i) => {
          const img = document.getElementById(i);
          const plain = new Image();
          plain.src = img.currentSrc;
          await plain.decode();
          return {
            natural: plain.naturalWidth,
            covered: img.getBoundingClientRect().width * devicePixelRatio,
            isVector: img.currentSrc.endsWith('.svg'),
          };
        }, id);
        if (!isVector) expect(natural, id).toBeGreaterThanOrEqual(Math.floor(covered));
      }
    });
  });
}
