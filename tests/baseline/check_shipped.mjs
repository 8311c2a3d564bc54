// Checks every script the pages ship against the browsers they support
// (eslint.config.mjs): each .js and .html file in the folders given, none
// left out. A file that no part of the configuration covers (a new script
// whose name it does not know yet) fails the check as well, rather than
// passing unread.
//
// Usage: node tests/baseline/check_shipped.mjs FOLDER...
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { ESLint } from 'eslint';

const root = new URL('../..', import.meta.url).pathname;
const eslint = new ESLint({ cwd: root });
const SHIPPED = /\.(js|html)$/;
// Run by the build, never shipped.
const BUILD_TOOLS = new Set(['web/minify_scripts.mjs']);

function shippedIn(folder) {
  return readdirSync(join(root, folder), { recursive: true })
    .map((name) => join(folder, name))
    .filter((path) => SHIPPED.test(path) && !BUILD_TOOLS.has(path));
}

const files = process.argv.slice(2).flatMap(shippedIn);
if (files.length === 0) {
  console.error('check_shipped: no script to check');
  process.exit(1);
}
const unread = [];
for (const file of files) {
  const config = await eslint.calculateConfigForFile(file);
  if (!config?.rules?.['compat/compat']) unread.push(file);
}
if (unread.length) {
  console.error(`check_shipped: eslint.config.mjs does not cover ${unread.join(', ')}`);
  process.exit(1);
}
const results = await eslint.lintFiles(files);
const formatter = await eslint.loadFormatter('stylish');
process.stdout.write(await formatter.format(results));
const errors = results.reduce((sum, result) => sum + result.errorCount + result.warningCount, 0);
console.log(`check_shipped: ${files.length} files checked, ${errors} problems`);
process.exit(errors ? 1 : 0);
