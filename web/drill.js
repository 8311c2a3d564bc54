// The page's face of the drill: each DOM event is handed to the drill's
// behaviour (the C++ rules compiled to WebAssembly), then the screen that
// comes out is drawn onto the elements, as the desktop window draws it onto
// its widgets.
import { loadRules } from './rules.js';

// The rules compile as their WebAssembly arrives, while the page is painted.
const loadingRules = loadRules('temarik.wasm');

// Shown with the first problem, then for good.
const DRILL_CONTROLS = [
  'Label1', 'Label2', 'Label3', 'Label4', 'Label5', 'Label6', 'Label7',
  'Label8', 'Label9', 'Label10', 'Label11', 'Label12', 'Label13', 'Label14',
  'Text1', 'Text2', 'Line1',
];

const byId = (id) => document.getElementById(id);
const Text1 = byId('Text1');
const Text2 = byId('Text2');
const Command1 = byId('Command1');
const Command2 = byId('Command2');
const announcer = byId('announcer');

// Set once the rules are ready.
let temarik = null;
let drill = null;

// A press that comes before the rules are ready is kept and acted on once
// they are, unless what was pressed is gone by then: 出題 gives way to the
// problem with the first press, so a held key posts one problem, not many.
const earlyPresses = [];
function whenReady(handler) {
  return (event) => {
    if (drill) handler(event);
    else earlyPresses.push({ handler, event, target: event.currentTarget });
  };
}

// Whether an Enter on a focused button presses it. Before the rules are
// ready every press is let through, to be kept or dropped as above.
function buttonTakesEnter(repeat) {
  return !temarik || temarik.DrillBehaviour.buttonTakesEnter(repeat);
}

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
  drill.pose();
  draw();
}

function Command2_Click() {
  drill.judge(Text1.value, Text2.value);
  draw();
}

function Text_GotFocus(event) {
  drill.enterBox(event.target.id, focusReturned(event), Text1.value, Text2.value);
  draw();
}

function Text_KeyDown(event) {
  if (!isEnter(event) || isComposing(event)) return;
  event.preventDefault();
  drill.pressEnter(event.target.id, Text1.value, Text2.value, event.repeat);
  draw();
}

// A held Enter would press the focused button again with every repeat.
function Command_KeyDown(event) {
  if (isEnter(event) && !buttonTakesEnter(event.repeat)) {
    event.preventDefault();
  }
}

// Sets a box's text only when it changes, so an unchanged box keeps its
// caret, its selection and its undo history.
function setBoxText(box, text) {
  if (box.value !== text) box.value = text;
}

// A cell that reads differently from what it shows (a row read whole, a
// mark in words) is named for screen readers; an empty reading names none.
function setReading(cell, reading) {
  if (reading) {
    if (cell.getAttribute('aria-label') === reading) return;
    cell.setAttribute('role', 'img');
    cell.setAttribute('aria-label', reading);
  } else if (cell.hasAttribute('aria-label')) {
    cell.removeAttribute('role');
    cell.removeAttribute('aria-label');
  }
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
// it moves the focus only after showing, and before hiding, so that the
// browser never passes the focus on to an element of its own choosing.
function draw() {
  const screen = drill.screen();
  drawCaptions(screen);
  setBoxText(Text1, screen.text1);
  setBoxText(Text2, screen.text2);
  drawShownControls(screen);
  if (screen.focusTo) moveFocus(byId(screen.focusTo));
  setHidden(screen.poseShown ? Command2 : Command1, true);
  announce(screen.announcement);
}

// Each write below is made only when it changes something: a rewritten cell
// must be shaped and laid out anew, and the focus move that follows a click
// would have to do that work at once, inside the click.
function setText(cell, text) {
  if (cell.textContent !== text) cell.textContent = text;
}

function setHidden(element, hidden) {
  if (element.hidden !== hidden) element.hidden = hidden;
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
  setReading(byId('Label4'), screen.row1Reading);
  setReading(byId('Label6'), screen.row2Reading);
  setReading(byId('Label3'), screen.operatorReading);
  setReading(byId('Label14'), screen.verdictReading);
}

function drawShownControls(screen) {
  if (screen.drillShown) for (const id of DRILL_CONTROLS) setHidden(byId(id), false);
  setHidden(screen.poseShown ? Command1 : Command2, false);
}

Command1.addEventListener('click', whenReady(Command1_Click));
Command2.addEventListener('click', whenReady(Command2_Click));
for (const button of [Command1, Command2]) button.addEventListener('keydown', Command_KeyDown);
for (const box of [Text1, Text2]) {
  box.addEventListener('focus', Text_GotFocus);
  box.addEventListener('keydown', Text_KeyDown);
}

// 出題 takes the keyboard at once, kept presses and all. The page never
// scrolls, and asking for no scroll spares the browser laying the page out
// there and then, before its first paint.
Command1.focus({ preventScroll: true });

temarik = await loadingRules;
drill = new temarik.DrillBehaviour();
for (const { handler, event, target } of earlyPresses.splice(0)) if (!target.hidden) handler(event);
document.documentElement.dataset.ready = '1';

// After one visit the page opens and plays with the network off.
if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js').catch(() => {});
}
