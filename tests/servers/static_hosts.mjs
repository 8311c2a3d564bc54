// The free static hosts a teacher with no server publishes the site on,
// each serving a folder as the host serves the folder it was given:
// - cloudflare: Cloudflare's own `wrangler pages dev` (the npm package
//   pinned in package-lock.json, which runs Cloudflare's workerd), offline
//   and with no account, at the root of its address as a *.pages.dev
//   project is, reading the folder's _headers;
// - github: a server of the tests' own that behaves as GitHub Pages
//   documents it for a project site (https://USER.github.io/temarik/): no
//   custom headers, `Cache-Control: max-age=600` on every file, gzip made on
//   the fly and no brotli, `Access-Control-Allow-Origin: *`, a folder asked
//   for without its slash sent to it, NAME served for NAME.html, and, unless
//   the folder holds .nojekyll, no file whose name begins with _ or . (Jekyll
//   leaves them out).
// Both are reached over HTTPS with the tests' authority, as the hosts are:
// Cloudflare's through a front of the tests' own that passes each reply on
// as it came and logs it, as nginx and Apache log theirs (servers.mjs).
import { execFileSync, spawn } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { authority } from './trust.mjs';

export const STATIC_HOSTS = ['cloudflare', 'github'];
const ROOT = fileURLToPath(new URL('../../', import.meta.url));
const WRANGLER = path.join(ROOT, 'node_modules/.bin/wrangler');
// The bundled workerd knows no later date.
const COMPATIBILITY_DATE = '2026-05-01';
// A project site's address: the repository's name.
const GITHUB_PROJECT = '/temarik/';

// The types GitHub Pages sends (those of the mime-db list), for the kinds of
// file the site has.
const GITHUB_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'application/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webp': 'image/webp',
  '.txt': 'text/plain; charset=utf-8',
  '.gz': 'application/gzip',
};
const COMPRESSED_ON_THE_FLY = /^(text\/|application\/(javascript|json|manifest\+json|wasm)|image\/svg\+xml)/;

// What the zip's temarik/ carries for these hosts besides the site.
export const HOST_FILES = ['_headers', '.nojekyll'];

// Those files, made from `site` into `folder` by the packer itself.
export function onHost(site, folder) {
  execFileSync('/usr/bin/python3', [path.join(ROOT, 'packaging/web/pack_web.py'), 'hosts', site, '0', folder]);
}

// The site as a teacher publishes it on these hosts: as it is if it carries
// their files (the zip's temarik/), else a copy with them. → { dir, remove() }
export function hostFolder(site) {
  if (HOST_FILES.every((name) => fs.existsSync(path.join(site, name)))) return { dir: site, remove: () => {} };
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'temarik-published-'));
  fs.chmodSync(dir, 0o755);
  fs.cpSync(site, dir, { recursive: true });
  onHost(site, dir);
  return { dir, remove: () => fs.rmSync(dir, { recursive: true, force: true }) };
}

function log(file, request, status, bytes, encoding) {
  fs.appendFileSync(file, `${request.url}\t${status}\t${bytes}\t${encoding ?? '-'}\n`);
}

// Counts the body's bytes as they leave.
function counted(response, done) {
  let bytes = 0;
  const write = response.write.bind(response);
  const end = response.end.bind(response);
  response.write = (chunk, ...rest) => {
    if (chunk) bytes += Buffer.byteLength(chunk);
    return write(chunk, ...rest);
  };
  response.end = (chunk, ...rest) => {
    if (chunk && typeof chunk !== 'function') bytes += Buffer.byteLength(chunk);
    return end(chunk, ...rest);
  };
  response.once('finish', () => done(bytes));
}

function tlsOptions() {
  const certificate = authority();
  return { cert: fs.readFileSync(certificate.serverCertificate), key: fs.readFileSync(certificate.serverKey) };
}

function listen(server) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve(server.address().port));
  });
}

function close(server) {
  return new Promise((resolve) => {
    server.close(() => resolve());
    server.closeAllConnections();
  });
}

// GitHub Pages ---------------------------------------------------------

