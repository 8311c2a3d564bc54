// The page's face of the drill: each DOM event is handed to the drill's
// behaviour (the C++ rules compiled to WebAssembly), then the screen that
// comes out is drawn onto the elements, as the desktop window draws it onto
// its widgets. The page's first script (early.js, inside the page) has
// already asked for the rules and kept any press made before they are
// ready.
import { loadRules } from './rules.js';

const early = self.temarikEarly;
early.started = true;

// Shown with the first problem, then for good.
const DRILL_CONTROLS = [
  'Label1', 'Label2', 'Label3', 'Label4', 'Label5', 'Label6', 'Label7',
  'Label8', 'Label9', 'Label10', 'Label11', 'Label12', 'Label13', 'Label14',
  'Text1', 'Text2', 'Line1', 'Reading1', 'Reading2', 'Reading14', 'rows',
];

const byId = (id) => document.getElementById(id);
const Text1 = byId('Text1');
const Text2 = byId('Text2');
const Command1 = byId('Command1');
const Command2 = byId('Command2');
const Next = byId('Next');
const Again = byId('Again');
const Practice = byId('Practice');
const Leave = byId('Leave');
const Help = byId('Help');
const Hand = byId('Hand');
const Send = byId('Send');
const Copy = byId('Copy');
const Share = byId('Share');
const Copied = byId('Copied');
const SheetLine = byId('SheetLine');
const Run = byId('Run');
const announcer = byId('announcer');

const pageTitle = document.title;

// Set once the rules are ready.
let temarik = null;
let drill = null;

// Coming back to the page (another tab or window was in front) gives the
// focus back to the box that had it, with no related target: that must not
// blank the box. Any key or pointer press inside the page means the next
// focus is a move within it, which does.
let pageLeft = false;
addEventListener('blur', (event) => {
  if (event.target === window) pageLeft = true;
});
addEventListener('keydown', () => { pageLeft = false; }, true);
addEventListener('pointerdown', () => { pageLeft = false; }, true);

function focusReturned(event) {
  const returned = pageLeft && event.relatedTarget === null;
  pageLeft = false;
  return returned;
}

function isEnter(event) {
  return event.key === 'Enter';
}

// While an input method composes, Enter commits the composition and must
// do nothing else.
function isComposing(event) {
  return event.isComposing || event.keyCode === 229;
}

function Command1_Click() {
  drill.pose(takePress(Command1));
  draw();
}

function Command2_Click() {
  drill.judge(...boxTexts(), takePress(Command2));
  draw();
}

function Next_Click() {
  drill.next();
  draw();
}

function Again_Click() {
  drill.again();
  draw();
}

function Practice_Click() {
  drill.startPractice();
  draw();
}

function Leave_Click() {
  drill.leavePractice();
  draw();
}

// A button clicks once the pointer is let go, so its press is kept until
// then: the drill tells the second click of a double click by the device
// and the time of each press. A key pressed meanwhile makes the click the
// keyboard's. Every touch of a screen is one device, as a double tap is two
// touches. A page cannot ask the platform's double-click interval; this is
// the longest any desktop sets by default.
// Every press in the page is counted: one elsewhere between two presses
// on the buttons ends any double click.
const POINTERS = { mouse: 1, pen: 2, touch: 3 };
const DOUBLE_CLICK_MS = 500;
let buttonPress = null;
let pressesSeen = 0;
addEventListener('pointerdown', () => { pressesSeen += 1; }, true);

function Command_PointerDown(event) {
  buttonPress = {
    button: event.currentTarget,
    pointer: POINTERS[event.pointerType] ?? 4,
    sequence: pressesSeen,
    at: event.timeStamp,
    interval: DOUBLE_CLICK_MS,
  };
}

function takePress(button) {
  const press = buttonPress?.button === button ? buttonPress : null;
  buttonPress = null;
  return press;
}

