// A certificate authority of the tests' own, its one server certificate
// (127.0.0.1), and the NSS database that trusts it, as a school's own
// authority would be installed on its pupils' devices. Made once in a shared
// folder (TEMARIK_SERVERS_AUTHORITY, else build-web/servers/authority) and
// reused: every server and every browser of a run agree on it. Chromium
// reads the database from $HOME/.pki/nssdb, Firefox from its profile.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = fileURLToPath(new URL('../../', import.meta.url));
const NAME = 'Temarik test authority';
const READY = 'ready-1';

function openssl(dir, ...args) {
  execFileSync('openssl', args, { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
}

function make(dir) {
  const ec = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes'];
  openssl(dir, 'req', '-x509', ...ec, '-keyout', 'ca.key', '-out', 'ca.pem', '-days', '3650',
    '-subj', `/CN=${NAME}`,
    '-addext', 'basicConstraints=critical,CA:TRUE',
    '-addext', 'keyUsage=critical,keyCertSign,cRLSign');
  openssl(dir, 'req', ...ec, '-keyout', 'server.key', '-out', 'server.csr', '-subj', '/CN=127.0.0.1');
  fs.writeFileSync(path.join(dir, 'server.ext'), [
    'subjectAltName=IP:127.0.0.1',
    'basicConstraints=critical,CA:FALSE',
    'keyUsage=critical,digitalSignature',
    'extendedKeyUsage=serverAuth',
    '',
  ].join('\n'));
  openssl(dir, 'x509', '-req', '-in', 'server.csr', '-CA', 'ca.pem', '-CAkey', 'ca.key',
    '-set_serial', String(Date.now()), '-days', '3650', '-extfile', 'server.ext', '-out', 'server.pem');
  const nssdb = path.join(dir, 'home', '.pki', 'nssdb');
  fs.mkdirSync(nssdb, { recursive: true });
  execFileSync('certutil', ['-N', '-d', `sql:${nssdb}`, '--empty-password']);
  execFileSync('certutil', ['-A', '-d', `sql:${nssdb}`, '-n', NAME, '-t', 'C,,', '-i', path.join(dir, 'ca.pem')]);
  fs.writeFileSync(path.join(dir, READY), '');
}

function paths(dir) {
  return {
    dir,
    certificate: path.join(dir, 'ca.pem'),
    serverCertificate: path.join(dir, 'server.pem'),
    serverKey: path.join(dir, 'server.key'),
    // A home whose NSS database trusts the authority (Chromium's).
    home: path.join(dir, 'home'),
    nssdb: path.join(dir, 'home', '.pki', 'nssdb'),
  };
}

// Made in a folder beside the final one and renamed into place, so that two
// processes making it at once both end up with the same one.
export function authority() {
  const dir = path.resolve(process.env.TEMARIK_SERVERS_AUTHORITY ?? path.join(ROOT, 'build-web/servers/authority'));
  if (!fs.existsSync(path.join(dir, READY))) {
    fs.mkdirSync(path.dirname(dir), { recursive: true });
    const fresh = fs.mkdtempSync(`${dir}.new-`);
    make(fresh);
    fs.chmodSync(fresh, 0o755);
    // One left by an older harness is replaced.
    if (fs.existsSync(dir) && !fs.existsSync(path.join(dir, READY))) fs.rmSync(dir, { recursive: true });
    try {
      fs.renameSync(fresh, dir);
    } catch {
      fs.rmSync(fresh, { recursive: true, force: true });
    }
    if (!fs.existsSync(path.join(dir, READY))) throw new Error(`no test authority in ${dir}`);
  }
  return paths(dir);
}

// A Firefox profile of its own that trusts the authority: a copy of the
// database in a fresh folder (Firefox writes to its profile).
export function firefoxProfile() {
  const { nssdb } = authority();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'temarik-firefox-'));
  for (const file of ['cert9.db', 'key4.db', 'pkcs11.txt'])
    fs.copyFileSync(path.join(nssdb, file), path.join(profile, file));
  return profile;
}

// The machine's bundle of authorities with the tests' own added, for an
// engine that reads only that bundle (WebKitGTK through GnuTLS).
export function systemBundleWithAuthority() {
  const { dir, certificate } = authority();
  const bundle = path.join(dir, 'ca-certificates.crt');
  if (!fs.existsSync(bundle)) {
    const system = fs.readFileSync('/etc/ssl/certs/ca-certificates.crt');
    const fresh = `${bundle}.${process.pid}`;
    fs.writeFileSync(fresh, Buffer.concat([system, Buffer.from('\n'), fs.readFileSync(certificate)]));
    fs.renameSync(fresh, bundle);
  }
  return bundle;
}
