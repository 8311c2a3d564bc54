// Which newer parts of JavaScript the pages may use, decided from MDN's
// compatibility data for the oldest version of each browser the pages
// support (the browserslist query in package.json). eslint-plugin-compat
// checks the browser's and the language's objects and functions where it can
// tell what they are called on; these rules (eslint-plugin-es-x) check the
// syntax it does not read, and methods such as .at() and .findLast() on any
// value, whatever it holds.
//
// Every feature since ES2022 is looked at: ES2021 was complete in every
// engine the pages have ever supported (Safari 14.1, Chrome 85, Firefox 79).
// A feature MDN's data says every one of those browsers has is allowed; one
// some lack, or have only in part, is reported with their names. A feature
// with no entry in the table below is reported in every case, so that a new
// one is never allowed unread.
import { createRequire } from 'node:module';
import browserslist from 'browserslist';
import esx from 'eslint-plugin-es-x';

const require = createRequire(import.meta.url);
const compatData = require('@mdn/browser-compat-data');

// eslint-plugin-es-x's rule, and MDN's entries of what it forbids.
const MDN_ENTRY = {
  'no-arbitrary-module-namespace-names': ['javascript.statements.import.arbitrary_module_namespace_identifier_names'],
  'no-array-prototype-at': ['javascript.builtins.Array.at'],
  'no-class-instance-fields': ['javascript.classes.public_class_fields', 'javascript.classes.private_class_fields'],
  'no-class-private-fields': ['javascript.classes.private_class_fields'],
  'no-class-private-methods': ['javascript.classes.private_class_methods'],
  'no-class-static-block': ['javascript.classes.static.initialization_blocks'],
  'no-class-static-fields': ['javascript.classes.static.class_fields'],
  'no-error-cause': ['javascript.builtins.Error.Error.options_cause_parameter'],
  'no-object-hasown': ['javascript.builtins.Object.hasOwn'],
  'no-private-in': ['javascript.classes.private_class_fields_in'],
  'no-regexp-d-flag': ['javascript.builtins.RegExp.hasIndices'],
  'no-string-prototype-at': ['javascript.builtins.String.at'],
  'no-top-level-await': ['javascript.operators.await.top_level'],
  'no-array-prototype-findlast-findlastindex': [
    'javascript.builtins.Array.findLast',
    'javascript.builtins.Array.findLastIndex',
  ],
  'no-array-prototype-toreversed': ['javascript.builtins.Array.toReversed'],
  'no-array-prototype-tosorted': ['javascript.builtins.Array.toSorted'],
  'no-array-prototype-tospliced': ['javascript.builtins.Array.toSpliced'],
  'no-array-prototype-with': ['javascript.builtins.Array.with'],
  'no-hashbang': ['javascript.grammar.hashbang_comments'],
};

// browserslist's names of browsers, and MDN's and the reader's.
const BROWSERS = {
  safari: { mdn: 'safari', shown: 'Safari' },
  ios_saf: { mdn: 'safari_ios', shown: 'iOS Safari' },
  chrome: { mdn: 'chrome', shown: 'Chrome' },
  and_chr: { mdn: 'chrome_android', shown: 'Chrome for Android' },
  edge: { mdn: 'edge', shown: 'Edge' },
  firefox: { mdn: 'firefox', shown: 'Firefox' },
  and_ff: { mdn: 'firefox_android', shown: 'Firefox for Android' },
  samsung: { mdn: 'samsunginternet_android', shown: 'Samsung Internet' },
};

const EDITIONS = ['2022', '2023', '2024', '2025', 'next'];

function versionParts(version) {
  return version.replace('≤', '').split('.').map(Number);
}

function atLeast(version, wanted) {
  const [a, b] = [versionParts(version), versionParts(wanted)];
  for (let i = 0; i < Math.max(a.length, b.length); i += 1) {
    if ((a[i] ?? 0) !== (b[i] ?? 0)) return (a[i] ?? 0) > (b[i] ?? 0);
  }
  return true;
}

// The oldest version of each browser the query names, as browserslist
// writes it ("15.0-15.1" stands for 15.0).
export function oldestVersions(query) {
  const oldest = new Map();
  for (const entry of browserslist(query)) {
    const [name, range] = entry.split(' ');
    if (!BROWSERS[name]) throw new Error(`the browser baseline names ${name}, which syntax_rules.mjs does not know`);
    const version = range.split('-')[0];
    if (!oldest.has(name) || !atLeast(version, oldest.get(name))) oldest.set(name, version);
  }
  return oldest;
}

function entry(path) {
  const found = path.split('.').reduce((node, key) => node?.[key], compatData)?.__compat;
  if (!found) throw new Error(`MDN's data has no ${path}`);
  return found;
}