function Text_GotFocus(event) {
  letGo(event.target);
  drill.enterBox(event.target.id, focusReturned(event), ...boxTexts());
  draw();
}

// A box the focus comes back to while it is still held (the focus left it
// and came back before the browser rendered the page) is let go at once:
// its old text would stay on screen under what the learner types next, and
// the drill would read the held text instead of what was typed.
function letGo(box) {
  if (!held.delete(box)) return;
  const text = heldTexts.get(box);
  heldTexts.delete(box);
  if (text !== undefined) setBoxText(box, text);
}

function Text_KeyDown(event) {
  if (!isEnter(event) || isComposing(event)) return;
  event.preventDefault();
  drill.pressEnter(event.target.id, ...boxTexts(), event.repeat);
  draw();
}

// A held Enter would press the focused button again with every repeat.
function Command_KeyDown(event) {
  buttonPress = null;
  if (isEnter(event) && !temarik.DrillBehaviour.buttonTakesEnter(event.repeat)) {
    event.preventDefault();
  }
}

// Sets a box's text only when it changes, so an unchanged box keeps its
// caret, its selection and its undo history. A held box is given its text
// once released (see holdUntilFocusReported).
function setBoxText(box, text) {
  if (held.has(box)) heldTexts.set(box, text);
  else if (box.value !== text) box.value = text;
}

// The two boxes' texts as the drill is to read them. A held box still shows
// its old text: a press that comes before its release (判定 pressed at once
// after the Enter that reached it) must judge, and then keep, the text the
// drill has given it, not hand the old one back.
function boxTexts() {
  return [Text1, Text2].map((box) => heldTexts.get(box) ?? box.value);
}

// The news of an event, spoken at once. The same news twice (two wrong
// answers) must be spoken twice, so the text alternates a trailing blank
// that nobody hears.
function announce(news) {
  if (!news) return;
  const previous = announcer.textContent;
  announcer.textContent = previous === news ? `${news}\u00a0` : news;
}

// Drawing can re-enter: moving the focus into a box raises its focus event,
// which draws again. So each draw works from its own copy of the screen, and
// it moves the focus only after showing, so that the browser never passes the
// focus on to an element of its own choosing. What the focus leaves is held
// still until the browser has reported the move (see holdUntilFocusReported).
function draw() {
  const screen = drill.screen();
  const news = withOffer(screen);
  const target = screen.focusTo ? byId(screen.focusTo) : null;
  if (target && document.activeElement !== target) holdUntilFocusReported(document.activeElement);
  drawCaptions(screen);
  setBoxText(Text1, screen.text1);
  setBoxText(Text2, screen.text2);
  drawShownControls(screen);
  drawHelp(screen);
  if (target) moveFocus(target);
  setHidden(screen.poseShown ? Command2 : Command1, true);
  if (!screen.nextShown) setHidden(Next, true);
  if (!screen.againShown) setHidden(Again, true);
  if (!screen.practiceShown) setHidden(Practice, true);
  if (!screen.leaveShown) setHidden(Leave, true);
  announce(news);
  keepProgress(screen.progress);
}

// A run of practice offered is said once, as it first is: a learner who
// does not see the press beneath the help hears of it there (the window
// names its key instead).
let offered = false;

function withOffer({ announcement, practiceShown, practiceCaption }) {
  const first = practiceShown && !offered;
  offered = practiceShown;
  if (!first || !announcement) return announcement;
  const stop = announcement.endsWith('。') ? '' : '。';
  return `${announcement}${stop}「${practiceCaption}」${byId('practice-offer').textContent}`;
}

