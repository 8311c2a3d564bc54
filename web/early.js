// The page's first script, put inside the page when the site is built, so
// that it runs as soon as the drill is on the screen, long before the
// drill's module and rules have arrived on a slow network:
// - the rules' WebAssembly is asked for at once, beside the module;
// - a press on a button is kept, for the module to act on once the rules
//   are ready: 出題 works from the moment it is painted;
// - 出題 takes the keyboard as it is first painted, unless the page is
//   inside another page's frame, whose own fields the learner may be typing
//   into;
// - a page whose module or rules never came (a site caught halfway
//   through being copied over) tries again by itself, a little later each
//   time, until they do, and says so meanwhile;
// - a page opened from disk whose module or rules the browser refuses
//   (Chromium loads neither from a file) can never get them: it says in
//   words which file opens from disk instead, and 出題 is greyed out, so
//   that no page looks whole and does nothing; so does a page in a
//   sandboxed frame whose server keeps its modules from other origins.
(() => {
  // The plain ○/× (hints=0 on the drill's own problems) never shows help:
  // its drill keeps the whole screen, as it always had, where every other
  // page keeps room for the help from its first paint, so that the drill
  // never moves under a finger. This and `form` below are the only
  // readings of the address outside the rules (drill_address.h), which are
  // not there yet at first paint; the page's layout and result tests hold
  // them to what the rules read.
  const address = new URLSearchParams(location.search);
  if (address.get('hints') === '0' && !address.has('sheet')) document.documentElement.classList.add('plain');
  // The drill's module, and the same with the teacher's form for an address
  // that names one: a first visit does not carry the form's code. (The page
  // in one file carries only the one with forms, as `drill`.)
  const modules = { drill: 'temarik.wasm', forms: 'temarik-forms.wasm' };
  const wasm = (address.has('form') && modules.forms) || modules.drill;
  const presses = [];
  const keep = (event) => {
    const button = event.target.closest?.('button');
    if (button) presses.push(button);
  };
  addEventListener('click', keep, true);

  // How many times this tab has tried again; a frame without storage of
  // its own (a sandbox) starts from none each time.
  const tries = (count) => {
    try {
      if (count === undefined) return Number(sessionStorage.getItem('temarik-retries') ?? 0);
      if (count) sessionStorage.setItem('temarik-retries', String(count));
      else sessionStorage.removeItem('temarik-retries');
    } catch {}
    return count ?? 0;
  };
  const fromDisk = location.protocol === 'file:';
  // A frame sandboxed with an opaque origin, as a site builder frames what
  // is pasted into it: a server that lets no other origin load the page's
  // modules never will, however often the page asks.
  const sandboxed = !fromDisk && self.origin === 'null';
  // Says why the drill cannot start, in place of the problem, which a
  // screen reader hears as it comes (the box is an alert).
  const unplayable = () => {
    const trouble = document.getElementById('trouble');
    trouble.textContent = fromDisk
      ? 'このページは、ウェブサーバーに置いて開くためのものです。ファイルを直接開くときは、temarik フォルダーのとなりにある temarik.html を開いてください。'
      : sandboxed
        ? 'この枠の中では、ドリルを読み込めません。ドリルのアドレスを直接開いてください。'
        : 'ドリルを読み込めませんでした。少し待つと、自動で読み込み直します。';
    document.getElementById('Command1').disabled = true;
  };
  const early = {
    modules,
    wasm,
    response: fetch(wasm),
    started: false,
    retrying: false,
    framed: self !== top,
    // The module takes the kept presses over; from then on it answers them.
    takePresses() {
      removeEventListener('click', keep, true);
      tries(0);
      return presses.splice(0);
    },
    // Asks anew, past the browser's cache, for what did not come, then
    // loads the page again.
    retry() {
      if (early.retrying) return;
      early.retrying = true;
      unplayable();
      if (fromDisk || sandboxed) return;
      const retries = tries();
      const wait = Math.min(60, 2 ** retries) * 1000;
      tries(retries + 1);
      const files = [...document.querySelectorAll('script[src], link[rel=modulepreload]')]
        .map((e) => e.src || e.href)
        .concat(wasm);
      setTimeout(() => {
        Promise.allSettled(files.map((f) => fetch(f, { cache: 'reload' }))).then(() => location.reload());
      }, wait);
    },
  };
  early.response.catch(() => {});
  self.temarikEarly = early;
  // The module did not come, or came cut short.
  document.querySelector('script[type=module]').addEventListener('error', () => early.retry());
  addEventListener('error', () => early.started || early.retry());

  // 出題 takes the keyboard in the frame that first paints it, or when the
  // rules are ready if that comes first (the module asks then). Asked for
  // while the page is still being read, the focus would have the browser lay
  // out the half-read page there and then, which the first paint lays out
  // again: on a slow processor, a tenth of the time the page takes to start.
  // Enter or Space pressed before then would have pressed 出題, had it held
  // the focus already: it is kept as that press, and 出題 takes the focus
  // at once.
  const keyBeforeFocus = (event) => {
    if (early.framed || document.activeElement !== document.body) return;
    if (event.key !== 'Enter' && event.key !== ' ') return;
    const pose = document.getElementById('Command1');
    if (pose.disabled) return;
    early.focusFirst();
    presses.push(pose);
    event.preventDefault();
  };
  addEventListener('keydown', keyBeforeFocus, true);
  early.focusFirst = () => {
    removeEventListener('keydown', keyBeforeFocus, true);
    const held = document.activeElement;
    if (!early.framed && (!held || held === document.body)) {
      document.getElementById('Command1').focus({ preventScroll: true });
    }
  };
  requestAnimationFrame(early.focusFirst);
})();
