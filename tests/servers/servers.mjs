// The web servers a school runs, as Debian installs them: nginx and Apache,
// each started by the test itself in the foreground, on a free loopback port,
// from a copy of Debian's own configuration in a folder of its own (only the
// paths and the address it listens on changed), serving a given folder under
// /temarik/ over HTTPS with the snippet a teacher is told to use, included
// from docs/server/ as it is written there (or as the teachers' zip carries
// it beside the site, TEMARIK_SERVER_SNIPPETS), or with what the package
// temarik-web installed in /etc. The certificate comes from a small
// authority made for the tests, which the browsers are told to trust
// (trust.mjs).
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import https from 'node:https';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { authority } from './trust.mjs';
import { STATIC_HOSTS, startStaticHost } from './static_hosts.mjs';

const SNIPPETS = process.env.TEMARIK_SERVER_SNIPPETS
  ? path.resolve(process.env.TEMARIK_SERVER_SNIPPETS)
  : fileURLToPath(new URL('../../docs/server/', import.meta.url));
// What the package temarik-web installs, for the admin to include.
const INSTALLED_NGINX_SNIPPET = '/etc/nginx/snippets/temarik-web.conf';
// Where the snippets expect the site; the harness puts the test's folder there.
const PLACEHOLDER = '/var/www/temarik';
const isRoot = process.getuid?.() === 0;
const running = new Map();

// Each server runs in a process group of its own, workers included: a
// test process that ends leaves none of them behind.
function signal(child, name) {
  try {
    process.kill(-child.pid, name);
  } catch {
    // Already gone.
  }
}

