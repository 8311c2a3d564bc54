// The site served by a server of the test's own, which counts what each
// path was asked for and can be switched off: the network as the page
// sees it, the same for every engine.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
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
  '.gif': 'image/gif',
  '.txt': 'text/plain; charset=utf-8',
};

export async function serveSite(site = process.env.TEMARIK_SITE ?? 'build-web/site') {
  const asked = new Map();
  const server = createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://site/').pathname);
    asked.set(name, (asked.get(name) ?? 0) + 1);
    try {
      const file = name.endsWith('/') ? `${name}index.html` : name;
      const body = await readFile(path.join(site, path.normalize(file)));
      response.writeHead(200, { 'content-type': TYPES[path.extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    asked: (name) => asked.get(name) ?? 0,
    // Off: new connections are refused and open ones are cut.
    stop: () =>
      new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections();
      }),
  };
}