function githubHandler(folder, logFile) {
  return (request, response) => {
    counted(response, (bytes) => log(logFile, request, response.statusCode, bytes, response.getHeader('content-encoding')));
    const url = new URL(request.url, 'https://host');
    const send = (status, headers = {}, body) => {
      // Set one by one, so that the log can read them back.
      for (const [name, value] of Object.entries({ 'access-control-allow-origin': '*', ...headers }))
        response.setHeader(name, value);
      response.writeHead(status);
      response.end(request.method === 'HEAD' ? undefined : body);
    };
    const notFound = () => send(404, { 'content-type': 'text/html; charset=utf-8' }, '<!doctype html><title>404</title>');
    let relative;
    try {
      relative = decodeURIComponent(url.pathname);
    } catch {
      return notFound();
    }
    if (`${relative}/` === GITHUB_PROJECT) return send(301, { location: GITHUB_PROJECT });
    if (!relative.startsWith(GITHUB_PROJECT)) return notFound();
    relative = relative.slice(GITHUB_PROJECT.length);
    const parts = relative.split('/').filter(Boolean);
    const jekyll = !fs.existsSync(path.join(folder, '.nojekyll'));
    if (parts.some((p) => p === '..' || (jekyll && /^[_.]/.test(p)))) return notFound();
    let file = path.join(folder, ...parts);
    let stat = fs.statSync(file, { throwIfNoEntry: false });
    if (stat?.isDirectory()) {
      if (!url.pathname.endsWith('/')) return send(301, { location: `${url.pathname}/${url.search}` });
      file = path.join(file, 'index.html');
      stat = fs.statSync(file, { throwIfNoEntry: false });
    } else if (!stat && parts.length) {
      file += '.html';
      stat = fs.statSync(file, { throwIfNoEntry: false });
    }
    if (!stat?.isFile()) return notFound();
    const body = fs.readFileSync(file);
    const type = GITHUB_TYPES[path.extname(file)] ?? 'application/octet-stream';
    const compressible = COMPRESSED_ON_THE_FLY.test(type);
    const gzip = compressible && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '');
    const digest = crypto.createHash('sha1').update(body).digest('hex').slice(0, 16);
    const etag = gzip ? `W/"${digest}"` : `"${digest}"`;
    const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000);
    const headers = {
      'content-type': type,
      'cache-control': 'max-age=600',
      expires: new Date(Date.now() + 600_000).toUTCString(),
      'last-modified': modified.toUTCString(),
      etag,
      ...(compressible && { vary: 'Accept-Encoding' }),
    };
    const since = Date.parse(request.headers['if-modified-since'] ?? '');
    const match = request.headers['if-none-match'];
    const unchanged = match !== undefined
      ? match.split(/\s*,\s*/).some((tag) => tag.replace(/^W\//, '') === etag.replace(/^W\//, ''))
      : since >= modified.getTime();
    if (unchanged) return send(304, headers);
    if (!gzip) return send(200, { ...headers, 'content-length': body.length }, body);
    const zipped = zlib.gzipSync(body, { level: 6 });
    send(200, { ...headers, 'content-encoding': 'gzip', 'content-length': zipped.length }, zipped);
  };
}

async function startGithub(folder, dir) {
  const logFile = path.join(dir, 'access.log');
  const server = https.createServer(tlsOptions(), githubHandler(folder, logFile));
  const port = await listen(server);
  return { origin: `https://127.0.0.1:${port}`, path: GITHUB_PROJECT, log: logFile, stop: () => close(server) };
}

// Cloudflare Pages -----------------------------------------------------

function exited(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) resolve();
    else child.once('exit', () => resolve());
  });
}

function signal(child, name) {
  try {
    process.kill(-child.pid, name);
  } catch {
    // Already gone.
  }
}

const children = new Set();
process.on('exit', () => {
  for (const child of children) signal(child, 'SIGKILL');
});

async function freePort() {
  const server = http.createServer();
  const port = await listen(server);
  await close(server);
  return port;
}

