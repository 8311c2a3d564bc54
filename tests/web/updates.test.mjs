// A teacher updates the site by copying a new build over the old one, file
// by file, and a learner may come by at any moment of it. The tests stop
// the copy at each point where what the browser is sent changes, in both
// orders a copy takes, and check that no learner is stranded: every page
// that plays plays a whole round of one build, a page caught halfway plays
// the new build by itself once the copy has ended, and the new build then
// takes over, in its own cache alone (copy_scenarios.mjs).
import { test } from './fixtures.mjs';
import { serveSite } from './site_server.mjs';
import { siteVersions } from './site_versions.mjs';
import { declareCopyTests } from './copy_scenarios.mjs';

// Served as the site asks a host to serve it: names that carry their
// content's hash kept for a year, the others revalidated each time. This
// server sends no .gz or .br copy in place of its file; the real servers
// that do run the same tests in tests/servers/updates.test.mjs.
declareCopyTests(test, await siteVersions(), {
  serve: (dir) => serveSite(dir, { caching: true }),
  precompressed: [],
});