// How much of the feature a browser has from this version, by MDN's data:
// { level: 'full', 'partial' or 'none', notes: what is amiss in part }. A
// statement behind a flag, a prefix or another name counts for none.
function supportAt(support, version) {
  const holds = (s) =>
    typeof s.version_added === 'string' &&
    /^≤?\d/.test(s.version_added) &&
    !s.flags && !s.prefix && !s.alternative_name &&
    atLeast(version, s.version_added) &&
    !(typeof s.version_removed === 'string' && atLeast(version, s.version_removed));
  const statements = [support ?? []].flat().filter(holds);
  if (statements.some((s) => !s.partial_implementation)) return { level: 'full', notes: [] };
  const notes = statements.flatMap((s) => [s.notes ?? []].flat()).map((note) => note.replace(/<[^>]*>/g, ''));
  return { level: statements.length ? 'partial' : 'none', notes };
}

// The browsers of the query that lack the feature, whether each of them
// has it at least in part, and MDN's notes on what is amiss there.
function lackingIn(paths, oldest) {
  const lacking = [];
  const notes = new Set();
  let partly = true;
  for (const [name, version] of oldest) {
    const found = paths.map((path) => supportAt(entry(path).support[BROWSERS[name].mdn], version));
    if (found.every(({ level }) => level === 'full')) continue;
    lacking.push(`${BROWSERS[name].shown} ${version}`);
    partly &&= found.every(({ level }) => level !== 'none');
    for (const note of found.flatMap((f) => f.notes)) notes.add(note);
  }
  return { lacking, partly, notes: [...notes] };
}

// Features MDN's data marks as partial where the pages stay clear of the
// fault: each is reported only where it could meet it.
const CLEAR_OF_FAULT = {
  // Safari before 16 can throw a ReferenceError for parentheses in a
  // field's initializer; a field declared with none (`#drill;`) is clear.
  'no-class-instance-fields': (node) => node.parent.value === null,
};

// With no types to go by, a method's name is all there is: a call of .at()
// or .findLast() on anything is reported, a property merely named `at` (a
// press's time) is not. The iterators' new methods share their names with
// the arrays' old ones (map, forEach, reduce), so they are reported only
// where the value is known to be an iterator.
function byName(rule) {
  return Boolean(rule.meta.schema?.[0]?.properties?.aggressive);
}
function isCall(node) {
  return node.type === 'MemberExpression' && node.parent.type === 'CallExpression' && node.parent.callee === node;
}

// The rule again, its messages followed by the browsers that lack the
// feature, so that a failing check names both; `reported` picks the
// reports that stand.
function naming(rule, why, reported) {
  const messages = Object.fromEntries(
    Object.entries(rule.meta.messages).map(([id, text]) => [id, `${text} ${why}`]),
  );
  const create = (context) => {
    const report = (descriptor) => {
      if (reported(descriptor.node)) context.report(descriptor);
    };
    // The context is frozen: the rule gets one that stands on it.
    const seen = Object.create(context, { report: { value: report } });
    return rule.create(seen);
  };
  return { ...rule, meta: { ...rule.meta, messages }, create };
}

// The plugin ("baseline/…", eslint-plugin-es-x's rules under their own
// names) and its rules turned on for the browsers of the query. Every rule
// is in the plugin, so that a file may turn one off whatever the query.
export function syntaxRules(query) {
  const oldest = oldestVersions(query);
  const everyBrowser = [...oldest].map(([name, version]) => `${BROWSERS[name].shown} ${version}`);
  const names = new Set(
    EDITIONS.flatMap((edition) => [
      ...Object.keys(esx.configs[`flat/no-new-in-es${edition}`].rules),
      ...Object.keys(esx.configs[`flat/no-new-in-es${edition}-intl-api`]?.rules ?? {}),
    ]).map((name) => name.replace(/^es-x\//, '')),
  );
  const rules = {};
  const on = {};
  for (const name of names) {
    const rule = esx.rules[name];
    const paths = MDN_ENTRY[name];
    const { lacking, partly, notes } = paths
      ? lackingIn(paths, oldest)
      : { lacking: everyBrowser, partly: false, notes: [] };
    const verdict = !paths ? 'Not known to be in' : partly ? 'Only in part in' : 'Not in';
    const why = [`${verdict} ${lacking.join(', ')} (package.json's browserslist).`, ...notes].join(' ');
    const aggressive = byName(rule) && !name.startsWith('no-iterator-prototype-');
    // What is clear of a partial implementation's fault, where the browsers
    // that lack the whole feature have it at least in part.
    const clear = partly && CLEAR_OF_FAULT[name];
    rules[name] = naming(rule, why, (node) => (!aggressive || isCall(node)) && !(clear && clear(node)));
    if (lacking.length === 0) continue;
    on[`baseline/${name}`] = byName(rule) ? ['error', { aggressive }] : 'error';
  }
  return { plugin: { rules }, rules: on };
}
