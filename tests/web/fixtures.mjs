// The test function every browser test uses: besides its own checks, each
// test fails on a script error or console error in the page (a broken
// Content-Security-Policy shows there too) and on any request that leaves
// the site.
import { test as base, expect } from '@playwright/test';

export const test = base.extend({
  pageTroubles: [
    async ({ page, baseURL }, use) => {
      const troubles = [];
      page.on('pageerror', (e) => troubles.push(`page error: ${e.message}`));
      page.on('console', (m) => m.type() === 'error' && troubles.push(`console: ${m.text()}`));
      page.on('request', (r) => {
        const url = r.url();
        if (!url.startsWith(baseURL) && !url.startsWith('data:')) troubles.push(`request to ${url}`);
      });
      await use(troubles);
      expect(troubles, 'troubles in the page').toEqual([]);
    },
    { auto: true },
  ],
});

export { expect };
