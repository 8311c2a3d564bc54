// Keeps one build of the site in a cache of its own, so that after one
// visit the page opens and plays with the network off.
//
// A teacher updates the site by copying a new build over the old one, file
// by file. A browser may come by at any moment of that copy, so a build is
// kept only when every file it needs is there and is this build's own: each
// body is checked against the digest the build gave it. Otherwise the
// install fails, the build already kept goes on serving the page, and the
// browser tries again on a later visit, when the copy has ended.
const CACHE = 'temarik-@BUILD@';
// Each file of the build; './' is the page.
const FILES = @FILES@;
// The start of the SHA-256 of each body: a file named after its content
// carries it in its name (drill.<12 hex digits>.js), the others have it here.
const DIGESTS = @DIGESTS@;
// What the page needs to play. The icon is kept once the page names it.
const CORE = @CORE@;

const scope = new URL('./', self.location).href;

// The other addresses of the pages: the folder's page is also index.html,
// and Cloudflare Pages answers print.html at print (sending print.html
// there).
const ALSO = new Map([['index.html', './'], ['print', 'print.html']]);

// The name a request has in the table: a path inside the site ('./' for the
// page, under any of its addresses), or null.
function nameOf(url) {
  const { href } = new URL(url);
  const path = href.split(/[?#]/)[0];
  if (!path.startsWith(scope)) return null;
  const name = path.slice(scope.length) || './';
  if (ALSO.has(name)) return ALSO.get(name);
  return name === './' || FILES.includes(name) ? name : null;
}

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

async function isThisBuilds(name, response) {
  if (!response.ok) return false;
  const body = await response.clone().arrayBuffer();
  const expected = DIGESTS[name] ?? name.match(/\.([0-9a-f]{12})\.[a-z0-9]+$/)[1];
  return hex(await crypto.subtle.digest('SHA-256', body)).startsWith(expected);
}

// A file of this build, checked. One named after its content is taken from
// the browser's cache when it is there (the page has just loaded it); the
// pages and the manifest are asked of the server, which answers with no body
// when they have not changed. A cached copy that does not match is asked
// for again, past the cache.
async function fetchChecked(name) {
  const contentNamed = !['./', 'manifest.webmanifest', 'print.html'].includes(name);
  for (const mode of contentNamed ? ['force-cache', 'reload'] : ['no-cache']) {
    const response = await fetch(new Request(name, { cache: mode }));
    if (await isThisBuilds(name, response)) return response;
  }
  throw new Error(`${name} is missing or not of this build`);
}

// A reply that came through a redirect (print.html on Cloudflare Pages) is
// kept as a plain one: a browser takes no redirected reply from a service
// worker for a page it opens.
function asKept(response) {
  if (!response.redirected) return response;
  const { status, statusText, headers } = response;
  return new Response(response.body, { status, statusText, headers });
}

async function keep(names) {
  const responses = await Promise.all(names.map(fetchChecked));
  const cache = await caches.open(CACHE);
  await Promise.all(names.map((name, i) => cache.put(name, asKept(responses[i]))));
}

self.addEventListener('install', (event) => {
  event.waitUntil(keep(CORE).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names
        .filter((name) => name.startsWith('temarik-') && name !== CACHE)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

// The page names the files it loaded and its icon; those not kept yet are.
self.addEventListener('message', (event) => {
  const wanted = Array.isArray(event.data?.keep) ? event.data.keep : [];
  const names = [...new Set(wanted.map(nameOf).filter((name) => name && name !== './'))];
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => Promise.all(names.map(async (name) => ((await cache.match(name)) ? null : name))))
      .then((missing) => keep(missing.filter(Boolean)))
      .catch(() => {}),
  );
});

async function answer(request) {
  const cache = await caches.open(CACHE);
  const name = nameOf(request.url);
  const cached = await cache.match(name ?? request, { ignoreSearch: true });
  return cached ?? fetch(request);
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(answer(event.request));
});
