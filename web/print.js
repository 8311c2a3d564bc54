// The print page: sheets of the drill's problems for paper, made by the
// drill's own rules from each sheet's number (the same number always gives
// the same sheet), with their keys. The settings live in the page's
// address too, so a teacher can keep a set as a bookmark or pass it on:
// print.html?problems=20&sheets=40&from=101&answers=1, with ops=add or
// ops=sub for sheets of one operation and hints=0 for a drill that only
// marks ○ or ×. Each sheet carries a QR code that opens the drill on that
// very sheet (./?sheet=101&problems=20 beside this page, with the same ops
// and hints), for a learner to check the answers on a tablet. With the
// pre-filled link of the teacher's own Google or Microsoft form pasted
// (form=<the link> here), each code also names that form in short, for the
// learner to send the sheet's result to it at the end; only what the rules
// take from the link reaches a code.

import { loadSheets } from './sheets.js';
import qrcodegen from './qrcodegen.js';

// The page's first script says why the page cannot work unless this has
// started.
if (self.temarikPrintEarly) self.temarikPrintEarly.started = true;

const form = document.getElementById('settings');

// What each setting may be, and its words, as the form has them: the build
// writes them in from the rules (print_settings.h). The last sheet's
// number must stay in range too.
function setting(name) {
  const field = form.elements[name];
  const { min, max, dataset } = field;
  return { label: field.labels[0].textContent, min: Number(min), max: Number(max), usual: Number(dataset.usual) };
}
const SETTINGS = { problems: setting('problems'), sheets: setting('sheets'), from: setting('from') };
const DRILL_LABEL = form.elements.drill.labels[0].textContent;
const FORM_LABEL = form.elements['form-link'].labels[0].textContent;
const OPS_LABEL = document.querySelector('#ops-choice legend').textContent;
// Each choice of operations, and the title of its sheets.
const TITLES = { both: '文字式のたし算・ひき算', add: '文字式のたし算', sub: '文字式のひき算' };
const CHECK_CAPTION = '答え合わせ';

const printButton = document.getElementById('print');
const notes = document.getElementById('notes');
const summary = document.getElementById('summary');
const formField = form.elements['form-link'];
const formReading = document.getElementById('form-reading');
const preview = document.getElementById('preview');

// A number of the page's own, for a page opened with none: any sheet is as
// good as another, and two teachers rarely get the same.
function ownNumber() {
  const [random] = crypto.getRandomValues(new Uint32Array(1));
  return 1 + (random % SETTINGS.from.max);
}

// One setting from what was given (the address, or a field): a whole
// number in its range, and in words what was changed to make it one.
function wholeIn(name, given, fallback, max = SETTINGS[name].max) {
  const { label, min } = SETTINGS[name];
  if (given === null || given === undefined) return { value: fallback };
  // Digits typed through a Japanese input method come full width.
  const text = String(given).normalize('NFKC').trim();
  if (!/^[+-]?\d+$/.test(text)) {
    const shown = text === '' ? '空' : `「${text.slice(0, 20)}」`;
    return { value: fallback, note: `${label}が${shown}で数ではないので、${fallback} にしました。` };
  }
  const n = Number(text);
  if (n < min) return { value: min, note: `${label} ${text} は小さすぎるので、${min} にしました。` };
  if (n > max) return { value: max, note: `${label} ${text.slice(0, 20)} は大きすぎるので、${max} にしました。` };
  return { value: n };
}

// The settings from a reader of named values (the address's parameters, or
// the form), with the notes of what had to be changed; the rules read the
// teacher's form.
function readSettings(rules, get, current = {}) {
  const problems = wholeIn('problems', get('problems'), current.problems ?? SETTINGS.problems.usual);
  const sheets = wholeIn('sheets', get('sheets'), current.sheets ?? SETTINGS.sheets.usual);
  const lastFrom = SETTINGS.from.max - sheets.value + 1;
  const from = wholeIn('from', get('from'), Math.min(current.from ?? ownNumber(), lastFrom), lastFrom);
  const drill = drillFolder(get('drill'), ownDrill());
  const answers = yesOrNo(get('answers'), current.answers ?? true, '解答をつけるかどうか（answers）');
  // hints=0 asks the drill for the plain ○ and × of a quiz.
  const hints = yesOrNo(get('hints'), current.hints ?? true, '答え合わせでヒントを出すかどうか（hints）');
  const ops = operations(get('ops'), current.ops ?? 'both');
  const settings = {
    form: resultForm(rules, get('form')),
    problems: problems.value,
    ops: ops.value,
    sheets: sheets.value,
    from: from.value,
    answers: answers.value,
    drill: drill.value,
    hints: hints.value,
  };
  const changed = [problems, ops, sheets, from, answers, drill, hints].map((s) => s.note).filter(Boolean);
  if (!drill.note && !drillFor(settings.drill))
    changed.push(`ファイルから開いたページなので、プリントに${CHECK_CAPTION}の QR コードをつけていません。` +
      `つけるには、「${DRILL_LABEL}」に、ウェブサーバーに置いたドリルのアドレス（https:// で始まるもの）を入れてください。`);
  return { settings, changed };
}

