// Two builds of the site and every state a copy of the second over the
// first passes through. v1 is the built site; v2 is made from a copy of the
// build's stage with a change in each code file and in the page's title, so
// that every file a build names after its content gets a new name and a
// test can tell which build a page shows. Both are kept in the machine's
// temporary folder, made once per build of the site: the tests serve those
// copies, which no later build of the site (another person's, while the
// tests run) can change under them.
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { appendFile, cp, mkdir, mkdtemp, readFile, readdir, rename, rm, stat, utimes, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

const V2_TITLE_MARK = ' (v2)';
const MAKE_SITE = new URL('../../web/make_site.py', import.meta.url).pathname;
const CONTROL_WORDS = new URL('../../logic/control_words.h', import.meta.url).pathname;
const KEPT = path.join(os.tmpdir(), 'temarik-site-versions');

const sha256 = (data) => createHash('sha256').update(data).digest('hex');

// A build as the tests read it: each file's name and SHA-256, its page's
// title and the name of the cache its service worker keeps it in.
async function readBuild(label, dir) {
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
  await mkdir(KEPT, { recursive: true });
  const work = await mkdtemp(path.join(KEPT, 'making-'));
  try {
    await steadyCopy(path.resolve(site), path.join(work, 'v1'));
    await checkWhole(path.join(work, 'v1'));
    // A new site, or a new way of making v2 from it, makes a new pair.
    const recipe = await readFile(new URL(import.meta.url));
    const key = sha256(Buffer.concat([await readFile(path.join(work, 'v1', 'sw.js')), recipe])).slice(0, 16);
    const kept = path.join(KEPT, key);
    if (!(await exists(kept))) await keepWithV2(work, path.resolve(stage), kept);
    return { v1: await readBuild('v1', path.join(kept, 'v1')), v2: await readBuild('v2', path.join(kept, 'v2')) };
  } finally {
    await rm(work, { recursive: true, force: true });
  }
}

const exists = (file) => stat(file).then(() => true, () => false);

// Made aside and moved into place in one step: several test workers may
// ask for it at once, and none may read a half-made one.
async function keepWithV2(work, stage, kept) {
  const changed = path.join(work, 'stage');
  await steadyCopy(stage, changed);
  await changeEveryCodeFile(changed);
  // Debian's own Python, which holds the brotli module, as the build uses.
  execFileSync('/usr/bin/python3', [MAKE_SITE, changed, path.join(work, 'v2'), CONTROL_WORDS], {
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  await rm(changed, { recursive: true });
  const v1 = await readdir(path.join(work, 'v1'));
  const kept1 = (await readdir(path.join(work, 'v2'))).filter((n) => /\.[0-9a-f]{12}\.(js|wasm)$/.test(n) && v1.includes(n));
  if (kept1.length) throw new Error(`v2 has v1's ${kept1.join(', ')}: the change made no difference`);
  await rename(work, kept).catch((error) => {
    if (!['ENOTEMPTY', 'EEXIST'].includes(error.code)) throw error;
  });
}

// A copy of a folder that no build was writing while it was taken: the
// same files, of the same times, before and after.
async function steadyCopy(from, to) {
  for (let attempt = 0; attempt < 10; ++attempt) {
    const before = await listing(from);
    await rm(to, { recursive: true, force: true });
    await cp(from, to, { recursive: true });
    if ((await listing(from)) === before) return;
    await new Promise((resolve) => setTimeout(resolve, 1000));
  }
  throw new Error(`${from} kept changing while it was copied`);
}

async function listing(dir) {
  const names = (await readdir(dir)).sort();
  const times = await Promise.all(names.map(async (name) => (await stat(path.join(dir, name))).mtimeMs));
  return names.map((name, i) => `${name} ${times[i]}`).join('\n');
}

// A whole site: every file named after its content holds that content,
// every compressed copy holds its file, every such name the service worker
// lists is there.
async function checkWhole(dir) {
  const names = await readdir(dir);
  const read = (name) => readFile(path.join(dir, name));
  for (const name of names) {
    const hashed = name.match(/\.([0-9a-f]{12})\.[a-z0-9]+$/);
    const copy = name.match(/^(.*)\.(gz|br)$/);
    if (hashed && !sha256(await read(name)).startsWith(hashed[1])) throw new Error(`${name} is not whole`);
    if (copy) {
      const unpack = copy[2] === 'gz' ? gunzipSync : brotliDecompressSync;
      if (!unpack(await read(name)).equals(await read(copy[1]))) throw new Error(`${name} is not ${copy[1]}`);
    }
  }
  const listed = (await read('sw.js')).toString().match(/[\w@.-]+\.[0-9a-f]{12}\.[a-z0-9]+/g) ?? [];
  const missing = listed.filter((name) => !names.includes(name));
  if (missing.length) throw new Error(`the site lacks ${missing.join(', ')}`);
}

async function changeEveryCodeFile(stage) {
  const page = path.join(stage, 'index.html');
  const text = await readFile(page, 'utf8');
  if ((text.match(/<\/title>/g) ?? []).length !== 1) throw new Error('the stage page has no single <title>');
  await writeFile(page, text.replace('</title>', `${V2_TITLE_MARK}</title>`));
  // A statement, not a comment: the site is built without its comments.
  for (const module of ['drill.js', 'rules.js', 'print.js', 'sheets.js', 'qrcodegen.js']) {
    await appendFile(path.join(stage, module), "\nexport const secondBuild = 'v2';\n");
  }
  for (const rules of ['temarik.wasm', 'temarik-forms.wasm', 'temarik-print.wasm'])
    await appendFile(path.join(stage, rules), customSection('temarik-v2', Buffer.from('second build')));
}

// A WebAssembly custom section, which engines skip: id 0, the size of
// what follows, then the name and the payload.
function customSection(name, payload) {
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

// The cut points of a copy at which what a browser is sent differs from
// the cut before: after 0 files, and after each file whose arrival changes
// which build's copy of some file the server sends. `precompressed` lists
// the copies the server sends in place of a file when they are there, best
// first (['.br', '.gz'] for a browser that takes both, from a server that
// sends them; [] for one that never does): a copy that arrives behind a
// better one still there changes nothing a browser can see, nor does a
// file v1 already holds byte for byte.
export function cutPoints(v1, v2, order, precompressed = []) {
  const writer = new Map([...v1.files.keys()].map((name) => [name, v1]));
  let before = sentView(writer, precompressed);
  const cuts = [{ copied: 0, last: '' }];
  order.forEach((name, i) => {
    writer.set(name, v1.files.get(name) === v2.files.get(name) ? writer.get(name) : v2);
    const now = sentView(writer, precompressed);
    if (now !== before) cuts.push({ copied: i + 1, last: name });
    before = now;
  });
  return cuts;
}

// For each of the site's files, the build whose copy of it the server
// sends, given which build wrote each name in the folder.
function sentView(writer, precompressed) {
  const plain = new Set([...writer.keys()].map((name) => name.replace(/\.(br|gz)$/, '')));
  const sent = (name) => [...precompressed.map((s) => name + s), name].find((n) => writer.has(n));
  return [...plain]
    .sort()
    .filter(sent)
    .map((name) => `${name}:${writer.get(sent(name)).label}`)
    .join(' ');
}

// Dates the files of a build a day back, as an old build on a server is:
// nginx and Apache tag a file by its time to the second and its size, and a
// file of the next build of the same size (sw.js, whose names and digests
// change but not its length) copied over it in the same second would be
// answered "not modified", and the learner's browser would keep the old.
export async function dateBackADay(dir) {
  const dayAgo = new Date(Date.now() - 86_400_000);
  for (const name of await readdir(dir)) await utimes(path.join(dir, name), dayAgo, dayAgo);
}

// A folder to serve, holding v1 dated a day back, that the test then copies
// v2 over file by file, each written in place as cp writes it (the old
// hashed files stay).
export async function folderOf(v1) {
  const dir = await mkdtemp(path.join(os.tmpdir(), 'temarik-copy-'));
  await cp(v1.dir, dir, { recursive: true });
  await dateBackADay(dir);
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