process.on('exit', () => {
  for (const [child, dir] of running) {
    signal(child, 'SIGKILL');
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

// The snippet as documented, with the test's folder in place of the
// school's. Without the brotli module the documentation says to drop one line.
export function snippet(kind, folder, { brotli = true } = {}) {
  let text = fs.readFileSync(path.join(SNIPPETS, `${kind}.conf`), 'utf8');
  if (!text.includes(PLACEHOLDER)) throw new Error(`${kind}.conf does not name ${PLACEHOLDER}`);
  text = text.replaceAll(PLACEHOLDER, folder.replace(/\/+$/, ''));
  if (!brotli) text = text.replace(/^\s*brotli_static on;\n/m, '');
  return text;
}

// The harness's own request, asked until the server answers; not one of the test's.
const PROBE = '?harness-probe';

// One line of the access log per reply, written by the server in the same
// shape: the path asked for, the status, the body's bytes and its encoding.
function readLog(file) {
  let text;
  try {
    text = fs.readFileSync(file, 'utf8');
  } catch {
    return [];
  }
  return text
    .split('\n')
    .filter(Boolean)
    .map((line) => line.split('\t'))
    .filter(([target]) => !target.endsWith(PROBE))
    .map(([target, status, bytes, encoding]) => {
      const entry = { path: target.split('?')[0], status: Number(status), bytes: Number(bytes) || 0 };
      if (encoding && encoding !== '-') entry.encoding = encoding;
      return entry;
    });
}

function nginxConfig(dir, { port, folder, certificate, brotli = true, installed = false }) {
  const debian = fs.readFileSync('/etc/nginx/nginx.conf', 'utf8');
  fs.copyFileSync('/etc/nginx/mime.types', path.join(dir, 'mime.types'));
  fs.mkdirSync(path.join(dir, 'modules-enabled'));
  for (const module of fs.readdirSync('/etc/nginx/modules-enabled')) {
    if (!brotli && module.includes('brotli')) continue;
    fs.copyFileSync(path.join('/etc/nginx/modules-enabled', module), path.join(dir, 'modules-enabled', module));
  }
  // The package's snippet is included where it lies, as an admin includes it.
  const include = installed ? INSTALLED_NGINX_SNIPPET : `${dir}/temarik.conf`;
  if (!installed) fs.writeFileSync(include, snippet('nginx', folder, { brotli }));
  fs.mkdirSync(path.join(dir, 'empty'));
  const server = `
	log_format temarik '$request_uri\\t$status\\t$body_bytes_sent\\t$sent_http_content_encoding';
	client_body_temp_path ${dir}/body;
	proxy_temp_path ${dir}/proxy;
	fastcgi_temp_path ${dir}/fastcgi;
	uwsgi_temp_path ${dir}/uwsgi;
	scgi_temp_path ${dir}/scgi;
	server {
		listen 127.0.0.1:${port} ssl;
		server_name 127.0.0.1;
		ssl_certificate ${certificate.serverCertificate};
		ssl_certificate_key ${certificate.serverKey};
		access_log ${dir}/access.log temarik;
		root ${dir}/empty;
		include ${include};
	}
`;
  const changed = debian
    .replace(/^user .*;$/m, isRoot ? 'user root;' : '')
    .replace(/^pid .*;$/m, `pid ${dir}/nginx.pid;`)
    .replace(/^error_log .*;$/m, `error_log ${dir}/error.log;`)
    .replace(/\/etc\/nginx\//g, `${dir}/`)
    .replace(/^(\s*)access_log .*;$/m, `$1access_log off;`)
    .replace(/^\s*include \S*sites-enabled\/\*;$/m, server)
    .replace(/^\s*include \S*conf\.d\/\*\.conf;$/m, '');
  fs.writeFileSync(path.join(dir, 'nginx.conf'), changed);
  return {
    command: 'nginx',
    args: ['-e', `${dir}/error.log`, '-c', `${dir}/nginx.conf`, '-g', 'daemon off;'],
    env: process.env,
    log: path.join(dir, 'access.log'),
    errors: path.join(dir, 'error.log'),
  };
}

// Apache as root hands its requests to www-data, which may not read a
// folder of the test's. Run in a user namespace as www-data mapped to the
// real user, it never switches and reads what the test can.
function asUnprivileged(command, args) {
  if (!isRoot) return { command, args };
  return { command: 'unshare', args: ['--user', '--map-user=33', '--map-group=33', command, ...args] };
}

const HTTPS_MODULES = ['ssl.load', 'ssl.conf', 'socache_shmcb.load'];
// The two the snippet needs beside Debian's defaults, which a teacher turns
// on by hand; the package turns them on itself.
const SNIPPET_MODULES = ['rewrite.load', 'headers.load'];

function apacheConfig(dir, { port, folder, certificate, installed = false }) {
  const conf = path.join(dir, 'apache2');
  fs.cpSync('/etc/apache2', conf, { recursive: true, verbatimSymlinks: true });
  for (const module of [...HTTPS_MODULES, ...(installed ? [] : SNIPPET_MODULES)]) {
    const link = path.join(conf, 'mods-enabled', module);
    if (!fs.existsSync(link)) fs.symlinkSync(`../mods-available/${module}`, link);
  }
  fs.writeFileSync(path.join(conf, 'ports.conf'), `Listen 127.0.0.1:${port}\n`);
  for (const site of fs.readdirSync(path.join(conf, 'sites-enabled')))
    fs.rmSync(path.join(conf, 'sites-enabled', site));
  // The package's configuration is already on, for every site, in the copy
  // of conf-enabled.
  if (!installed) fs.writeFileSync(path.join(dir, 'temarik.conf'), snippet('apache', folder));
  fs.writeFileSync(
    path.join(conf, 'sites-enabled', 'temarik.conf'),
    `ServerName 127.0.0.1
LogFormat "%U%q\\t%>s\\t%B\\t%{Content-Encoding}o" temarik
<VirtualHost 127.0.0.1:${port}>
	ServerName 127.0.0.1
	DocumentRoot ${dir}/empty
	SSLEngine on
	SSLCertificateFile ${certificate.serverCertificate}
	SSLCertificateKeyFile ${certificate.serverKey}
	ErrorLog ${dir}/log/error.log
	CustomLog ${dir}/access.log temarik
${installed ? '' : `	Include ${dir}/temarik.conf\n`}</VirtualHost>
`,
  );
  for (const sub of ['empty', 'run', 'lock', 'log']) fs.mkdirSync(path.join(dir, sub));
  const user = isRoot ? 'www-data' : os.userInfo().username;
  const group = isRoot ? 'www-data' : execFileSync('id', ['-gn']).toString().trim();
  const { command, args } = asUnprivileged('/usr/sbin/apache2', [
    '-d', conf, '-f', `${conf}/apache2.conf`, '-DFOREGROUND',
  ]);
  return {
    command,
    args,
    env: {
      ...process.env,
      APACHE_CONFDIR: conf,
      APACHE_RUN_USER: user,
      APACHE_RUN_GROUP: group,
      APACHE_PID_FILE: `${dir}/run/apache2.pid`,
      APACHE_RUN_DIR: `${dir}/run`,
      APACHE_LOCK_DIR: `${dir}/lock`,
      APACHE_LOG_DIR: `${dir}/log`,
      LANG: 'C',
    },
    log: path.join(dir, 'access.log'),
    errors: path.join(dir, 'log', 'error.log'),
  };
}

function get(url, ca) {
  return new Promise((resolve, reject) => {
    const request = https.get(url, { ca, agent: false }, (response) => {
      response.resume();
      response.on('end', () => resolve(response.statusCode));
    });
    request.on('error', reject);
    request.setTimeout(2000, () => request.destroy(new Error('no answer')));
  });
}

function exited(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) resolve();
    else child.once('exit', () => resolve());
  });
}

// Starts the server and waits until it answers for the folder's page.
async function launch(kind, folder, options) {
  const certificate = authority();
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `temarik-${kind}-`));
  const port = await freePort();
  const setup = kind === 'nginx' ? nginxConfig : apacheConfig;
  const run = setup(dir, { port, folder: path.resolve(folder), certificate, ...options });
  const output = [];
  const child = spawn(run.command, run.args, { env: run.env, stdio: ['ignore', 'pipe', 'pipe'], detached: true });
  child.stdout.on('data', (d) => output.push(d));
  child.stderr.on('data', (d) => output.push(d));
  running.set(child, dir);
  child.once('exit', () => running.delete(child));
  const origin = `https://127.0.0.1:${port}`;
  const url = `${origin}/temarik/`;
  const ca = fs.readFileSync(certificate.certificate);
  const deadline = Date.now() + 15_000;
  for (;;) {
    if (child.exitCode !== null || child.signalCode !== null || Date.now() > deadline) {
      signal(child, 'SIGKILL');
      const errors = fs.existsSync(run.errors) ? fs.readFileSync(run.errors, 'utf8') : '';
      fs.rmSync(dir, { recursive: true, force: true });
      const why = `${Buffer.concat(output).toString()}${errors}`.trim();
      return { failed: why || `${kind} did not answer` };
    }
    try {
      if ((await get(url + PROBE, ca)) === 200) break;
    } catch {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
  return withLog({ url, origin }, run.log, async () => {
    signal(child, 'SIGTERM');
    await exited(child);
    signal(child, 'SIGKILL');
  }, () => fs.rmSync(dir, { recursive: true, force: true }));
}

// The server's replies read from its access log, also once it is stopped.
function withLog(server, log, end, cleanUp = () => {}) {
  let kept = null;
  const requests = () => kept ?? readLog(log);
  return {
    ...server,
    requests,
    // The server writes a reply's line once it has sent it: the client may
    // have the reply a moment before. These are the requests once the log
    // has not grown for a third of a second.
    settled: async () => {
      let seen = requests().length;
      for (let quiet = 0; quiet < 300; quiet += 50) {
        await new Promise((resolve) => setTimeout(resolve, 50));
        if (requests().length !== seen) [seen, quiet] = [requests().length, -50];
      }
      return requests();
    },
    stop: async () => {
      if (kept) return;
      await end();
      kept = readLog(log);
      cleanUp();
    },
  };
}

// kind: 'nginx' or 'apache'; folder: the site, served at url
// (https://127.0.0.1:PORT/temarik/). requests() reads the server's access
// log: one { path, status, bytes (of the body), encoding? } per reply, in
// order; settled() gives the same once the last replies are written there.
// stop() ends the server (requests() still answers). options.brotli = false runs nginx without its brotli module and
// the snippet's brotli line, as a school without the module has it.
// options.installed = true serves what the package temarik-web installed
// (folder is then its site): nginx includes its snippet, Apache has its
// configuration and modules as the package switched them on.
//
// kind may also be one of the free static hosts (static_hosts.mjs),
// 'cloudflare' or 'github', serving the folder as the host does, at the
// root of its address (Cloudflare Pages) or under /temarik/ (a GitHub
// Pages project site); options do not apply to them.
export async function startServer(kind, folder, options = {}) {
  if (STATIC_HOSTS.includes(kind)) {
    const host = await startStaticHost(kind, folder);
    return withLog({ url: host.url, origin: host.origin }, host.log, host.stop, host.cleanUp);
  }
  if (kind !== 'nginx' && kind !== 'apache') throw new Error(`no such server: ${kind}`);
  // A port taken between choosing and binding it is chosen again.
  let last;
  for (let attempt = 0; attempt < 3; ++attempt) {
    const started = await launch(kind, folder, options);
    if (!started.failed) return started;
    last = started.failed;
    if (!/in use/i.test(last)) break;
  }
  throw new Error(`${kind} did not start: ${last}`);
}