// The help, the sheet's check and the run of practice, in the room the
// stage keeps for them. Buttons are only shown here; those that go are
// hidden once the focus has moved (draw).
function drawHelp(screen) {
  const cells = [
    [byId('PracticeLine'), wrappable(screen.practiceLine)],
    [SheetLine, screen.sheetLine],
    [byId('HelpText'), screen.help],
  ];
  for (const [cell, text] of cells) {
    setText(cell, text);
    setHidden(cell, !text);
  }
  if (screen.practiceShown) setText(Practice, screen.practiceCaption);
  const shown = [[Next, screen.nextShown], [Again, screen.againShown], [Practice, screen.practiceShown],
    [Leave, screen.leaveShown]];
  for (const [button, on] of shown) if (on) setHidden(button, false);
  drawHand(screen);
  setHidden(Run, !(screen.practiceLine || screen.leaveShown));
  setHidden(Help, !(cells.some(([, text]) => text) || shown.some(([, on]) => on)));
  // The tab names the sheet while the sheet is on screen, not the drill's
  // own problems after it.
  const title = drill.title && screen.sheetLine ? drill.title : pageTitle;
  if (document.title !== title) document.title = title;
}

// A sheet's result is handed on by the learner's own presses, beside it:
// the teacher's form opened with the result filled in (a link the learner
// follows, which a popup blocker leaves alone, to a form the learner sends),
// the result's line copied, or shared where the device shares. The page
// itself sends nothing.
let handed = '';

function drawHand({ resultLine, formAddress }) {
  if (resultLine !== handed) setHidden(Copied, true);
  handed = resultLine;
  // The result's words then give way to the presses, scrolling in their
  // own box, which the keyboard can then reach to scroll.
  Help.classList.toggle('handing', Boolean(resultLine));
  if (resultLine) SheetLine.tabIndex = 0;
  else SheetLine.removeAttribute('tabindex');
  setHidden(Hand, !resultLine);
  if (formAddress && Send.getAttribute('href') !== formAddress) Send.href = formAddress;
  setHidden(Send, !formAddress);
  setHidden(Share, !('share' in navigator));
}

// Says, in words and once aloud, whether the line went onto the clipboard.
function sayCopied(copied) {
  const words = byId(copied ? 'copy-done' : 'copy-failed').textContent;
  setText(Copied, words);
  setHidden(Copied, false);
  announce(words);
}

function Copy_Click() {
  const line = handed;
  if (!navigator.clipboard?.writeText) return sayCopied(copiedBySelection(line));
  navigator.clipboard.writeText(line).then(() => sayCopied(true), () => sayCopied(copiedBySelection(line)));
}

// Where the page cannot write to the clipboard (served over plain HTTP, it
// has no navigator.clipboard), the line is selected in a box of its own and
// copied as the learner's own copy would.
function copiedBySelection(line) {
  const box = document.createElement('textarea');
  box.className = 'unseen';
  box.readOnly = true;
  box.value = line;
  Hand.append(box);
  box.select();
  box.setSelectionRange(0, line.length);
  let copied = false;
  try {
    copied = document.execCommand('copy');
  } catch {}
  box.remove();
  Copy.focus({ preventScroll: true });
  return copied;
}

// A share the learner cancels says nothing, nor does one the device refuses.
function Share_Click() {
  navigator.share({ text: handed }).catch(() => {});
}

// The run's line wraps only where a word ends (drill.css: keep-all): at a
// blank, and after its punctuation, which is marked as a place to wrap,
// since WebKit's keep-all wraps there no more than inside a word.
const wrappable = (text) => text.replace(/[、。：！]/g, '$&\u200b');

// A printed sheet's progress and a run of practice live in the page's own
// address, so that a reload (a tablet that dropped the page while its
// camera was open) comes back to the same problem or run; nothing is
// stored. The screen's progress is all the address keeps, under the names
// the rules give (drill_address.h): a kept name it does not hold (a run
// that ended, a sheet left behind) goes. What the sheet's code gave (the
// sheet, its count, ops, hints, the teacher's form) stays as it came.
function keepProgress(progress) {
  const address = new URL(location.href);
  const held = new URLSearchParams(progress);
  for (const name of temarik.DrillBehaviour.progressNames) if (!held.has(name)) address.searchParams.delete(name);
  for (const [name, value] of held) address.searchParams.set(name, value);
  if (address.href === location.href) return;
  // A browser may refuse to change a file's address; the check then goes
  // on without coming back after a reload.
  try {
    history.replaceState(history.state, '', address);
  } catch {}
}

