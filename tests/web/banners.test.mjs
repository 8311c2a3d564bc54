// The page draws its two banners itself, a plate lettered in the drill's
// face, and they look as the window's pictures of them do: at one device
// pixel a pixel as the window's own pictures, at three as the pictures
// drawn for such a screen. The plate and its bevel are the pictures'
// colours wherever no lettering stands near, the lettering is theirs where
// they have it solid, and each line of it stands where theirs does, as
// large.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test, expect } from './fixtures.mjs';
import { openDrill, poll } from './drill_page.mjs';
import { pngPixels } from './png_pixels.mjs';

const PICTURES = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../window/pictures');

// The window's picture, read through ImageMagick, which reads the GIFs too.
const picture = (name) => pngPixels(execFileSync('convert', [path.join(PICTURES, name), 'PNG24:-']));

// How far a channel may stray and still be the picture's colour: the 3×
// pictures' palettes round the bevel's shades by a step.
const SAME = 3;

// Each banner: its pictures, its bevel's width, its plate's colours (the
// plate, then the bevel's top, right, bottom and left), its lettering's, and
// how much of the way from plate to lettering a pixel is.
const BANNERS = [
  {
    id: 'Image1',
    pictures: { 1: 'title.gif', 3: 'title@3x.png' },
    bevel: 5,
    ground: [[216, 32, 32], [234, 137, 137], [161, 24, 24], [114, 17, 17], [226, 89, 89]],
    lettering: [58, 8, 8],
    inked: ([red]) => (216 - red) / (216 - 58),
  },
  {
    id: 'Image2',
    pictures: { 1: 'credit.gif', 3: 'credit@3x.png' },
    bevel: 0,
    ground: [[192, 24, 24]],
    lettering: [255, 244, 224],
    inked: ([, green]) => (green - 24) / (244 - 24),
  },
];

const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= SAME);

// Pixels on the bevel's mitred corners, where the picture gives each
// diagonal pixel to one side and a browser blends the two.
function onMitre(x, y, { width, height }, bevel) {
  const [dx, dy] = [Math.min(x, width - 1 - x), Math.min(y, height - 1 - y)];
  return dx <= bevel && dy <= bevel && Math.abs(dx - dy) <= 1;
}

// The picture's pixels that no lettering stands within `margin` of: the
// plate and the bevel alone.
function bareGround(ref, ground, margin) {
  const touched = new Uint8Array(ref.width * ref.height);
  for (let y = 0; y < ref.height; ++y) {
    for (let x = 0; x < ref.width; ++x) {
      if (ground.some((colour) => near(ref.at(x, y), colour))) continue;
      for (let v = Math.max(0, y - margin); v <= Math.min(ref.height - 1, y + margin); ++v)
        for (let u = Math.max(0, x - margin); u <= Math.min(ref.width - 1, x + margin); ++u) touched[v * ref.width + u] = 1;
    }
  }
  const bare = [];
  for (let y = 0; y < ref.height; ++y) for (let x = 0; x < ref.width; ++x) if (!touched[y * ref.width + x]) bare.push([x, y]);
  return bare;
}

// The rows of the picture's lines of lettering, inside the bevel: rows
// holding lettering, parted by a blank row or more.
function lineRows(ref, { bevel, inked }) {
  const lines = [];
  for (let y = bevel; y < ref.height - bevel; ++y) {
    let lettered = false;
    for (let x = bevel; x < ref.width - bevel && !lettered; ++x) lettered = inked(ref.at(x, y)) > 0.5;
    if (!lettered) continue;
    if (lines.length && lines.at(-1)[1] >= y - 2) lines.at(-1)[1] = y;
    else lines.push([y, y]);
  }
  return lines;
}

// The box of a line's lettering, [left, top, right, bottom], among the
// rows from..to inside the bevel, as pixels more than halfway lettered.
function letteringBox(at, size, { bevel, inked }, [from, to]) {
  const box = [Infinity, Infinity, -Infinity, -Infinity];
  for (let y = Math.max(bevel, from); y <= Math.min(size[1] - bevel - 1, to); ++y) {
    for (let x = bevel; x < size[0] - bevel; ++x) {
      if (inked(at(x, y)) <= 0.5) continue;
      box[0] = Math.min(box[0], x);
      box[1] = Math.min(box[1], y);
      box[2] = Math.max(box[2], x);
      box[3] = Math.max(box[3], y);
    }
  }
  return box;
}

// How a line's box stands against the picture's, in device pixels: its
// centre's shift either way, how much taller, and how much wider as a
// share of the picture's width.
function boxApart(drawn, wanted) {
  const centre = (b, i) => (b[i] + b[i + 2]) / 2;
  const size = (b, i) => b[i + 2] - b[i] + 1;
  return {
    across: Math.abs(centre(drawn, 0) - centre(wanted, 0)),
    down: Math.abs(centre(drawn, 1) - centre(wanted, 1)),
    taller: Math.abs(size(drawn, 1) - size(wanted, 1)),
    wider: Math.abs(size(drawn, 0) - size(wanted, 0)) / size(wanted, 0),
  };
}