// The teacher's form as the rules read what was pasted: given as it was
// (the field keeps it, to be mended), taken or not, the rules' words for
// the teacher, and the form in short for the codes, '' unless taken. An
// empty field is no form and no words, as before there was a field.
function resultForm(rules, given) {
  const text = given === null || given === undefined ? '' : String(given);
  if (text.trim() === '') return { given: '', taken: false, words: '', code: '' };
  return { given: text, ...rules.readFormLink(text) };
}

// A yes or no: 1 or 0 in the address, a checkbox's state in the form.
function yesOrNo(given, fallback, label) {
  if (given === '1' || given === true) return { value: true };
  if (given === '0' || given === false) return { value: false };
  if (given === null || given === undefined) return { value: fallback };
  return { value: fallback, note: `${label}は 0 か 1 なので、${fallback ? 1 : 0} にしました。` };
}

// Which operations the sheets hold: both, as the drill draws them, or one
// alone (ops=add, ops=sub), by the names the rules' wrapper takes.
const CHOICES = { both: 'たし算とひき算', add: 'たし算だけ', sub: 'ひき算だけ' };
function operations(given, fallback) {
  if (given === null || given === undefined) return { value: fallback };
  const name = String(given).normalize('NFKC').trim().toLowerCase();
  if (Object.prototype.hasOwnProperty.call(CHOICES, name)) return { value: name };
  return {
    value: fallback,
    note: `${OPS_LABEL}（ops）が「${String(given).slice(0, 20)}」で、add（たし算だけ）か sub（ひき算だけ）ではないので、` +
      `${CHOICES[fallback]}にしました。`,
  };
}