async function startWrangler(folder, dir) {
  const [port, inspector] = [await freePort(), await freePort()];
  const output = [];
  // Its state, logs and settings in the test's folder, not the user's home;
  // it sends nothing anywhere.
  const env = {
    ...process.env,
    WRANGLER_SEND_METRICS: 'false',
    CI: 'true',
    HOME: dir,
    XDG_CONFIG_HOME: path.join(dir, 'config'),
    WRANGLER_LOG_PATH: path.join(dir, 'logs'),
  };
  const child = spawn(WRANGLER, ['pages', 'dev', folder, '--ip', '127.0.0.1', '--port', String(port),
    '--inspector-port', String(inspector), `--compatibility-date=${COMPATIBILITY_DATE}`,
    '--persist-to', path.join(dir, 'state'), '--log-level', 'warn'],
  { cwd: dir, env, stdio: ['ignore', 'pipe', 'pipe'], detached: true });
  children.add(child);
  child.once('exit', () => children.delete(child));
  child.stdout.on('data', (d) => output.push(d));
  child.stderr.on('data', (d) => output.push(d));
  const stop = async () => {
    signal(child, 'SIGTERM');
    await exited(child);
    signal(child, 'SIGKILL');
  };
  const deadline = Date.now() + 60_000;
  for (;;) {
    if (child.exitCode !== null || Date.now() > deadline) {
      await stop();
      throw new Error(`wrangler pages dev did not answer: ${Buffer.concat(output).toString().trim()}`);
    }
    try {
      const reply = await fetch(`http://127.0.0.1:${port}/?harness-probe`);
      await reply.arrayBuffer();
      if (reply.ok) break;
    } catch {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  return { port, stop };
}

// A reply of wrangler's own failing (seen once, to MiniBrowser's first
// request of a visit on a busy machine, and not since) is said with its
// body beside the test, which tells what failed.
function sayWhatFailed(request, reply) {
  const body = [];
  reply.on('data', (chunk) => body.push(chunk));
  reply.on('end', () => console.error(`wrangler answered ${reply.statusCode} to ${request.method} ${request.url} ` +
    `(${JSON.stringify(request.headers)}): ${Buffer.concat(body).toString().slice(0, 2000)}`));
}

// The front: each request passed to wrangler as it came, each reply passed
// back with its status, headers and body unchanged.
async function startCloudflare(folder, dir) {
  const wrangler = await startWrangler(folder, dir);
  const logFile = path.join(dir, 'access.log');
  const agent = new http.Agent({ keepAlive: true });
  const hopByHop = new Set(['connection', 'keep-alive', 'transfer-encoding']);
  const front = https.createServer(tlsOptions(), (request, response) => {
    counted(response, (bytes) => log(logFile, request, response.statusCode, bytes, response.getHeader('content-encoding')));
    const headers = { ...request.headers, host: `127.0.0.1:${wrangler.port}` };
    const upstream = http.request({ host: '127.0.0.1', port: wrangler.port, method: request.method,
      path: request.url, headers, agent }, (reply) => {
      for (let i = 0; i < reply.rawHeaders.length; i += 2) {
        const name = reply.rawHeaders[i];
        if (!hopByHop.has(name.toLowerCase())) response.appendHeader(name, reply.rawHeaders[i + 1]);
      }
      response.writeHead(reply.statusCode, reply.statusMessage);
      if (reply.statusCode >= 500) sayWhatFailed(request, reply);
      reply.pipe(response);
    });
    upstream.on('error', () => response.destroy());
    request.pipe(upstream);
  });
  const port = await listen(front);
  return {
    origin: `https://127.0.0.1:${port}`,
    path: '/',
    log: logFile,
    stop: async () => {
      await close(front);
      agent.destroy();
      await wrangler.stop();
    },
  };
}

// kind: 'cloudflare' or 'github'. → { url, origin, log (in servers.mjs's
// shape), stop(), cleanUp() (once stopped and the log read) }.
export async function startStaticHost(kind, folder) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `temarik-${kind}-`));
  try {
    const host = await (kind === 'cloudflare' ? startCloudflare : startGithub)(path.resolve(folder), dir);
    return {
      ...host,
      url: host.origin + host.path,
      cleanUp: () => fs.rmSync(dir, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 }),
    };
  } catch (error) {
    fs.rmSync(dir, { recursive: true, force: true });
    throw error;
  }
}
