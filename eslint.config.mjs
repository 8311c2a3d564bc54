// Checks that every script the pages ship runs in every browser they support:
// the browserslist query in package.json, read here and nowhere else. Only
// that is checked, not style. script/check-browser-baseline runs it on the
// sources, on the site as built (the shortened scripts and the pages'
// inline first scripts) and on the pages in one file.
import { readFileSync } from 'node:fs';
import compat from 'eslint-plugin-compat';
import html from 'eslint-plugin-html';
import { syntaxRules } from './tests/baseline/syntax_rules.mjs';

const { browserslist: browsers } = JSON.parse(readFileSync(new URL('./package.json', import.meta.url)));
const syntax = syntaxRules(browsers);

// The pages' first modules, which no other module imports.
const ENTRY_MODULES = ['web/drill.js', 'web/print.js', 'build-web/site/{drill,print}.*.js'];
const MODULES = [
  ...ENTRY_MODULES,
  'web/rules.js', 'web/sheets.js', 'web/vendor/qrcodegen.js',
  'build-web/site/{rules,sheets,qrcodegen}.*.js',
];
const CLASSIC_SCRIPTS = [
  'web/early.js', 'web/print_early.js', 'web/service_worker.js', 'build-web/site/sw.js',
];
// The site's pages carry their first scripts, the pages in one file every
// script; the sources' pages none yet.
const PAGES = ['web/*.html', 'build-web/site/*.html', 'build-web/single/*.html'];
// The service worker's source, a template that make_site.py fills in: its
// blanks (@FILES@) stand for values while it is checked.
const TEMPLATES = ['web/service_worker.js'];
const template = {
  meta: { name: 'template' },
  preprocess: (text) => [text.replace(/@[A-Z_]+@/g, (blank) => '0'.padEnd(blank.length))],
  postprocess: ([messages]) => messages,
};

export default [
  // Run by the build under Node, never shipped.
  { ignores: ['web/minify_scripts.mjs'] },
  {
    files: [...MODULES, ...CLASSIC_SCRIPTS, ...PAGES, 'tests/baseline/fixtures/*.js'],
    plugins: { compat, baseline: { ...syntax.plugin, processors: { template } } },
    languageOptions: { ecmaVersion: 'latest', sourceType: 'module' },
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    settings: {
      browsers,
      // The language's own objects too (Object.hasOwn, Array.prototype.at):
      // the pages load no polyfill, whatever tools a contributor configures
      // (the plugin takes a Babel configuration for one).
      lintAllEsApis: true,
      // A use inside an if () is checked too: the pages test for no feature
      // they then use, and `if (Object.hasOwn(…))` is a use.
      ignoreConditionalChecks: true,
    },
    rules: { 'compat/compat': 'error', ...syntax.rules },
  },
  { files: CLASSIC_SCRIPTS, languageOptions: { sourceType: 'script' } },
  { files: TEMPLATES, processor: 'baseline/template' },
  // Safari 15 fails when several modules import, at once, a module that
  // awaits at its top level; a first module, which none imports, is clear
  // of that, and so is a page's one module in one file.
  { files: [...ENTRY_MODULES, 'build-web/single/*.html'], rules: { 'baseline/no-top-level-await': 'off' } },
  { files: PAGES, plugins: { html } },
];