// A browser tells assistive technology of a focus move when it next renders
// the page, together with whatever else changed, in an order of its own. A
// screen reader told that the focused button went away, or that the box the
// learner left changed its text, follows that change rather than the focus:
// Orca then stays in browse mode and takes the digits typed next for its own
// commands. So the element the focus leaves keeps its text and stays in the
// page until one rendering has passed; a button that goes only turns
// transparent at once (setGoing), so that the learner sees it go with the
// click.
const held = new Set();
const waiting = new Map(); // "id what" → the change waiting for the release
const heldTexts = new Map(); // box → the text it gets on release
let holdRound = 0;
const HOLD_AT_MOST_MS = 100;

function holdUntilFocusReported(element) {
  if (![Text1, Text2, Command1, Command2, Next, Again, Practice, Leave].includes(element)) return;
  // An animation frame runs just before the next rendering, and the task it
  // queues just after it. A page that is not being rendered (a window in the
  // background, WebKitGTK's automated window) runs no frames, and a learner
  // could then reach the button on its way out with Tab: a short timer ends
  // the hold there.
  if (!held.size) {
    const round = holdRound;
    const release = () => round === holdRound && releaseHeld();
    requestAnimationFrame(() => setTimeout(release));
    setTimeout(release, HOLD_AT_MOST_MS);
  }
  held.add(element);
  // The rows a button stands in go with it, not before it.
  for (const row of [Run, Help]) if (row.contains(element)) held.add(row);
}

function releaseHeld() {
  holdRound += 1;
  const changes = [...waiting.values()];
  const texts = [...heldTexts];
  held.clear();
  waiting.clear();
  heldTexts.clear();
  for (const [box, text] of texts) setBoxText(box, text);
  for (const change of changes) change();
}

// Each write below is made only when it changes something: a rewritten cell
// must be shaped and laid out anew, and the focus move that follows a click
// would have to do that work at once, inside the click.
function setText(cell, text) {
  if (cell.textContent !== text) cell.textContent = text;
}

function setHidden(element, hidden) {
  if (held.has(element)) {
    setGoing(element, hidden);
    if (hidden) {
      waiting.set(`${element.id} hidden`, () => setHidden(element, true));
      return;
    }
    waiting.delete(`${element.id} hidden`);
  }
  if (element.hidden !== hidden) element.hidden = hidden;
  setGoing(element, false);
}

// A button hidden, or on its way out, takes no more presses.
function isGoing(button) {
  return button.hidden || button.classList.contains('going');
}

// A button on its way out is drawn beneath the one that takes its place.
// Tab passes it by, as it passes a hidden one.
function setGoing(button, going) {
  if (button.classList.contains('going') === going) return;
  button.classList.toggle('going', going);
  if (going) button.tabIndex = -1;
  else button.removeAttribute('tabindex');
}

// Focusing the element that has the focus changes nothing but still costs
// the browser a look at the whole page.
function moveFocus(element) {
  if (document.activeElement !== element) element.focus();
}

function drawCaptions(screen) {
  setText(byId('Label1'), screen.heading);
  setText(byId('Label3'), screen.operatorMark);
  setText(byId('Label4'), screen.a1Text);
  setText(byId('Label5'), screen.b1Text);
  setText(byId('Label6'), screen.a2Text);
  setText(byId('Label7'), screen.b2Text);
  setText(byId('Label14'), screen.verdictMark);
  setText(byId('Reading1'), screen.row1Reading);
  setText(byId('Reading2'), [screen.operatorReading, screen.row2Reading].filter(Boolean).join(' '));
  setText(byId('Reading14'), screen.verdictReading);
}

