// The drill in one file opened from disk at a sheet's address
// (temarik.html?sheet=101&problems=12), its sheets read from the print page
// in one file beside it: the same rounds as the served site's
// (tests/web/sheet_rounds.mjs), at a tablet's size and a phone's.
import { test } from '../web/fixtures.mjs';
import {
  BROKEN_ADDRESSES,
  laidOutAsWithoutASheet,
  playsAtBrokenAddress,
  playsTheSheet,
  SIZES,
  skipNarrowerThanWebKitGTK,
} from '../web/sheet_rounds.mjs';

const DRILL = 'temarik.html';

for (const { device, viewport } of SIZES) {
  test.describe(`${DRILL} at ${device}'s size`, () => {
    test.use({ viewport });
    test.beforeEach(({ driver }) => skipNarrowerThanWebKitGTK(driver, viewport));

    test('sheet No.101 of 12 problems is posed as printed and judged', async ({ driver }) => {
      await playsTheSheet(driver, DRILL, { number: 101, problems: 12 });
    });

    test('the screen is laid out as without a sheet', async ({ driver }) => {
      await laidOutAsWithoutASheet(driver, DRILL);
    });

    for (const address of BROKEN_ADDRESSES) {
      test(`${DRILL}${address.query} gives a drill that plays`, async ({ driver }) => {
        await playsAtBrokenAddress(driver, DRILL, address);
      });
    }
  });
}
