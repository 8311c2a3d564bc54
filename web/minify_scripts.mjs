// Shortens the site's scripts with Debian's terser: reads a JSON object of
// { scripts: { name: { code, module } }, kept: [names] } on standard input
// and writes the same names with their shortened code.
//
// Only the names local to a function or a module are shortened and the
// blanks dropped; nothing is rewritten otherwise (no compression, each
// string keeps its own quotes). The kept names (what one module imports of
// another) and what a classic script leaves for the next keep their names,
// and the statements stay as written, so a reader who knows the source still
// finds its lines, and make_single_file.py still finds the few it changes.
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';

// Debian's terser lives in /usr/share/nodejs, with the packages it needs;
// NODE_PATH (set by make_site.py) lets them find one another.
const { minify } = createRequire('/usr/share/nodejs/')('terser');

const { scripts, kept } = JSON.parse(readFileSync(0, 'utf8'));
const shortened = {};
for (const [name, { code, module }] of Object.entries(scripts)) {
  const result = await minify(code, {
    module,
    ecma: 2020,
    compress: false,
    mangle: { reserved: kept },
    format: { quote_style: 3, comments: false },
  });
  shortened[name] = result.code;
}
process.stdout.write(JSON.stringify(shortened));