// A host with a dot in its name (or localhost), perhaps a port, then a
// path or nothing: not a scheme such as javascript: or mailto:.
const BARE_HOST = /^(?:[^\s/?#@:]+\.[^\s/?#@:]+|localhost)(?::\d+)?(?:[/?#]|$)/i;

// The drill a teacher named, as the folder that holds it: an http: or
// https: address alone, which a tablet's camera app opens. Whatever page of
// the folder it named, its query and fragment are left out, and a folder
// named without its last slash gets it, as a server would only redirect
// there and drop the sheet's query on the way. A host named without its
// scheme (school.example/temarik/), as a browser's address bar takes it, is
// taken as https:, which a school's server speaks. Anything else stands for
// no address, as an empty field does.
function drillFolder(given, own) {
  if (given === null || given === undefined) return { value: '' };
  const text = String(given).normalize('NFKC').trim();
  if (text === '') return { value: '' };
  let url = null;
  try {
    url = new URL(BARE_HOST.test(text) ? `https://${text}` : text);
  } catch {}
  if (url?.protocol !== 'https:' && url?.protocol !== 'http:') {
    const instead = own ? 'このページと同じ場所のドリルを開きます' : 'つけていません';
    return {
      value: '',
      note: `${DRILL_LABEL}が「${text.slice(0, 60)}」で、ウェブのアドレス（https://… か school.example/… の形）ではないので、` +
        `${CHECK_CAPTION}の QR コードは${instead}。`,
    };
  }
  url.username = url.password = url.search = url.hash = '';
  const last = url.pathname.slice(url.pathname.lastIndexOf('/') + 1);
  if (last.includes('.')) url.pathname = url.pathname.slice(0, -last.length);
  else if (last) url.pathname += '/';
  return { value: url.href };
}

// The drill beside this page, which the codes open unless a teacher names
// another. A page opened from disk knows no address a tablet could open.
function ownDrill() {
  if (location.protocol !== 'https:' && location.protocol !== 'http:') return null;
  return new URL('./', location.href).href;
}

// The folder of the drill the sheets' codes open.
const drillFor = (given) => given || ownDrill();

// A sheet's address in the drill, as the rules write it. The folder alone,
// not its index.html: every server and static host answers a folder with
// its index.html, and the code is the smaller for it.
function sheetAddress(rules, folder, number, { problems, ops, hints, form: { code } }) {
  return rules.sheetAddress(folder, { number, problems, ops, hints, form: code });
}

function element(tag, className, text) {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (text !== undefined) e.textContent = text;
  return e;
}

// A row of the column form as one line of text: the face sets every
// character in half or whole widths, so padding the coefficients to the
// width of an answer's blank lines the columns up, with a tenth of the
// boxes that cells would take (a class set is 1600 problems). The blank
// is seven half widths (print.css), room for a handwritten "-12".
const FIELD = 7;
function termsText(x, y) {
  return `${x.padStart(FIELD)}χ ${y.padStart(FIELD)}ｙ`;
}

function row(className, mark, terms) {
  return element('div', `row ${className}`, `${mark || '   '} ${terms}`);
}

// The answer row of a sheet: a blank to write in before each letter, where
// the key writes its answer.
function blankAnswerRow() {
  const r = element('div', 'row answer');
  r.append('    ', element('span', 'blank'), 'χ ', element('span', 'blank'), 'ｙ');
  return r;
}

function problemItem(problem, index, withAnswer) {
  const item = element('li', 'problem');
  item.append(element('span', 'label', `(${index + 1})`));
  const column = element('div', 'column');
  column.append(
    row('first', '', termsText(problem.a1Text, problem.b1Text)),
    row('second', problem.operatorMark, termsText(problem.a2Text, problem.b2Text)),
    element('div', 'rule'),
    withAnswer ? row('answer', '', termsText(problem.resultX, problem.resultY)) : blankAnswerRow(),
  );
  item.append(column);
  return item;
}

// A QR code as the outline of its dark modules, each run of them along a
// row one rectangle of one path, in a quiet zone of four modules: the
// smallest drawing that prints as sharp as the type, one element a sheet.
// It is printed at 0.8 mm a module, as large as the sheet's corner allows
// (38 mm with its quiet zone): a camera still reads it from a photocopy
// shrunk to two pages a sheet, at 0.7 mm a module up to 122 characters of
// address. Below 0.5 mm, which an address of some 290 characters brings, a
// camera often cannot, and the page says so. A code that also names the
// teacher's form (80 to 230 characters more) grows instead, up to 50 mm,
// to keep its modules at 0.7 mm: under about 0.65 mm a camera no longer
// read the copy shrunk to two pages a sheet, and the problems give up the
// few millimetres of their room that it takes.
const QUIET = 4;
const MODULE_MM = 0.8;
const LARGEST_MM = 38;
const FORM_MODULE_MM = 0.7;
const LARGEST_WITH_FORM_MM = 50;
const SMALLEST_MODULE_MM = 0.5;
function codeSize(side, withForm) {
  const mm = Math.min(LARGEST_MM, side * MODULE_MM);
  // The next whole tenth of a millimetre above, which no rounding of the
  // layout takes under 0.7 mm a module.
  const grown = Math.floor(side * FORM_MODULE_MM * 10 + 1) / 10;
  return withForm ? Math.max(mm, Math.min(LARGEST_WITH_FORM_MM, grown)) : mm;
}

function codeOutline(address, withForm) {
  const code = qrcodegen.QrCode.encodeText(address, qrcodegen.QrCode.Ecc.MEDIUM);
  const dark = (x, y) => code.getModule(x, y);
  let outline = '';
  for (let y = 0; y < code.size; ++y) {
    // After each rectangle the pen is back at its corner: the next one is
    // a move along the row from there.
    let corner = -1;
    for (let x = 0; x < code.size; ++x) {
      if (!dark(x, y)) continue;
      const start = x;
      while (x + 1 < code.size && dark(x + 1, y)) ++x;
      const run = x - start + 1;
      outline += corner < 0 ? `M${start + QUIET} ${y + QUIET}` : `m${start - corner} 0`;
      outline += `h${run}v1h-${run}z`;
      corner = start;
    }
  }
  const side = code.size + 2 * QUIET;
  return { outline, side, mm: codeSize(side, withForm) };
}

const SVG = 'http://www.w3.org/2000/svg';

function checkCode(address, { outline, side, mm }) {
  const figure = element('figure', 'check');
  const picture = document.createElementNS(SVG, 'svg');
  picture.setAttribute('class', 'code');
  picture.setAttribute('viewBox', `0 0 ${side} ${side}`);
  picture.style.setProperty('--side', `${mm}mm`);
  figure.style.setProperty('--quiet', `${(mm * QUIET) / side}mm`);
  picture.setAttribute('role', 'img');
  picture.setAttribute('aria-label', `${CHECK_CAPTION}の QR コード（${address}）`);
  const path = document.createElementNS(SVG, 'path');
  path.setAttribute('d', outline);
  picture.append(path);
  figure.append(picture, element('figcaption', '', CHECK_CAPTION));
  return figure;
}

function sheetPage(problems, number, ops, withAnswer, code) {
  const sheet = element('section', withAnswer ? 'sheet key' : 'sheet');
  sheet.setAttribute('aria-label', `${withAnswer ? '解答 ' : ''}プリント No.${number}`);
  const head = element('header', 'sheet-head');
  const title = element('h2', 'title', withAnswer ? `${TITLES[ops]}　解答` : TITLES[ops]);
  title.append(element('span', 'number', `No.${number}`));
  head.append(title, element('p', 'who', withAnswer ? '' : '　　　組　　　　番　名前'));
  if (code) head.append(checkCode(...code));
  const list = element('ol', 'problems');
  list.style.setProperty('--rows', String(Math.max(5, Math.ceil(problems.length / 2))));
  // What a code larger than usual takes from the problems' height.
  if (code) list.style.setProperty('--taller', `${Math.max(0, code[1].mm - LARGEST_MM)}mm`);
  problems.forEach((problem, i) => list.append(problemItem(problem, i, withAnswer)));
  sheet.append(head, list);
  return sheet;
}

// The codes of the sheets last drawn, by address: a change that keeps a
// sheet (the keys, or fewer sheets) keeps its code.
let drawnCodes = new Map();

// Every sheet, then, when asked for, every key in the same order: the
// sheets go out to the class as one pile, the keys stay with the teacher.
// Only the sheets carry a code: a key opens nothing. Returns what the
// teacher should know of the codes before printing.
function drawSheets(rules, settings) {
  const numbers = Array.from({ length: settings.sheets }, (_, i) => settings.from + i);
  const sheets = numbers.map((n) => [n, rules.makeSheet(n, settings.problems, settings.ops)]);
  const folder = drillFor(settings.drill);
  const codes = new Map();
  const codeOf = (n) => {
    if (!folder) return null;
    const address = sheetAddress(rules, folder, n, settings);
    codes.set(address, drawnCodes.get(address) ?? codeOutline(address, Boolean(settings.form.code)));
    return [address, codes.get(address)];
  };
  const pages = sheets.map(([n, problems]) => sheetPage(problems, n, settings.ops, false, codeOf(n)));
  drawnCodes = codes;
  if (settings.answers) pages.push(...sheets.map(([n, problems]) => sheetPage(problems, n, settings.ops, true)));
  preview.replaceChildren(...pages);
  const last = settings.from + settings.sheets - 1;
  const range = settings.sheets === 1 ? `No.${settings.from}` : `No.${settings.from}〜${last}`;
  summary.textContent = `${range}、A4 で ${pages.length} ページ`;
  document.documentElement.dataset.pages = String(pages.length);
  const smallest = Math.min(...[...codes.values()].map(({ side, mm }) => mm / side));
  if (smallest >= SMALLEST_MODULE_MM) return [];
  const small = `${CHECK_CAPTION}の QR コードの点が ${smallest.toFixed(2)} mm と小さく、カメラで読み取れないことがあります。`;
  // The form's part of the code is longest where many questions take
  // part of the result (each of Microsoft's is 32 characters).
  if (settings.form.code)
    return [`${DRILL_LABEL}と${FORM_LABEL}をあわせると長いので、${small}` +
      'フォームで「けっか」のほかに結果を入れる質問（「ばんごう」「てんすう」「まちがい」）を減らすか、もっと短いドリルのアドレスにしてください。'];
  return [`${DRILL_LABEL}が長いので、${small}もっと短いアドレス（240 文字まで）にしてください。`];
}

// What the rules found in the pasted link, or what is wrong with it, and
// what the codes then carry; nothing for an empty field.
function showFormReading({ given, taken, words }, folder) {
  let shown = '';
  if (taken && folder) shown = `${words}${CHECK_CAPTION}の QR コードに、このフォームが入ります。生徒は、プリントの最後に「先生に送る」を押して、結果を送ります。`;
  else if (taken) shown = `${words}${CHECK_CAPTION}の QR コードをつけていないので、このフォームはまだ使われません。`;
  else if (given) shown = `${words}このリンクは使わず、QR コードにはフォームを入れていません。`;
  formReading.className = taken ? 'taken' : 'refused';
  // The same words again are no news to a screen reader.
  if (formReading.textContent !== shown) formReading.textContent = shown;
}

function showInForm(settings) {
  for (const name of ['problems', 'ops', 'sheets', 'from', 'drill']) form.elements[name].value = String(settings[name]);
  // Only a change leaves the field's caret where it was.
  if (formField.value !== settings.form.given) formField.value = settings.form.given;
  form.elements.answers.checked = settings.answers;
  form.elements.quiz.checked = !settings.hints;
}

// What the form holds, by the names the address gives them.
function inForm(name) {
  if (name === 'answers') return form.elements.answers.checked;
  if (name === 'hints') return !form.elements.quiz.checked;
  if (name === 'form') return formField.value;
  return form.elements[name].value;
}

// The address holds the settings as they are drawn, so that it can be kept.
function showInAddress(settings) {
  const params = new URLSearchParams({ problems: settings.problems });
  if (settings.ops !== 'both') params.set('ops', settings.ops);
  params.set('sheets', settings.sheets);
  params.set('from', settings.from);
  params.set('answers', settings.answers ? 1 : 0);
  if (settings.drill) params.set('drill', settings.drill);
  if (!settings.hints) params.set('hints', 0);
  if (settings.form.taken) params.set('form', settings.form.given);
  writeAddress(`?${params}`);
}

// Safari refuses to change the address past 100 times in 10 s, which a
// form's link typed key by key would reach: it is written only when it
// changes, at most once in ADDRESS_PAUSE ms, the last change always.
const ADDRESS_PAUSE = 150;
// How long the keys pause before a form's link typed is read.
const FORM_PAUSE = 60;
let addressWritten = -Infinity;
let addressLater = 0;
function writeAddress(search) {
  clearTimeout(addressLater);
  const wait = addressWritten + ADDRESS_PAUSE - performance.now();
  if (wait > 0) {
    addressLater = setTimeout(() => writeAddress(search), wait);
    return;
  }
  if (location.search === search) return;
  addressWritten = performance.now();
  // A page opened from disk may not change its own address (a browser
  // that refuses it throws); its settings then live in the form alone.
  try {
    history.replaceState(null, '', search);
  } catch {}
}

// The same notes again are no news to a screen reader: they stay as they
// are while the teacher types the form's link.
function showNotes(changed) {
  if ([...notes.children].map((p) => p.textContent).join('\n') === changed.join('\n')) return;
  notes.replaceChildren(...changed.map((text) => element('p', '', text)));
}

async function start() {
  const rules = await loadSheets('temarik-print.wasm');
  // Left empty, the field stands for the drill beside this page.
  form.elements.drill.placeholder = ownDrill() ?? '';
  const address = new URLSearchParams(location.search);
  let { settings, changed } = readSettings(rules, (name) => address.get(name));
  const apply = () => {
    showInForm(settings);
    showInAddress(settings);
    showNotes([...changed, ...drawSheets(rules, settings)]);
    showFormReading(settings.form, drillFor(settings.drill));
  };
  apply();
  const fromForm = () => {
    ({ settings, changed } = readSettings(rules, inForm, settings));
    apply();
  };
  form.addEventListener('change', fromForm);
  // The form's link is read as it is pasted or typed, with no button: once
  // the keys pause, not once a key, since each reading draws every sheet
  // and its code again, which on a slow tablet falls behind a teacher
  // typing (and stalled WebKitGTK's page under the tests' typing).
  let readLater = 0;
  formField.addEventListener('input', () => {
    clearTimeout(readLater);
    readLater = setTimeout(fromForm, FORM_PAUSE);
  });
  form.addEventListener('submit', (event) => event.preventDefault());
  printButton.addEventListener('click', () => print());
  printButton.disabled = false;
  document.documentElement.dataset.ready = '1';
  if ('serviceWorker' in navigator) keepForOffline();
}

// After one visit the page opens with the network off: the drill's service
// worker keeps this page and what it loaded, beside the drill.
function keepForOffline() {
  navigator.serviceWorker.register('sw.js').catch(() => {});
  navigator.serviceWorker.ready.then((registration) => {
    const loaded = performance.getEntriesByType('resource').map((entry) => entry.name);
    const icon = document.querySelector('link[rel~=icon]').href;
    registration.active?.postMessage({ keep: [location.href.split('?')[0], ...loaded, icon] });
  });
}

start().catch((error) => {
  document.getElementById('trouble').textContent =
    `プリントを作れませんでした。ページを読み込み直してください。（${error.message}）`;
  for (const field of form.elements) field.disabled = true;
});
