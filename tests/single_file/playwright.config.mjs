// The page's own browser tests of its layout and its rounds, and the print
// page's (tests/web/), and the files' policy (policy.test.mjs), played on the
// drill in one file, temarik.html, and the print page in one file beside it,
// temarik-print.html, opened from disk as a learner opens the drill from a
// USB stick or a shared folder and a teacher the print page on a school
// PC: the same projects and engines, the files' URLs in place of the served
// site's, and no server. Beside them, as in the teachers' zip, the site's
// folder temarik/ opened from disk (from_disk.test.mjs).
// Each test fails on a console error and on any request that leaves the
// file; script/test-teachers also runs the whole suite with no network.
import { defineConfig } from '@playwright/test';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import pages from '../../playwright.config.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));
const file = path.resolve(process.env.TEMARIK_SINGLE_FILE ?? path.join(root, 'build-web/temarik.html'));

const { webServer, ...served } = pages;
// Each run of the suite keeps its own report (script/test-teachers runs
// WebKitGTK apart).
const run = process.env.TEMARIK_SINGLE_FILE_RUN ?? 'single-file';
if (!/^[a-z][a-z-]*$/.test(run)) throw new Error(`TEMARIK_SINGLE_FILE_RUN: not a name: ${run}`);

export default defineConfig({
  ...served,
  testDir: path.join(root, 'tests'),
  testMatch: ['web/layout.test.mjs', 'web/rounds.test.mjs', 'web/print.test.mjs', 'single_file/*.test.mjs'],
  outputDir: path.join(root, 'build-web/single-file', run),
  reporter: [['list'], ['json', { outputFile: path.join(root, `build-web/reports/${run}.json`) }]],
  // The print page in one file beside it.
  use: { ...served.use, baseURL: pathToFileURL(file).href, printPage: 'temarik-print.html' },
});