function drawShownControls(screen) {
  if (screen.drillShown) for (const id of DRILL_CONTROLS) setHidden(byId(id), false);
  setHidden(screen.poseShown ? Command1 : Command2, false);
}

// A screen reader passes over a focus move made while the page is still
// loading (Orca with Chromium does), so a button that took the focus then
// is focused anew once the page has loaded, to be announced, unless the
// learner has pressed a key or a pointer since. The blur and the fresh
// focus come in one go, so that no key can land between them.
function focusAgainOnceLoaded(button) {
  if (document.readyState === 'complete') return;
  let touched = false;
  const touch = () => { touched = true; };
  addEventListener('keydown', touch, { capture: true, once: true });
  addEventListener('pointerdown', touch, { capture: true, once: true });
  addEventListener('load', () => {
    if (touched || document.activeElement !== button) return;
    button.blur();
    button.focus({ preventScroll: true });
  }, { once: true });
}

if (!early.framed) focusAgainOnceLoaded(Command1);

// The rules compile as their WebAssembly arrives; a page whose rules do not
// come, or are not this page's, tries again. Where the module with the
// teacher's form does not come (offline, before it was ever kept), the
// drill's own stands in: it reads no form and says so, and the result can
// still be copied.
async function rulesOfThisPage() {
  try {
    return await loadRules(early.wasm, early.response);
  } catch (error) {
    if (early.wasm === early.modules.drill) throw error;
    return loadRules(early.modules.drill);
  }
}

try {
  temarik = await rulesOfThisPage();
  // A printed sheet's code opens the drill at the sheet's address
  // (?sheet=101&problems=12): the sheet's problems come first, and the
  // page's title names the sheet, the screen staying as it is laid out.
  drill = new temarik.DrillBehaviour(location.search);
} catch (error) {
  early.retry();
  throw error;
}
drawHelp(drill.screen());

// The handlers go on together with taking the kept presses over, so that no
// press is missed or taken twice. A kept press is acted on unless what was
// pressed is gone by then: 出題 gives way to the problem with the first
// press, so a held key poses one problem, not many.
Command1.addEventListener('click', Command1_Click);
Command2.addEventListener('click', Command2_Click);
Next.addEventListener('click', Next_Click);
Again.addEventListener('click', Again_Click);
Practice.addEventListener('click', Practice_Click);
Leave.addEventListener('click', Leave_Click);
Copy.addEventListener('click', Copy_Click);
Share.addEventListener('click', Share_Click);
for (const button of [Command1, Command2, Next, Again, Practice, Leave]) button.addEventListener('keydown', Command_KeyDown);
for (const button of [Command1, Command2]) button.addEventListener('pointerdown', Command_PointerDown);
for (const box of [Text1, Text2]) {
  box.addEventListener('focus', Text_GotFocus);
  box.addEventListener('keydown', Text_KeyDown);
}
early.focusFirst();
for (const button of early.takePresses()) {
  if (button === Command1 && !isGoing(Command1)) Command1_Click();
  else if (button === Command2 && !isGoing(Command2)) Command2_Click();
}
document.documentElement.dataset.ready = '1';

// After one visit the page opens and plays with the network off. The
// service worker keeps the build's files once the page has loaded, from the
// browser's cache where it can, then what else this device loaded (the
// banners of its pixel ratio, the icon) once the page names them.
if ('serviceWorker' in navigator) keepOffline();

function keepOffline() {
  // A frame with an opaque origin (a sandbox) keeps nothing: reading
  // navigator.serviceWorker there throws.
  if (self.origin === 'null') return;
  const register = () => {
    navigator.serviceWorker.register('sw.js').catch(() => {});
    navigator.serviceWorker.ready.then((registration) => {
      const loaded = performance.getEntriesByType('resource').map((entry) => entry.name);
      const icon = document.querySelector('link[rel~=icon]').href;
      registration.active?.postMessage({ keep: [...loaded, icon] });
    });
  };
  if (document.readyState === 'complete') register();
  else addEventListener('load', register, { once: true });
}