// How far a line's box may stand off the picture's, in device pixels: a
// pixel across, and as much taller; down, two at 3×, as browsers stand a
// line on a whole pixel of their own where ImageMagick stands it on the
// face's ascent rounded up to a whole device pixel. WebKitGTK hints the
// Latin letters' advances: a line may be a hundredth or two wider. A line a
// pixel off at 1× stands three off at 3×; a size a pixel larger makes a
// line a thirtieth wider at least.
const SLACK = { 1: { across: 1, down: 1, taller: 1 }, 3: { across: 1, down: 2, taller: 1 } };
const WIDTH_SLACK = 0.02;

for (const scale of [1, 3]) {
  test.describe(`at ${scale} device pixel${scale > 1 ? 's' : ''} a pixel`, () => {
    // The drill at exactly its own size, its help's room beside it.
    test.use({ deviceScaleFactor: scale, viewport: { width: 448, height: 247 } });

    for (const forced of [false, true]) {
      // A contrast theme (Windows' forced colours) left the pictures as they
      // were, and leaves the banners so.
      const theme = forced ? ', in a contrast theme' : '';
      test(`the banners are drawn as the window's pictures of them${theme}`, async ({ driver }) => {
        test.skip(forced && driver.engine !== 'chromium', 'only Chromium plays forced colours');
        if (forced) await driver.page.emulateMedia({ forcedColors: 'active' });
        await openDrill(driver);
        await poll(() => driver.evaluate(() => document.fonts.status)).toBe('loaded');
        const found = await driver.evaluate(
          (ids) =>
            new Promise((resolve) =>
              requestAnimationFrame(() =>
                requestAnimationFrame(() =>
                  resolve({
                    ratio: devicePixelRatio,
                    width: innerWidth,
                    boxes: ids.map((id) => document.getElementById(id).getBoundingClientRect().toJSON()),
                  }),
                ),
              ),
            ),
          BANNERS.map((b) => b.id),
        );
        expect(found.ratio).toBe(scale);
        const shot = pngPixels(await driver.screenshot());
        expect(shot.width).toBe(found.width * scale);

        BANNERS.forEach((given, i) => {
          const banner = { ...given, bevel: given.bevel * scale };
          const ref = picture(banner.pictures[scale]);
          const box = found.boxes[i];
          // As large as the picture, from a whole device pixel.
          expect([box.width * scale, box.height * scale], banner.id).toEqual([ref.width, ref.height]);
          const origin = [box.left * scale, box.top * scale];
          expect(origin.every(Number.isInteger), `${banner.id} at ${origin}`).toBe(true);
          const at = (x, y) => shot.at(origin[0] + x, origin[1] + y);

          const wrong = bareGround(ref, banner.ground, 2 * scale)
            .filter(([x, y]) => !onMitre(x, y, ref, banner.bevel) && !near(at(x, y), ref.at(x, y)));
          const seen = wrong.slice(0, 5).map(([x, y]) => `(${x}, ${y}) ${at(x, y)} for ${ref.at(x, y)}`);
          expect.soft(wrong.length, `${banner.id}: plate pixels off the picture's: ${seen.join('; ')}`).toBe(0);

          // Where the picture has lettering wholly covering a pixel, the
          // page has some in the same colour.
          const solid = (image) => {
            let count = 0;
            for (let y = banner.bevel; y < ref.height - banner.bevel; ++y)
              for (let x = banner.bevel; x < ref.width - banner.bevel; ++x) if (near(image(x, y), banner.lettering)) count += 1;
            return count;
          };
          const wholly = solid(ref.at);
          if (wholly > 0) expect.soft(solid(at), `${banner.id}: pixels in the lettering's colour`).toBeGreaterThan(wholly / 4);

          for (const rows of lineRows(ref, banner)) {
            const wanted = letteringBox(ref.at, [ref.width, ref.height], banner, rows);
            const search = [rows[0] - 3 * scale, rows[1] + 3 * scale];
            const drawn = letteringBox(at, [ref.width, ref.height], banner, search);
            const apart = boxApart(drawn, wanted);
            const line = `${banner.id}: the line drawn at ${drawn}, the picture's at ${wanted}`;
            for (const way of ['across', 'down', 'taller']) expect.soft(apart[way], `${line}: ${way}`).toBeLessThanOrEqual(SLACK[scale][way]);
            expect.soft(apart.wider, line).toBeLessThan(WIDTH_SLACK);
          }
        });
      });
    }
  });
}
