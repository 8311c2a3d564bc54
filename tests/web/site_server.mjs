// The site served by a server of the test's own, which counts what each
// path was asked for and can be switched off: the network as the page
// sees it, the same for every engine. It reads the folder afresh for each
// request, so a test may change the files on disk while it serves them, as
// a teacher copying a new build over the old one does.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webp': 'image/webp',
  '.txt': 'text/plain; charset=utf-8',
};

// A name that carries its content's hash never changes meaning.
const CONTENT_NAMED = /\.[0-9a-f]{12}\.[a-z0-9]+$/;

// With `caching`, it sends what the site asks a host to send: a lifetime of
// a year, immutable, for names that carry their content's hash, a
// revalidation every time for the others, and ETag and Last-Modified from
// the file's time and size, as nginx and Apache make them, with a bodiless
// 304 when they match. Without, it sends neither.
export async function serveSite(site = process.env.TEMARIK_SITE ?? 'build-web/site', { caching = false } = {}) {
  const asked = new Map();
  const log = [];
  const server = createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://site/').pathname);
    asked.set(name, (asked.get(name) ?? 0) + 1);
    const file = name.endsWith('/') ? `${name}index.html` : name;
    const found = await findFile(site, file);
    log.push({ path: name, status: found ? 200 : 404 });
    if (!found) {
      response.writeHead(404);
      response.end();
      return;
    }
    const headers = caching ? cachingHeaders(file, found.info) : {};
    if (caching && request.headers['if-none-match'] === headers.etag) {
      log.at(-1).status = 304;
      response.writeHead(304, headers);
      response.end();
      return;
    }
    response.writeHead(200, { ...headers, 'content-type': TYPES[path.extname(file)] ?? 'application/octet-stream' });
    response.end(found.body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    asked: (name) => asked.get(name) ?? 0,
    // Each request answered, in order: its path and status.
    requests: () => [...log],
    // Off: new connections are refused and open ones are cut.
    stop: () =>
      new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections();
      }),
  };
}

async function findFile(site, file) {
  const full = path.join(site, path.normalize(file));
  try {
    const [body, info] = await Promise.all([readFile(full), stat(full)]);
    return { body, info };
  } catch {
    return null;
  }
}

function cachingHeaders(file, info) {
  return {
    'cache-control': CONTENT_NAMED.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
    etag: `"${Math.floor(info.mtimeMs).toString(16)}-${info.size.toString(16)}"`,
    'last-modified': info.mtime.toUTCString(),
  };
}
