// The interrupted copy of a new build over the old one
// (tests/web/copy_scenarios.mjs) on Debian's nginx and Apache, set up with
// the snippets of docs/server/, over HTTPS, in Chromium: every browser
// engine meets it in tests/web/updates.test.mjs. Both servers send a
// browser that takes brotli a file's .br copy when it is there, else its
// .gz copy, so a copy arriving behind a better one changes nothing.
import { test } from './fixtures.mjs';
import { startServer } from './servers.mjs';
import { siteVersions } from '../web/site_versions.mjs';
import { declareCopyTests } from '../web/copy_scenarios.mjs';

declareCopyTests(test, await siteVersions(), {
  serve: (dir) => startServer(test.info().project.use.serverKind, dir),
  precompressed: ['.br', '.gz'],
  tag: ' @browser',
});
