// Two builds of the site and every state a copy of the second over the
// first passes through. v1 is the built site; v2 is made from a copy of the
// build's stage with a change in each code file and in the page's title, so
// that every file a build names after its content gets a new name and a
// test can tell which build a page shows. v2 is made once per build of v1
// and kept in the machine's temporary folder.
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { cp, mkdir, mkdtemp, readFile, readdir, rename, rm, writeFile, appendFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';

export const V2_TITLE_MARK = ' (v2)';
const MAKE_SITE = new URL('../../web/make_site.py', import.meta.url).pathname;

const sha256 = (data) => createHash('sha256').update(data).digest('hex');

// A build as the tests read it: each file's name and SHA-256, its page's
// title and the name of the cache its service worker keeps it in.
export async function readBuild(label, dir) {
  const files = new Map();
  for (const name of (await readdir(dir)).sort()) files.set(name, sha256(await readFile(path.join(dir, name))));
  const page = await readFile(path.join(dir, 'index.html'), 'utf8');
  const worker = await readFile(path.join(dir, 'sw.js'), 'utf8');
  return {
    label,
    dir,
    files,
    title: page.match(/<title>([^<]*)<\/title>/)[1],
    cacheName: worker.match(/'(temarik-[0-9a-f]+)'/)?.[1],
  };
}

export async function siteVersions({
  site = process.env.TEMARIK_SITE ?? 'build-web/site',
  stage = process.env.TEMARIK_STAGE ?? path.join(path.dirname(path.resolve(site)), 'stage'),
} = {}) {
  const v1 = await readBuild('v1', path.resolve(site));
  const key = sha256(await readFile(path.join(v1.dir, 'sw.js'))).slice(0, 16);
  const v2Dir = path.join(os.tmpdir(), 'temarik-site-versions', key, 'v2');
  try {
    return { v1, v2: await readBuild('v2', v2Dir) };
  } catch {
    await makeV2(path.resolve(stage), v2Dir);
    return { v1, v2: await readBuild('v2', v2Dir) };
  }
}

// Made aside and moved into place in one step: several test workers may
// ask for it at once, and none may read a half-made one.
async function makeV2(stage, v2Dir) {
  await mkdir(path.dirname(v2Dir), { recursive: true });
  const work = await mkdtemp(path.join(path.dirname(v2Dir), 'making-'));
  try {
    const changed = path.join(work, 'stage');
    await cp(stage, changed, { recursive: true });
    await changeEveryCodeFile(changed);
    const made = path.join(work, 'site');
    // Debian's own Python, which holds the brotli module, as the build uses.
    execFileSync('/usr/bin/python3', [MAKE_SITE, changed, made], { stdio: ['ignore', 'ignore', 'inherit'] });
    await rename(made, v2Dir).catch((error) => {
      if (!['ENOTEMPTY', 'EEXIST'].includes(error.code)) throw error;
    });
  } finally {
    await rm(work, { recursive: true, force: true });
  }
}

async function changeEveryCodeFile(stage) {
  const page = path.join(stage, 'index.html');
  const text = await readFile(page, 'utf8');
  if ((text.match(/<\/title>/g) ?? []).length !== 1) throw new Error('the stage page has no single <title>');
  await writeFile(page, text.replace('</title>', `${V2_TITLE_MARK}</title>`));
  for (const module of ['drill.js', 'rules.js']) {
    await appendFile(path.join(stage, module), '// The second build of the interrupted-copy tests.\n');
  }
  await appendFile(path.join(stage, 'temarik.wasm'), customSection('temarik-v2', Buffer.from('second build')));
}

// A WebAssembly custom section, which engines skip: id 0, the size of
// what follows, then the name and the payload.
export function customSection(name, payload) {
  const nameBytes = Buffer.from(name, 'utf8');
  const body = Buffer.concat([leb128(nameBytes.length), nameBytes, payload]);
  return Buffer.concat([Buffer.from([0]), leb128(body.length), body]);
}

function leb128(value) {
  const bytes = [];
  do {
    let byte = value & 0x7f;
    value >>>= 7;
    if (value) byte |= 0x80;
    bytes.push(byte);
  } while (value);
  return Buffer.from(bytes);
}

// The orders a copy of v2 may take: `cp site/* dest/` takes the shell's
// glob order (sorted by name, bytewise, as in the C locale), and an upload
// tool may take the opposite one.
export function copyOrders(v2) {
  const sorted = [...v2.files.keys()].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  return { sorted, reversed: [...sorted].reverse() };
}

// The cut points of a copy at which what the server can send differs from
// the cut before: after 0 files, and after each file that is new or
// changed. A file v1 already holds byte for byte leaves the folder as it
// was; one the server never sends (`sends(name)` false: say the .gz and .br
// copies, for a server that does not send them in place of their files)
// changes nothing a browser can see.
export function cutPoints(v1, v2, order, sends = () => true) {
  const cuts = [{ copied: 0, last: '' }];
  order.forEach((name, i) => {
    if (sends(name) && v1.files.get(name) !== v2.files.get(name)) cuts.push({ copied: i + 1, last: name });
  });
  return cuts;
}

// A folder to serve, holding v1, that the test then copies v2 over file by
// file, each written in place as cp writes it (the old hashed files stay).
export async function folderOf(v1) {
  const dir = await mkdtemp(path.join(os.tmpdir(), 'temarik-copy-'));
  await cp(v1.dir, dir, { recursive: true });
  let copied = 0;
  return {
    dir,
    // Copies v2's files in this order until `count` of them are over.
    async copyUntil(v2, order, count) {
      for (; copied < count; ++copied) {
        await cp(path.join(v2.dir, order[copied]), path.join(dir, order[copied]));
      }
    },
    remove: () => rm(dir, { recursive: true, force: true }),
  };
}
