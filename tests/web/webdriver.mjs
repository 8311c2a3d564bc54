// WebKitGTK, the engine of every iPad browser, driven through Debian's
// WebKitWebDriver: classic W3C WebDriver, plain HTTP with Node's fetch.
// Playwright cannot drive this engine (it needs a WebKit build of its own).
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { startPrivateScreen } from './private_screen.mjs';

const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// The WebDriver code points of the keys the tests press.
const KEYS = {
  Enter: '\uE007',
  NumpadEnter: '\uE007',
  Tab: '\uE004',
  Shift: '\uE008',
  Control: '\uE009',
  Backspace: '\uE003',
  Delete: '\uE017',
  Escape: '\uE00C',
  ArrowLeft: '\uE012',
  ArrowRight: '\uE014',
  Space: ' ',
};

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

// The processes under `root`, `root` first, each with its state, age in
// seconds, the kernel function it sleeps in and its command line.
function processTree(root) {
  const table = execFileSync('ps', ['-eo', 'pid=,ppid=,stat=,etimes=,wchan:32=,args='], { encoding: 'utf8' })
    .split('\n')
    .filter(Boolean)
    .map((line) => {
      const [pid, ppid] = line.trim().split(/\s+/);
      return { pid: Number(pid), ppid: Number(ppid), line: line.trim() };
    });
  const tree = table.filter((p) => p.pid === root);
  for (let i = 0; i < tree.length; ++i) tree.push(...table.filter((p) => p.ppid === tree[i].pid));
  return tree;
}

// What a tree of processes shows: the processes, their TCP sockets, and
// where each thread of a browser among them waits.
function accountOf(root) {
  const tree = processTree(root);
  const owners = tree.map((p) => `pid=${p.pid},`);
  const sockets = execFileSync('ss', ['-tanp'], { encoding: 'utf8' })
    .split('\n')
    .filter((line) => owners.some((owner) => line.includes(owner)))
    .map((line) => line.replace(/\s+/g, ' '));
  const browsers = tree.filter((p) => p.line.includes('MiniBrowser')).map((p) => stackOf(p.pid));
  return [...tree.map((p) => p.line.slice(0, 200)), ...sockets, ...browsers];
}

