// X screens of their own for WebKitGTK's windows. On a shared screen each
// new MiniBrowser takes the keyboard focus from the window already there,
// which that page sees as the learner leaving it. WebDriver goes on typing
// into the window all the same, and when the other window closes the focus
// comes back into the box as a fresh move into it, which blanks the box: the
// answer typed is lost. No learner's keys reach a window that is not in
// front, so each driven window, and the plain MiniBrowsers started beside
// one, get a screen to themselves, as a learner's browser has.
//
// With no window manager the X server gives the keyboard focus to the window
// under the pointer, which starts in the middle of the screen. A window that
// covers it gets the focus when it is mapped or resized, and on a busy
// machine the page may learn of it only after the test has begun typing:
// a focus that comes with no leaving before it, which the page takes for a
// fresh move into the box, and blanks it. The screen is made so large that
// its middle lies outside every window (the largest is 1280 wide and 1250
// high), so no driven window ever has the system's focus, whatever the load.
import { spawn } from 'node:child_process';

const SCREEN = '4096x3072x24';

// -noreset: a server that resets as its last client leaves drops a client
// connecting meanwhile (tests/e2e/screens_never_reset.sh).
export async function startPrivateScreen() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', SCREEN, '-nolisten', 'tcp', '-noreset'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  const ended = new Promise((resolve) => xvfb.once('exit', resolve));
  const number = await new Promise((resolve, reject) => {
    let written = '';
    xvfb.stdio[3].setEncoding('utf8');
    xvfb.stdio[3].on('data', (chunk) => {
      written += chunk;
      if (written.includes('\n')) resolve(written.trim());
    });
    ended.then((code) => reject(new Error(`Xvfb ended (${code}) before it named its display`)));
    xvfb.once('error', reject);
  });
  return {
    display: `:${number}`,
    async stop() {
      xvfb.kill();
      await ended;
    },
  };
}

// Every program the worker starts inside `use` opens on a screen of its own.
export async function withPrivateScreen(use) {
  const screen = await startPrivateScreen();
  const shared = process.env.DISPLAY;
  process.env.DISPLAY = screen.display;
  try {
    await use(screen);
  } finally {
    if (shared === undefined) delete process.env.DISPLAY;
    else process.env.DISPLAY = shared;
    await screen.stop();
  }
}