// Where each thread of a process is, as gdb sees it, when gdb is there.
function stackOf(pid) {
  try {
    return execFileSync('gdb', ['-p', String(pid), '-batch', '-nx', '-ex', 'thread apply all bt 25'], {
      encoding: 'utf8',
      timeout: 10_000,
      stdio: ['ignore', 'pipe', 'ignore'],
    })
      .split('\n')
      .filter((line) => /^(#|Thread)/.test(line))
      .join('\n');
  } catch (error) {
    return `no stack of ${pid}: ${error.message.split('\n')[0]}`;
  }
}

// One WebKitWebDriver for a worker; each test opens a session of its own, a
// fresh MiniBrowser. What the driver and its browsers write goes to a log,
// whose end a session that does not start is told with.
export async function startWebDriver(env = process.env) {
  const port = await freePort();
  const log = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'temarik-webdriver-')), 'log');
  const output = fs.openSync(log, 'a');
  const child = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: ['ignore', output, output] });
  fs.closeSync(output);
  let ended = null;
  child.once('exit', (code, signal) => {
    ended = `WebKitWebDriver ended (${signal ?? code})`;
  });
  const url = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 100; ++i) {
    try {
      if ((await fetch(`${url}/status`)).ok) break;
    } catch {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  return {
    url,
    // The driver's state, the processes it started with where each waits,
    // and the last lines it and its browsers wrote.
    said: () => {
      const lines = fs.readFileSync(log, 'utf8').trimEnd().split('\n').slice(-40);
      return [ended ?? 'WebKitWebDriver still running', ...accountOf(child.pid), ...lines].join('\n');
    },
    // The driver and every browser it started: a browser stuck at its
    // start is not left behind.
    stop: () => {
      for (const { pid } of processTree(child.pid).reverse()) {
        try {
          process.kill(pid, 'SIGKILL');
        } catch {}
      }
      fs.rmSync(path.dirname(log), { recursive: true, force: true });
    },
  };
}

// WebKitGTK for a worker: WebKitWebDriver on an X screen of its own (see
// private_screen.mjs), which the programs the worker starts meanwhile open
// on too. `renew` starts both anew, as a person closes a browser that did
// not open and starts it again.
export async function startWebKitHost() {
  const shared = process.env.DISPLAY;
  const host = {};
  const start = async () => {
    host.screen = await startPrivateScreen();
    process.env.DISPLAY = host.screen.display;
    host.driver = await startWebDriver({ ...process.env });
    host.url = host.driver.url;
  };
  host.said = () => host.driver.said();
  host.stop = async () => {
    host.driver.stop();
    await host.screen.stop();
    if (shared === undefined) delete process.env.DISPLAY;
    else process.env.DISPLAY = shared;
  };
  host.renew = async () => {
    await host.stop();
    await start();
  };
  await start();
  return host;
}

async function call(base, method, path, body, signal) {
  const response = await fetch(`${base}${path}`, {
    method,
    headers: { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal,
  });
  const reply = await response.json();
  if (!response.ok) {
    const { error, message } = reply.value ?? {};
    throw new Error(`WebDriver ${method} ${path}: ${error}: ${message}`);
  }
  return reply.value;
}

// The key sequence of one press such as "Shift+Tab" or "Control+a".
function keyActions(combination, { down = true, up = true } = {}) {
  const parts = combination.length > 1 ? combination.split('+') : [combination];
  const codes = parts.map((k) => KEYS[k] ?? k);
  const actions = [];
  if (down) for (const c of codes) actions.push({ type: 'keyDown', value: c });
  if (up) for (const c of [...codes].reverse()) actions.push({ type: 'keyUp', value: c });
  return actions;
}

// A new MiniBrowser and its session. It starts in a second or two, and in
// ten on a busy machine. Now and then, on a busy machine, the browser never
// comes: it sat at its start with no window, or could not reach its X
// screen and ended, and WebKitWebDriver waits for it for good. A host that
// can be renewed (startWebKitHost) is then started anew once, and the test
// given the time that took; the run's log says so, with what the driver and
// the browser showed. Otherwise that is told as the failure.
const SESSION_START = 25_000;

async function newSession(server) {
  const capabilities = { alwaysMatch: { 'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] } } };
  return call(server.url, 'POST', '/session', { capabilities }, AbortSignal.timeout(SESSION_START)).catch((error) => {
    throw new Error(`no WebKitGTK session: ${error.cause?.message ?? error.message}\n${server.said?.() ?? ''}`);
  });
}

export async function openSession(server, { width, height }, testInfo) {
  let session;
  try {
    session = await newSession(server);
  } catch (error) {
    if (!server.renew) throw error;
    console.log(`webkitgtk: the browser did not start; WebKitGTK started again. ${error.message}`);
    testInfo?.setTimeout(testInfo.timeout + SESSION_START + 10_000);
    await server.renew();
    session = await newSession(server);
  }
  const base = `${server.url}/session/${session.sessionId}`;
  const send = (method, path, body) => call(base, method, path, body);
  const keys = (actions) =>
    send('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  // An element reference, whatever key this driver files it under.
  const element = async (id) =>
    Object.values(await send('POST', '/element', { using: 'css selector', value: `#${id}` }))[0];

  // The page's size once it is the one asked for, or has read the same
  // three times in a row.
  const settledSize = async (w, h) => {
    let size = [];
    for (let same = 0, tries = 0; same < 3 && tries < 50; ++tries) {
      const now = await driver.evaluate(() => [innerWidth, innerHeight]);
      if (Math.abs(now[0] - w) + Math.abs(now[1] - h) <= 2) return now;
      same = String(now) === String(size) ? same + 1 : 1;
      size = now;
      if (same < 3) await new Promise((resolve) => setTimeout(resolve, 100));
    }
    return size;
  };
  const driver = {
    engine: 'webkitgtk',
    // Every file the page asked for, from its resource timing list: this
    // driver has no request events. Under automation MiniBrowser keeps the
    // console to itself (see consoleAtLoad for that).
    async troubles() {
      const asked = await driver.evaluate(() =>
        performance.getEntriesByType('resource').map((e) => e.name));
      return asked.map((url) => ({ request: url }));
    },
    async goto(url) {
      await send('POST', '/url', { url });
    },
    async evaluate(fn, arg) {
      return send('POST', '/execute/sync', {
        script: `return (${fn})(arguments[0]);`,
        args: [arg ?? null],
      });
    },
    // A script of the test's own, run as the driver runs its scripts: past
    // the page's policy, which allows no eval.
    async runScript(source) {
      await send('POST', '/execute/sync', { script: `${source};\nreturn null;`, args: [] });
    },
    async press(combination) {
      await keys(keyActions(combination));
    },
    async down(key) {
      await keys(keyActions(key, { up: false }));
    },
    async up(key) {
      await keys(keyActions(key, { down: false }));
    },
    async insertText(text) {
      await driver.type(text);
    },
    async type(text) {
      if (!text) return;
      await keys([...text].flatMap((c) => keyActions(c)));
    },
    async click(id) {
      await send('POST', `/element/${await element(id)}/click`, {});
    },
    async clickAt(x, y) {
      await send('POST', '/actions', {
        actions: [
          {
            type: 'pointer',
            id: 'mouse',
            parameters: { pointerType: 'mouse' },
            actions: [
              { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
              { type: 'pointerDown', button: 0 },
              { type: 'pointerUp', button: 0 },
            ],
          },
        ],
      });
    },
    async pressAt(x, y, { pointer = 'mouse', times = 1 } = {}) {
      const press = [{ type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }];
      const presses = Array.from({ length: times }, (_, i) =>
        i ? [{ type: 'pause', duration: 60 }, ...press] : press);
      await send('POST', '/actions', {
        actions: [
          {
            type: 'pointer',
            id: pointer,
            parameters: { pointerType: pointer },
            actions: [
              { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
              ...presses.flat(),
            ],
          },
        ],
      });
    },
    async setViewport(size) {
      await driver.resizeTo(size);
    },
    // What the page shows, as PNG bytes: WebKitGTK cannot print, so what
    // it draws is read from here.
    async screenshot() {
      return Buffer.from(await send('GET', '/screenshot'), 'base64');
    },
    async resizeTo({ width: w, height: h }) {
      // The window is the viewport plus MiniBrowser's own toolbar: grow it
      // by what the toolbar takes, found by measuring once. The page learns
      // of a new window size a moment after the window has it, and on a
      // busy machine a read straight after gave the old size: the page's
      // size is read once it has held still. (The window never gets
      // narrower than its toolbar; it is then left as narrow as it goes.)
      await send('POST', '/window/rect', { width: w, height: h });
      const inner = await settledSize(w, h);
      await send('POST', '/window/rect', { width: 2 * w - inner[0], height: 2 * h - inner[1] });
      await settledSize(w, h);
    },
    async close() {
      await send('DELETE', '');
    },
  };
  await driver.resizeTo({ width, height });
  return driver;
}

// What the page writes to the console as it loads in a MiniBrowser of its
// own, not under automation, where it may print it. WebKit warns of an
// unused preload a few seconds after the load: the lines are taken six
// seconds on, once none has come for a second. (They come on its standard
// error, whatever the option's name says.)
export async function consoleAtLoad(url) {
  const browser = spawn(MINIBROWSER, ['--enable-write-console-messages-to-stdout=true', url], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  let changed = Date.now();
  for (const stream of [browser.stdout, browser.stderr]) {
    stream.setEncoding('utf8');
    stream.on('data', (chunk) => {
      output += chunk;
      changed = Date.now();
    });
  }
  const started = Date.now();
  const waiting = () => Date.now() - changed < 1000 || Date.now() - started < 6000;
  while (waiting() && Date.now() - started < 20000) {
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  browser.kill();
  return output.split('\n').filter((l) => l.includes('CONSOLE'));
}
