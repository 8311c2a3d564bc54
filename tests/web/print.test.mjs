// The print page as a teacher uses it, served or in one file opened from
// disk: sheets set in the address or the
// form, printed through each browser's own print path to PDF, and read back
// from the PDF as paper: A4 pages, the face embedded, every problem whole
// on its page, every key right by the test's own sums, and a sheet's number
// giving that sheet again; and each sheet's QR code, read back from the
// paper as a tablet's camera reads it, opening the drill on that sheet.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test, expect } from './fixtures.mjs';
import { serveSite } from './site_server.mjs';
import { playsTheSheet } from './sheet_rounds.mjs';
import { poll, rightAnswer, shownProblem, shows, typeAnswer } from './drill_page.mjs';
import { answerBlanks, codesInScreenshot, codesInSvg, pdfCodes, pdfFonts, pdfPages, readSheets } from './printed_sheets.mjs';

// A coefficient as the rows write it, which the keys write too: 1 as
// nothing before χ and as a lone "+" before ｙ, -1 as a lone "-".
const xText = (c) => (c === 1 ? '' : c === -1 ? '-' : String(c));
const yText = (c) => (c === 1 ? '+' : c === -1 ? '-' : c > 0 ? `+${c}` : String(c));

async function openPrint(driver, query, site = driver.baseURL, name = driver.printPage) {
  driver.sites.add(new URL(site).origin);
  await driver.goto(new URL(`${name}${query}`, site).href);
  await poll(() => driver.evaluate(() => document.documentElement.dataset.ready)).toBe('1');
}

// What the page shows of its settings: the form, the address, the notes
// and how many pages it drew.
function settingsShown(driver) {
  return driver.evaluate(() => {
    const field = (id) => document.getElementById(id);
    return {
      problems: field('problems').value,
      sheets: field('sheets').value,
      from: field('from').value,
      answers: field('answers').checked,
      ops: document.getElementById('settings').elements.ops.value,
      quiz: field('quiz').checked,
      address: Object.fromEntries(new URLSearchParams(location.search)),
      notes: [...document.querySelectorAll('#notes p')].map((p) => p.textContent),
      pages: document.querySelectorAll('#preview .sheet').length,
      problemsDrawn: document.querySelectorAll('#preview .sheet:first-child .problem').length,
    };
  });
}

// Chromium prints through its DevTools' printToPDF, Firefox through
// WebDriver BiDi's print; both take the page's own @page size.
async function printToPdf(driver, testInfo, name) {
  const file = testInfo.outputPath(name);
  await driver.page.pdf({ path: file, preferCSSPageSize: true });
  return file;
}

const printable = (driver) => driver.engine !== 'webkitgtk';
const PRINT_SKIP = 'WebKitWebDriver has no print command';

// The drill a sheet's code opens when the address names none: the site's
// folder beside the served print page; none from disk.
const ownDrill = (driver) => (driver.printPage === 'print.html' ? new URL('./', driver.baseURL).href : null);
const SCHOOL = 'https://school.example/temarik/';
// A long school address, 90 characters, and the longest whose sheets'
// addresses (with ops=sub&hints=0) keep modules of 0.7 mm.
const LONG = 'https://www.city.example.lg.jp/kyouiku/minami-daini-chuugakkou/sansuu-suugaku/temarik-web/';
const LONGEST_AT_0_7 = 'https://www.city.example.lg.jp/kyouiku/minami-chuugakkou/suugaku/temarik/';
const CAMERA = fileURLToPath(new URL('camera_codes.py', import.meta.url));
// The drill's address of a sheet, as the drill reads it, with the
// operation chosen and hints=0 for a quiz.
const sheetAddress = (folder, number, problems, { ops = 'both', quiz = false } = {}) =>
  `${folder}?sheet=${number}&problems=${problems}${ops === 'both' ? '' : `&ops=${ops}`}${quiz ? '&hints=0' : ''}`;
// What the address adds so that the page's codes open some drill: nothing
// where it is served, the school's drill from disk.
const someDrill = (driver) => (ownDrill(driver) ? '' : `&drill=${encodeURIComponent(SCHOOL)}`);
const NO_DRILL_WORDS = 'ドリルのアドレス（URL）';

// Each page of the preview: its number, whether it is a key, the markup of
// each of its pictures and how many paths they draw.
const pagesShown = (driver) =>
  driver.evaluate(() => [...document.querySelectorAll('#preview .sheet')].map((sheet) => ({
    number: Number(sheet.querySelector('.number').textContent.replace('No.', '')),
    key: sheet.classList.contains('key'),
    pictures: [...sheet.querySelectorAll('svg')].map((svg) => svg.outerHTML),
    paths: sheet.querySelectorAll('svg path').length,
  })));

// The size of a module of the first sheet's code as the page draws it, in
// millimetres on the paper.
const codeModuleMm = (driver) =>
  driver.evaluate(() => {
    const code = document.querySelector('.sheet .code');
    return (code.getBoundingClientRect().width * 25.4) / 96 / code.viewBox.baseVal.width;
  });

// The problems of the first sheet that reach past its foot's margin.
const problemsClipped = (driver) =>
  driver.evaluate(() => {
    const sheet = document.querySelector('.sheet');
    const foot = sheet.getBoundingClientRect().bottom - parseFloat(getComputedStyle(sheet).paddingBottom);
    return [...sheet.querySelectorAll('.problem')].filter((p) => p.getBoundingClientRect().bottom > foot + 0.5).map((p) => p.textContent.slice(0, 4));
  });

test('sheets and their keys print on A4, every problem whole and every key right', async ({ driver }, testInfo) => {
  test.skip(!printable(driver), PRINT_SKIP);
  await openPrint(driver, '?problems=20&sheets=3&from=101&answers=1');
  const file = await printToPdf(driver, testInfo, 'sheets.pdf');

  const pages = pdfPages(file);
  expect(pages.count).toBe(6);
  expect(Math.round(pages.width)).toBeGreaterThanOrEqual(595);
  expect(Math.round(pages.width)).toBeLessThanOrEqual(596);
  expect(Math.round(pages.height)).toBeGreaterThanOrEqual(842);
  expect(Math.round(pages.height)).toBeLessThanOrEqual(843);
  const fonts = pdfFonts(file);
  expect(fonts.length).toBeGreaterThan(0);
  expect(fonts.filter((f) => f.name !== 'TemarikGothic-Regular' || !f.embedded)).toEqual([]);

  const sheets = readSheets(file);
  expect(sheets.map((s) => s.number)).toEqual([101, 102, 103, 101, 102, 103]);
  const labels = Array.from({ length: 20 }, (_, i) => `(${i + 1})`);
  const written = new Set();
  sheets.forEach((sheet, page) => {
    const key = page >= 3;
    expect(sheet.head.includes('解答'), `page ${page + 1} titled as a key`).toBe(key);
    expect(sheet.head.includes('名前'), `page ${page + 1} has a name line`).toBe(!key);
    expect(sheet.problems.map((p) => p.label), `page ${page + 1}`).toEqual(labels);
    for (const p of sheet.problems) {
      const where = `page ${page + 1} ${p.label}`;
      for (const c of [p.a1, p.b1, p.a2, p.b2]) expect(c, where).not.toBe(0);
      if (!key) {
        expect(p.answer, `${where}: a sheet leaves the answer row empty`).toBeNull();
        continue;
      }
      const x = p.a1 + p.sign * p.a2;
      const y = p.b1 + p.sign * p.b2;
      expect(x * y, `${where}: no result is zero`).not.toBe(0);
      expect(p.answer, where).toEqual({ x, y, xText: xText(x), yText: yText(y) });
      written.add(p.answer.xText).add(p.answer.yText);
    }
  });
  // The keys wrote results of 1 and -1 as the rows do, never "1χ" or "+1ｙ".
  for (const text of ['', '-', '+']) expect([...written], JSON.stringify(text)).toContain(text);
  expect([...written].filter((text) => /^[+-]?1$/.test(text))).toEqual([]);
  // Room to write each answer by hand, "-12" too: every blank 15 mm wide
  // or more on the paper, and the keys none.
  const blanks = answerBlanks(file);
  expect(blanks.map((page) => page.length)).toEqual([20, 20, 20, 0, 0, 0]);
  const narrow = blanks.flat(2).filter((mm) => mm < 15);
  expect(narrow, `blanks ${Math.min(...blanks.flat(2)).toFixed(1)} mm wide or more`).toEqual([]);
  expect(Math.max(...blanks.flat(2)), 'a blank is one box, not the row').toBeLessThan(25);
  const rows = (sheet) => sheet.problems.map(({ answer, ...rest }) => rest);
  for (let n = 0; n < 3; ++n) expect(rows(sheets[n + 3]), `key of No.${101 + n}`).toEqual(rows(sheets[n]));
  expect(rows(sheets[1])).not.toEqual(rows(sheets[0]));

  // The same number alone, on another page load: the same sheet.
  await openPrint(driver, '?problems=20&sheets=1&from=102&answers=0');
  const again = readSheets(await printToPdf(driver, testInfo, 'again.pdf'));
  expect(again.map((s) => s.number)).toEqual([102]);
  expect(rows(again[0])).toEqual(rows(sheets[1]));
});

// A learner points a tablet at the sheet's code and the drill opens on that
// sheet: every sheet's code, read from the paper at 150 dpi, holds the
// drill's address for that sheet and problems and nothing of the print
// page's own address; the keys carry none. Served, that address is the
// drill's page itself, which opens on the sheet; from disk the page is
// told the drill's address.
test('each sheet printed carries a code that opens the drill on that sheet, and no key carries one', async ({ driver }, testInfo) => {
  test.skip(!printable(driver), PRINT_SKIP);
  const folder = ownDrill(driver) ?? SCHOOL;
  await openPrint(driver, `?problems=7&sheets=3&from=99997&answers=1${someDrill(driver)}#top`);
  const file = await printToPdf(driver, testInfo, 'codes.pdf');
  const numbers = [99997, 99998, 99999];
  expect(pdfCodes(file)).toEqual([...numbers.map((n) => [sheetAddress(folder, n, 7)]), [], [], []]);
  // The codes take no problem's room: every problem whole on its page.
  expect(readSheets(file).map((sheet) => [sheet.number, sheet.problems.length]))
    .toEqual([...numbers, ...numbers].map((n) => [n, 7]));

  if (!ownDrill(driver)) return;
  const drill = await (await fetch(new URL('index.html', driver.baseURL))).text();
  for (const n of numbers) {
    const response = await fetch(sheetAddress(folder, n, 7));
    expect(response.status, `sheet ${n}`).toBe(200);
    expect(await response.text(), `sheet ${n}`).toBe(drill);
  }
  // Opened, the drill poses that sheet, and its title names it.
  await driver.goto(sheetAddress(folder, numbers[0], 7));
  await poll(() => driver.evaluate(() => document.title)).toContain(`No.${numbers[0]}`);
});

// A teacher who asks for subtraction alone (or addition) gets sheets and
// keys of that operation only, titled for it, each sheet's code naming the
// choice, and hints=0 when the drill is to mark ○ or × alone; opened, the
// code gives the drill that very sheet, problem by problem as printed, and
// the drill's own problems after it keep to the choice.
test('sheets of one operation hold only it, and their code opens the drill on the same sheet', async ({ driver }, testInfo) => {
  test.skip(!printable(driver), PRINT_SKIP);
  const folder = ownDrill(driver) ?? SCHOOL;
  for (const { ops, quiz, mark, title } of [
    { ops: 'sub', quiz: true, mark: -1, title: '文字式のひき算' },
    { ops: 'add', quiz: false, mark: 1, title: '文字式のたし算' },
  ]) {
    const query = `?problems=12&ops=${ops}&sheets=2&from=101&answers=1${quiz ? '&hints=0' : ''}${someDrill(driver)}`;
    await openPrint(driver, query);
    const file = await printToPdf(driver, testInfo, `${ops}.pdf`);
    const sheets = readSheets(file);
    expect(sheets.map((sheet) => sheet.number), query).toEqual([101, 102, 101, 102]);
    for (const sheet of sheets) {
      expect(sheet.head, query).toContain(title);
      expect(sheet.problems.map((p) => p.sign), `${query} No.${sheet.number}`).toEqual(Array(12).fill(mark));
    }
    for (const p of sheets[2].problems) {
      expect(p.answer, query).toMatchObject({ x: p.a1 + p.sign * p.a2, y: p.b1 + p.sign * p.b2 });
    }
    const codes = pdfCodes(file);
    expect(codes, query).toEqual([...[101, 102].map((n) => [sheetAddress(folder, n, 12, { ops, quiz })]), [], []]);

    if (!ownDrill(driver)) continue;
    await driver.goto(codes[0][0]);
    await poll(() => driver.evaluate(() => document.documentElement.dataset.ready)).toBe('1');
    for (const [i, p] of sheets[2].problems.entries()) {
      const where = `${query} (${i + 1})`;
      await driver.press('Enter');
      await shows(driver, { heading: `第${i + 1}問`, focus: 'Text1' }, where);
      expect(await shownProblem(driver), where).toEqual({ sign: p.sign, a1: p.a1, b1: p.b1, a2: p.a2, b2: p.b2 });
      await typeAnswer(driver, { x: p.answer.xText, y: p.answer.yText });
      await driver.press('Enter');
      await shows(driver, { verdict: '○', focus: 'Command1' }, where);
    }
    for (let n = 13; n <= 15; ++n) {
      await driver.press('Enter');
      await shows(driver, { heading: `第${n}問`, focus: 'Text1' });
      expect((await shownProblem(driver)).sign, `${query}: the drill's own problem ${n}`).toBe(mark);
      await typeAnswer(driver, await rightAnswer(driver));
      await driver.press('Enter');
      await shows(driver, { verdict: '○', focus: 'Command1' });
    }
  }
});

// In every engine, WebKitGTK's too: a sheet of subtractions as the print
// page draws it is the sheet the drill poses at its address with ops=sub,
// and the drill's own problem after it is a subtraction.
test('a sheet of subtractions as the page draws it is the one the drill poses at its address', async ({ driver }) => {
  test.skip(driver.printPage !== 'print.html', 'the drill beside the served print page');
  await driver.setViewport({ width: 768, height: 1024 });
  await playsTheSheet(driver, 'index.html', { number: 303, problems: 6, ops: 'sub' });
});

// A drill's address given in the print page's address (or its field): an
// http or https one is taken as the drill's folder, whatever page, query or
// fragment it names, on a served page too; anything else is refused in
// words, and the page goes on as with none given: the drill beside it when
// served, no code from disk.
const OWN = Symbol('the drill beside the served page');
const GIVEN = [
  { given: undefined, folder: OWN },
  { given: SCHOOL, folder: SCHOOL },
  { given: 'https://school.example/temarik', folder: SCHOOL },
  { given: 'http://school.example/temarik/index.html?sheet=3#top', folder: 'http://school.example/temarik/' },
  { given: 'https://teacher:secret@school.example/temarik/', folder: SCHOOL },
  // Typed through a Japanese input method: full width.
  { given: 'ｈｔｔｐｓ：／／school.example／temarik／', folder: SCHOOL },
  { given: ' https://192.168.1.20:8080/ ', folder: 'https://192.168.1.20:8080/' },
  { given: 'javascript:alert(1)', folder: OWN, refused: true },
  { given: 'data:text/html,<script>alert(1)</script>', folder: OWN, refused: true },
  { given: 'file:///C:/temarik/index.html', folder: OWN, refused: true },
  { given: 'ftp://school.example/temarik/', folder: OWN, refused: true },
  // A host without its scheme, as an address bar takes it: https.
  { given: 'school.example/temarik/', folder: SCHOOL },
  { given: 'school.example/temarik', folder: SCHOOL },
  { given: 'ｓｃｈｏｏｌ．ｅｘａｍｐｌｅ／ｔｅｍａｒｉｋ／', folder: SCHOOL },
  { given: '192.168.1.20:8080', folder: 'https://192.168.1.20:8080/' },
  { given: 'localhost:8000/temarik/index.html', folder: 'https://localhost:8000/temarik/' },
  { given: 'temarik', folder: OWN, refused: true },
  { given: 'mailto:teacher@school.example', folder: OWN, refused: true },
  { given: 'school.example:abc/', folder: OWN, refused: true },
  { given: 'https://', folder: OWN, refused: true },
];

// Every code the preview's sheets draw, read back, and what the keys draw.
async function codesShown(driver) {
  const pages = await pagesShown(driver);
  for (const page of pages) expect(page.paths, `No.${page.number}: one path a picture`).toBe(page.pictures.length);
  return {
    sheets: pages.filter((p) => !p.key).map((p) => [p.number, p.pictures.flatMap(codesInSvg)]),
    keys: pages.filter((p) => p.key).flatMap((p) => p.pictures),
  };
}

const fieldAndAddress = (driver) =>
  driver.evaluate(() => ({ field: document.getElementById('drill').value, drill: new URLSearchParams(location.search).get('drill') }));

test('a drill\'s address given is taken as its folder when it is http or https, and refused in words otherwise', async ({ driver }) => {
  for (const { given, folder: wanted, refused } of GIVEN) {
    const query = `?problems=5&sheets=2&from=11&answers=1${given === undefined ? '' : `&drill=${encodeURIComponent(given)}`}`;
    await openPrint(driver, query);
    const folder = wanted === OWN ? ownDrill(driver) : wanted;
    const { sheets, keys } = await codesShown(driver);
    expect(sheets, query).toEqual([11, 12].map((n) => [n, folder ? [sheetAddress(folder, n, 5)] : []]));
    expect(keys, query).toEqual([]);
    const { notes } = await settingsShown(driver);
    if (refused) {
      expect(notes, query).toEqual([expect.stringContaining(`「${given.normalize('NFKC').trim()}」`)]);
      expect(notes[0], query).toContain('QR');
    } else {
      expect(notes, query).toEqual(folder ? [] : [expect.stringContaining(NO_DRILL_WORDS)]);
    }
    // Kept in the address, and shown in the field, only as taken.
    const kept = wanted === OWN ? null : folder;
    expect(await fieldAndAddress(driver), query).toEqual({ field: kept ?? '', drill: kept });
  }
  expect(await driver.evaluate(() => document.querySelectorAll('#notes script, #notes b').length)).toBe(0);

  // Typed into the field, and taken out again.
  await openPrint(driver, '?problems=4&sheets=1&from=20&answers=0');
  await driver.click('drill');
  await driver.type('https://school.example/math/temarik');
  await driver.press('Tab');
  await poll(() => fieldAndAddress(driver)).toEqual({ field: 'https://school.example/math/temarik/', drill: 'https://school.example/math/temarik/' });
  expect((await codesShown(driver)).sheets).toEqual([[20, [sheetAddress('https://school.example/math/temarik/', 20, 4)]]]);
  await driver.click('drill');
  await driver.press('Control+a');
  await driver.press('Backspace');
  await driver.press('Tab');
  await poll(() => fieldAndAddress(driver)).toEqual({ field: '', drill: null });
  const own = ownDrill(driver);
  expect((await codesShown(driver)).sheets).toEqual([[20, own ? [sheetAddress(own, 20, 4)] : []]]);
});

// The teacher's own form, its pre-filled link pasted into the page. The
// marker words as the forms' links encode them, and the form in short that
// each code then carries, as the rules write it (paper keeps these).
const ENCODED = {
  kekka: '%E3%81%91%E3%81%A3%E3%81%8B',
  tensuu: '%E3%81%A6%E3%82%93%E3%81%99%E3%81%86',
  bangou: '%E3%81%B0%E3%82%93%E3%81%94%E3%81%86',
  machigai: '%E3%81%BE%E3%81%A1%E3%81%8C%E3%81%84',
  yamada: '%E5%B1%B1%E7%94%B0',
};
const GOOGLE_ID = '1FAIpQLSdZ3fN8kTqW7yV2bXcR4mJ6hL9pA1sE5uO0iK_t-Xw8gQaB3z';
const MS_ID = 'DQSIkWdsW0yxEjajBLZtrQAAAAAAAAAAAAN__mZ7VvlUQ0RGV1NOSlVQNk1XWUxaMDBONkdFWlE2Ni4u';
const MS_KEYS = ['5e3b1c9a0d7f4e2b8c6a1d3f5e7b9c02', '0a9f8e7d6c5b4a39281706f5e4d3c2b1', 'c0ffee00c0ffee00c0ffee00c0ffee00', '1234567890abcdef1234567890abcdef'];
const googleLink = (query) => `https://docs.google.com/forms/d/e/${GOOGLE_ID}/viewform?usp=pp_url${query}`;
const msLink = (query, host = 'forms.office.com') => `https://${host}/Pages/ResponsePage.aspx?id=${MS_ID}${query}`;
const FORMS = {
  google: {
    link: googleLink(`&entry.1234567890=${ENCODED.kekka}&entry.55555=${ENCODED.tensuu}`),
    code: `g6nx8.1234567890..55555..${GOOGLE_ID}`,
    words: 'Google フォームです。結果は「けっか」の質問に入ります（点数も別の質問に入ります）。',
  },
  microsoft: {
    link: msLink(`&r${MS_KEYS[2]}=${ENCODED.yamada}&r${MS_KEYS[0]}=${ENCODED.kekka}&r${MS_KEYS[1]}=${ENCODED.machigai}`),
    code: `mqi6o.${MS_KEYS[0]}...${MS_KEYS[1]}.${MS_ID}`,
    words: 'Microsoft Forms です。結果は「けっか」の質問に入ります（まちがえた問題も別の質問に入ります）。' +
      'ほかの質問に事前入力した答えは使いません。',
  },
};
// What the page adds to the rules' words: what the codes then carry.
const TAKEN_WORDS = '答え合わせの QR コードに、このフォームが入ります。生徒は、プリントの最後に「先生に送る」を押して、結果を送ります。';
const REFUSED_WORDS = 'このリンクは使わず、QR コードにはフォームを入れていません。';
const NOT_HTTPS = 'https:// で始まるフォームのアドレスだけを使えます。';
const NOT_A_FORMS_HOST = 'フォームのアドレスではありません。使えるのは Google フォーム（docs.google.com）と Microsoft Forms' +
  '（forms.office.com、forms.microsoft.com、forms.cloud.microsoft）のアドレスです。';
const NO_ANSWERS = 'このリンクには事前入力した答えが入っていません（forms.gle などの短いリンクも同じです）。' +
  '結果を入れる質問に「けっか」と入れて、事前入力したリンクを作ってください。';
const REFUSED_LINKS = [
  { name: 'http', link: FORMS.google.link.replace('https:', 'http:'), words: NOT_HTTPS },
  { name: 'another host', link: `https://forms.example.com/forms/d/e/${GOOGLE_ID}/viewform?usp=pp_url&entry.1=${ENCODED.kekka}`, words: NOT_A_FORMS_HOST },
  { name: 'a look-alike host', link: FORMS.google.link.replace('docs.google.com', 'docs.google.com.example.net'), words: NOT_A_FORMS_HOST },
  { name: 'a look-alike with a user', link: msLink(`&r${MS_KEYS[0]}=${ENCODED.kekka}`, 'forms.office.com@example.net'), words: NOT_A_FORMS_HOST },
  { name: 'javascript:', link: `javascript:location='https://example.net/?'+document.cookie//${ENCODED.kekka}`, words: NOT_HTTPS },
  { name: 'a short link', link: 'https://forms.gle/AbCdEf123456', words: NO_ANSWERS },
  { name: 'a short Microsoft link', link: 'https://forms.office.com/r/AbCdEf1234', words: NO_ANSWERS },
  {
    name: 'no marker',
    link: googleLink(`&entry.1234567890=${ENCODED.yamada}`),
    words: '「けっか」と入れた質問が見つかりません。結果を入れる質問の答えに「けっか」と入れてください。' +
      '番号・点数・まちがえた問題も別の質問に入れるなら、それぞれ「ばんごう」「てんすう」「まちがい」と入れます。',
  },
];

// What the page shows of the form: the field, its words, and what the
// print page's own address keeps of it.
const formShown = (driver) =>
  driver.evaluate(() => ({
    field: document.getElementById('form-link').value,
    words: document.getElementById('form-reading').textContent,
    kept: new URLSearchParams(location.search).get('form'),
  }));

// The link pasted as a teacher pastes it: the field's text replaced in one
// input, as a paste is, with no button after it.
async function pasteForm(driver, link) {
  await driver.click('form-link');
  await driver.press('Control+a');
  await driver.press('Backspace');
  if (link) await driver.insertText(link);
}

test('a form\'s pre-filled link is read as it is pasted: a Google and a Microsoft form reach every code, any other link none', async ({ driver }) => {
  const folder = ownDrill(driver) ?? SCHOOL;
  await openPrint(driver, `?problems=3&sheets=2&from=11&answers=1${someDrill(driver)}`);
  const plain = [11, 12].map((n) => [n, [sheetAddress(folder, n, 3)]]);
  const cases = [
    ...Object.entries(FORMS).map(([name, form]) => ({ name, ...form })),
    ...REFUSED_LINKS,
  ];
  for (const { name, link, code, words } of cases) {
    await pasteForm(driver, link);
    const shown = { field: link, words: `${words}${code ? TAKEN_WORDS : REFUSED_WORDS}`, kept: code ? link : null };
    await poll(() => formShown(driver), { message: name }).toEqual(shown);
    const { sheets, keys } = await codesShown(driver);
    expect(sheets, name).toEqual(code ? [11, 12].map((n) => [n, [`${sheetAddress(folder, n, 3)}&form=${code}`]]) : plain);
    expect(keys, name).toEqual([]);
    expect((await settingsShown(driver)).notes, name).toEqual([]);
  }
  // Emptied, the page is as it was before any form: no words, no form in
  // the codes or the address.
  await pasteForm(driver, '');
  await poll(() => formShown(driver)).toEqual({ field: '', words: '', kept: null });
  expect((await codesShown(driver)).sheets).toEqual(plain);
  expect(await driver.evaluate(() => document.querySelectorAll('#form-reading *').length)).toBe(0);
});

// The print page's own address keeps the form, as it keeps every setting:
// a reload or a bookmark gives the same field, words and codes. A link
// the rules refuse, given in the address, is shown to be mended and kept
// nowhere.
test('a reload keeps the form\'s link in its field, and a refused one given in the address reaches no code', async ({ driver }) => {
  const folder = ownDrill(driver) ?? SCHOOL;
  const { link, code, words } = FORMS.microsoft;
  await openPrint(driver, `?problems=4&ops=sub&sheets=1&from=205&answers=0&hints=0${someDrill(driver)}`);
  await pasteForm(driver, link);
  const taken = { field: link, words: `${words}${TAKEN_WORDS}`, kept: link };
  await poll(() => formShown(driver)).toEqual(taken);
  const printed = [[205, [`${sheetAddress(folder, 205, 4, { ops: 'sub', quiz: true })}&form=${code}`]]];
  expect((await codesShown(driver)).sheets).toEqual(printed);

  await openPrint(driver, await driver.evaluate(() => location.search));
  expect(await formShown(driver)).toEqual(taken);
  expect((await codesShown(driver)).sheets).toEqual(printed);
  expect(await settingsShown(driver)).toMatchObject({ ops: 'sub', quiz: true, from: '205' });

  const forged = `https://docs.google.com.example.net/forms/d/e/${GOOGLE_ID}/viewform?entry.1=${ENCODED.kekka}`;
  await openPrint(driver, `?problems=4&sheets=1&from=205&answers=0&form=${encodeURIComponent(forged)}${someDrill(driver)}`);
  expect(await formShown(driver)).toEqual({ field: forged, words: `${NOT_A_FORMS_HOST}${REFUSED_WORDS}`, kept: null });
  expect((await codesShown(driver)).sheets).toEqual([[205, [sheetAddress(folder, 205, 4)]]]);
});

// What an engine that cannot print draws of the path (WebKitGTK, the
// engine of every iPad browser): the sheet's code, drawn large on screen,
// reads back as its address. The others' drawing is read from paper.
test('a sheet\'s code as the browser draws it reads back as the sheet\'s address', async ({ driver }, testInfo) => {
  test.skip(printable(driver), 'its drawing is printed and read back from paper');
  await driver.setViewport({ width: 420, height: 420 });
  await openPrint(driver, `?problems=3&sheets=1&from=4242&answers=0${someDrill(driver)}`);
  await driver.evaluate(() => {
    const figure = document.querySelector('.sheet .check').cloneNode(true);
    const code = figure.querySelector('.code');
    for (const [element, style] of [
      [figure, { position: 'fixed', left: '0', top: '0', margin: '0', padding: '20px', background: '#fff', zIndex: '1' }],
      [code, { width: '360px', height: '360px' }],
    ]) Object.assign(element.style, style);
    document.body.append(figure);
    scrollTo(0, 0);
    return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  });
  const shot = await driver.screenshot();
  await testInfo.attach('the code drawn', { body: shot, contentType: 'image/png' });
  expect(codesInScreenshot(shot)).toEqual([sheetAddress(ownDrill(driver) ?? SCHOOL, 4242, 3)]);
});

// The code sits in the top right corner, on the paper well inside what any
// printer prints, big enough a module for a camera, and clear of the title,
// the number, the name line and every problem; it ends above the header's
// rule, so the problems keep their own room beneath it. The long address
// is the longest a class set's sheets keep their 0.7 mm at; a form makes
// the code larger.
test('the code stands in the sheet\'s corner clear of its words and problems, and leaves the problems their room', async ({ driver }) => {
  await driver.setViewport({ width: 1280, height: 720 });
  const drills = [someDrill(driver), `&drill=${encodeURIComponent(SCHOOL)}`, `&drill=${encodeURIComponent(LONGEST_AT_0_7)}`,
    // A code grown for a form to 48 mm, keeping 0.7 mm a module.
    `&drill=${encodeURIComponent(SCHOOL)}&form=${encodeURIComponent(FORMS.microsoft.link)}`];
  for (const [problems, drill] of [[1, drills[0]], [12, drills[1]], [20, drills[0]], [20, drills[2]], [20, drills[3]], [1, drills[3]]]) {
    await openPrint(driver, `?problems=${problems}&ops=sub&sheets=1&from=99999&answers=0${drill}&hints=0`);
    const layout = await driver.evaluate(() => {
      const sheet = document.querySelector('.sheet');
      const origin = sheet.getBoundingClientRect();
      const mm = 25.4 / 96;
      const box = (e) => {
        const r = e.getBoundingClientRect();
        return { left: (r.left - origin.left) * mm, top: (r.top - origin.top) * mm, right: (r.right - origin.left) * mm,
          bottom: (r.bottom - origin.top) * mm };
      };
      const code = sheet.querySelector('.code');
      const words = [sheet.querySelector('.title').firstChild, sheet.querySelector('.number')].map((node) => {
        const range = document.createRange();
        range.selectNodeContents(node);
        return range;
      });
      return {
        paper: box(sheet),
        code: box(code),
        check: box(sheet.querySelector('.check')),
        modules: code.viewBox.baseVal.width,
        quiet: (({ x, y, width, height }) => [x, y, code.viewBox.baseVal.width - x - width, code.viewBox.baseVal.height - y - height])(code.querySelector('path').getBBox()),
        who: box(sheet.querySelector('.who')),
        head: box(sheet.querySelector('.sheet-head')),
        others: [...words, sheet.querySelector('.who'), ...sheet.querySelectorAll('.problem')].map(box),
      };
    });
    const where = `${problems} problems${drill}`;
    const { paper, code, check } = layout;
    expect(code.right - code.left, where).toBeCloseTo(code.bottom - code.top, 1);
    // Modules a camera reads on a photocopy shrunk to two pages a sheet.
    expect((code.right - code.left) / layout.modules, where).toBeGreaterThanOrEqual(0.7);
    expect(layout.quiet, `${where}: a quiet zone of four modules`).toEqual([4, 4, 4, 4]);
    // In the top right quarter of the paper, 5 mm or more inside its edges.
    expect(code.top, where).toBeGreaterThanOrEqual(5);
    expect(paper.right - code.right, where).toBeGreaterThanOrEqual(5);
    expect(code.left, where).toBeGreaterThan(paper.right / 2);
    expect(check.bottom, `${where}: the code and its caption above the header's rule`).toBeLessThanOrEqual(layout.head.bottom + 0.01);
    const overlaps = layout.others.filter((o) => o.left < check.right && check.left < o.right && o.top < check.bottom && check.top < o.bottom);
    expect(overlaps, where).toEqual([]);
  }
});

// How large a module each length of address gets, and what the page says
// when they grow too small for a camera: 0.8 mm up to some 80 characters
// of the code's address, no less than 0.7 mm up to 122, then smaller in a
// corner of the same size, and a note below 0.5 mm (some 290).
test('a longer address keeps its modules large enough for a camera, and one too long is said so before printing', async ({ driver }) => {
  await driver.setViewport({ width: 1280, height: 720 });
  const folder = (length) => `https://school.example/${'t'.repeat(length - 'https://school.example/'.length - 1)}/`;
  for (const { length, module, note } of [
    { length: 31, module: [0.79, 0.8] },
    { length: 60, module: [0.7, 0.8] },
    { length: 81, module: [0.7, 0.8] },
    { length: 90, module: [0.6, 0.7] },
    { length: 200, module: [0.5, 0.6] },
    { length: 260, module: [0.45, 0.5], note: true },
  ]) {
    const drill = folder(length);
    expect(drill.length).toBe(length);
    await openPrint(driver, `?problems=20&ops=sub&sheets=1&from=99999&answers=0&hints=0&drill=${encodeURIComponent(drill)}`);
    const mm = await codeModuleMm(driver);
    const where = `${length} characters: ${mm.toFixed(3)} mm`;
    expect(mm, where).toBeGreaterThanOrEqual(module[0]);
    expect(mm, where).toBeLessThanOrEqual(module[1] + 0.001);
    const { notes } = await settingsShown(driver);
    expect(notes, where).toEqual(note ? [expect.stringMatching(/^ドリルのアドレス（URL）が長いので、答え合わせの QR コードの点が 0\.4\d mm と小さく/)] : []);
  }
});

// The form in short makes the code's address longer (80 to 230
// characters): the code grows, up to 50 mm, to keep its modules at 0.7 mm,
// which a copy shrunk to two pages a sheet still reads, and the problems
// stay whole beneath it. Where even that corner is too small, with four
// Microsoft questions marked (32 characters each) and a drill's address
// of 300 characters, the note names the form too and what makes it
// shorter. The form taken away, the code is as it was.
test('with a form the codes grow to keep modules a camera reads, and a form that makes them too small is said so', async ({ driver }) => {
  await driver.setViewport({ width: 1280, height: 720 });
  const four = msLink(`&r${MS_KEYS[0]}=${ENCODED.kekka}&r${MS_KEYS[1]}=${ENCODED.bangou}&r${MS_KEYS[2]}=${ENCODED.tensuu}&r${MS_KEYS[3]}=${ENCODED.machigai}`);
  const far = `https://school.example/${'t'.repeat(300 - 'https://school.example/'.length - 1)}/`;
  for (const { name, drill, link, module, code, note } of [
    { name: 'no form', drill: SCHOOL, link: '', module: [0.79, 0.8], code: [30, 38] },
    { name: 'the Google form', drill: SCHOOL, link: FORMS.google.link, module: [0.7, 0.71], code: [38, 50] },
    { name: 'the Microsoft form', drill: SCHOOL, link: FORMS.microsoft.link, module: [0.7, 0.71], code: [38, 50] },
    { name: 'four Microsoft questions', drill: SCHOOL, link: four, module: [0.6, 0.7], code: [50, 50] },
    { name: 'four Microsoft questions and a long drill\'s address', drill: far, link: four, module: [0.4, 0.5], code: [50, 50], note: true },
  ]) {
    await openPrint(driver, `?problems=20&ops=sub&sheets=1&from=99999&answers=0&hints=0&drill=${encodeURIComponent(drill)}`);
    await pasteForm(driver, link);
    await poll(() => formShown(driver), { message: name }).toMatchObject({ kept: link || null });
    const mm = await codeModuleMm(driver);
    const side = await driver.evaluate(() => (document.querySelector('.sheet .code').getBoundingClientRect().width * 25.4) / 96);
    const where = `${name}: ${mm.toFixed(3)} mm a module, ${side.toFixed(1)} mm`;
    expect(mm, where).toBeGreaterThanOrEqual(module[0] - 0.001);
    expect(mm, where).toBeLessThanOrEqual(module[1] + 0.001);
    expect(side, where).toBeGreaterThanOrEqual(code[0] - 0.1);
    expect(side, where).toBeLessThanOrEqual(code[1] + 0.1);
    expect(await problemsClipped(driver), where).toEqual([]);
    const { notes } = await settingsShown(driver);
    expect(notes, where).toEqual(note ? [expect.stringMatching(new RegExp(
      '^ドリルのアドレス（URL）と結果を集めるフォームをあわせると長いので、答え合わせの QR コードの点が 0\\.(4\\d|50) mm と小さく、' +
      'カメラで読み取れないことがあります。フォームで「けっか」のほかに結果を入れる質問'))] : []);
  }
  await pasteForm(driver, '');
  await poll(() => settingsShown(driver)).toMatchObject({
    notes: [expect.stringMatching(/^ドリルのアドレス（URL）が長いので、答え合わせの QR コードの点が 0\.(4\d|50) mm と小さく/)],
  });
  expect(await codeModuleMm(driver)).toBeLessThan(0.5);
});

// Each sheet's code read from the paper as a tablet's camera meets it: the
// PDF made a picture at 150 dpi, and photocopies of it shrunk to B5 and to
// two pages a sheet, blurred, turned and kept as JPEG (camera_codes.py).
// ZXing, as phones and tablets read, reads every one, zbar the one as
// printed; with a school's short address and a long one of 90 characters,
// on the longest of the sheets' addresses.
test('each sheet\'s code reads from the paper, its copies shrunk to B5 and to two pages a sheet', async ({ driver }, testInfo) => {
  test.skip(!printable(driver), PRINT_SKIP);
  // Two PDFs made pictures at 150 dpi, each copied, blurred, turned and
  // read by two readers: some 15 s of computing on a quiet machine, over a
  // minute with two other suites beside it on the same two cores.
  test.setTimeout(300_000);
  for (const [name, drill] of [['short', SCHOOL], ['long', LONG]]) {
    await openPrint(driver, `?problems=20&ops=sub&sheets=2&from=99998&answers=1&hints=0&drill=${encodeURIComponent(drill)}`);
    const file = await printToPdf(driver, testInfo, `camera-${name}.pdf`);
    const pictures = testInfo.outputPath(`camera-${name}`);
    const read = JSON.parse(execFileSync('/usr/bin/python3', [CAMERA, file, pictures], { encoding: 'utf8', timeout: 120_000 }));
    const wanted = [...[99998, 99999].map((n) => [sheetAddress(drill, n, 20, { ops: 'sub', quiz: true })]), [], []];
    expect(read, `${name} address, ${drill.length} characters`).toEqual({
      '150 dpi': { zxing: wanted, zbar: wanted },
      'B5 copy': { zxing: wanted },
      '2-up copy': { zxing: wanted },
    });
    await testInfo.attach(`the 2-up copy, ${name} address`, { path: path.join(pictures, 'page1-2-up-copy.jpg'), contentType: 'image/jpeg' });
  }
});

// The same with the teacher's form in every code: a Google form with two
// questions marked, and a Microsoft form with two (each of its question
// names is 32 characters), on the longest of the sheets' addresses, their
// codes grown to keep 0.7 mm a module. Read back, each code holds the form
// in short exactly as the rules wrote it, and every problem is whole on
// its page beneath the larger code.
test('each sheet\'s code with a Google or a Microsoft form reads from the paper and its copies, the form whole', async ({ driver }, testInfo) => {
  test.skip(!printable(driver), PRINT_SKIP);
  // As above, two PDFs through two readers.
  test.setTimeout(300_000);
  // A window as wide as a sheet, where the preview is drawn as printed.
  await driver.setViewport({ width: 1280, height: 720 });
  for (const [name, { link, code }] of [['google', FORMS.google], ['microsoft', FORMS.microsoft]]) {
    const query = `?problems=20&ops=sub&sheets=2&from=99998&answers=1&hints=0&drill=${encodeURIComponent(SCHOOL)}`;
    await openPrint(driver, `${query}&form=${encodeURIComponent(link)}`);
    expect(await codeModuleMm(driver), name).toBeGreaterThanOrEqual(0.7 - 0.001);
    const file = await printToPdf(driver, testInfo, `camera-${name}.pdf`);
    expect(readSheets(file).map((sheet) => [sheet.number, sheet.problems.length]), name)
      .toEqual([99998, 99999, 99998, 99999].map((n) => [n, 20]));
    const pictures = testInfo.outputPath(`camera-${name}`);
    const read = JSON.parse(execFileSync('/usr/bin/python3', [CAMERA, file, pictures], { encoding: 'utf8', timeout: 120_000 }));
    const wanted = [...[99998, 99999].map((n) => [`${sheetAddress(SCHOOL, n, 20, { ops: 'sub', quiz: true })}&form=${code}`]), [], []];
    expect(read, `${name} form, ${wanted[0][0].length} characters`).toEqual({
      '150 dpi': { zxing: wanted, zbar: wanted },
      'B5 copy': { zxing: wanted },
      '2-up copy': { zxing: wanted },
    });
    await testInfo.attach(`the 2-up copy, ${name} form`, { path: path.join(pictures, 'page1-2-up-copy.jpg'), contentType: 'image/jpeg' });
  }
});

// The QR code maker is the pinned package's file as it is, and its licence
// goes out beside it: in the site, and inside the print page in one file.
test('the QR code maker is the pinned npm package\'s file, and its licence goes with it', async ({ printPage, baseURL }, testInfo) => {
  test.skip(testInfo.project.name !== 'chromium', 'a check of files, the same in every engine');
  const require = createRequire(import.meta.url);
  const vendored = readFileSync(new URL('../../web/vendor/qrcodegen.js', import.meta.url));
  expect(vendored.equals(readFileSync(require.resolve('nayuki-qr-code-generator')))).toBe(true);
  const lock = JSON.parse(readFileSync(new URL('../../package-lock.json', import.meta.url), 'utf8'));
  const pinned = JSON.parse(readFileSync(new URL('../../package.json', import.meta.url), 'utf8')).dependencies;
  expect(pinned['nayuki-qr-code-generator']).toBe(lock.packages['node_modules/nayuki-qr-code-generator'].version);

  const notices = ['Copyright (c) Project Nayuki. (MIT License)', 'Copyright (c) 2022 Kirill Maltsev'];
  let licence;
  if (printPage === 'print.html') {
    licence = readFileSync(path.join(process.env.TEMARIK_SITE ?? 'build-web/site', 'qrcodegen-LICENSE.txt'), 'utf8');
  } else {
    const page = readFileSync(fileURLToPath(new URL(printPage, baseURL)), 'utf8');
    licence = page.slice(page.lastIndexOf('</html>'));
  }
  for (const notice of notices) expect(licence).toContain(notice);
});

// Whatever a teacher or a link puts in the address, the page draws sheets
// from settings in range and says in words what it changed.
const ADDRESSES = [
  {
    query: '?problems=abc&sheets=100000&from=-5&answers=x',
    settings: { problems: '12', sheets: '40', from: '1', answers: true },
    notes: ['「abc」', '100000', '-5', 'answers'],
  },
  {
    query: '?problems=0&sheets=0&from=99999&answers=0',
    settings: { problems: '1', sheets: '1', from: '99999', answers: false },
    notes: ['0', '0'],
  },
  { query: '?sheets=40&from=99990', settings: { sheets: '40', from: '99960' }, notes: ['99990'] },
  {
    query: '?problems=%EF%BC%91%EF%BC%90&sheets=2.5&from=1e3',
    settings: { problems: '10', sheets: '1' },
    notes: ['「2.5」', '「1e3」'],
  },
  { query: '?problems=%3Cb%3E20&from=', settings: { problems: '12' }, notes: ['「<b>20」', '空'] },
  { query: '?problems=5&ops=sub&sheets=2&from=3&hints=0', settings: { problems: '5', ops: 'sub', quiz: true }, notes: [] },
  { query: '?ops=%EF%BC%A1%EF%BC%A4%EF%BC%A4%20&hints=1', settings: { ops: 'add', quiz: false }, notes: [] },
  { query: '?ops=mul&hints=no', settings: { ops: 'both', quiz: false }, notes: ['「mul」', 'hints'] },
  { query: '?ops=both', settings: { ops: 'both' }, notes: [] },
];

test('settings out of range or not numbers are brought into range and said so', async ({ driver }) => {
  for (const { query, settings, notes } of ADDRESSES) {
    await openPrint(driver, query);
    const shown = await settingsShown(driver);
    expect(shown, query).toMatchObject(settings);
    // From disk the last note says why the sheets carry no code.
    const words = ownDrill(driver) ? notes : [...notes, NO_DRILL_WORDS];
    expect(shown.notes.length, query).toBe(words.length);
    words.forEach((word, i) => expect(shown.notes[i], query).toContain(word));
    expect(shown.address, query).toEqual({
      problems: shown.problems,
      ...(shown.ops === 'both' ? {} : { ops: shown.ops }),
      sheets: shown.sheets,
      from: shown.from,
      answers: shown.answers ? '1' : '0',
      ...(shown.quiz ? { hints: '0' } : {}),
    });
    expect(shown.pages, query).toBe(Number(shown.sheets) * (shown.answers ? 2 : 1));
    expect(shown.problemsDrawn, query).toBe(Number(shown.problems));
  }
  expect(await driver.evaluate(() => document.querySelectorAll('#notes b').length)).toBe(0);
});

test('with no settings the page opens with its own sheet number and keeps it in the address', async ({ driver }) => {
  await openPrint(driver, '');
  const shown = await settingsShown(driver);
  const notes = ownDrill(driver) ? [] : [expect.stringContaining(NO_DRILL_WORDS)];
  expect(shown).toMatchObject({ problems: '12', sheets: '1', answers: true, notes, pages: 2 });
  expect(Number(shown.from)).toBeGreaterThanOrEqual(1);
  expect(Number(shown.from)).toBeLessThanOrEqual(99999);
  expect(shown.address.from).toBe(shown.from);
});

// Tab from field to field, typing, and Enter on 印刷: the whole page by
// keyboard, each change drawn and kept in the address.
test('a teacher sets the sheets by keyboard alone and prints them', async ({ driver }) => {
  await openPrint(driver, '?problems=12&sheets=1&from=5&answers=1');
  await driver.evaluate(() => {
    window.print = () => { document.documentElement.dataset.printed = String(document.querySelectorAll('.sheet').length); };
  });
  const focused = () => driver.evaluate(() => document.activeElement?.id);
  const order = [];
  for (let i = 0; i < 9; ++i) {
    await driver.press('Tab');
    order.push(await focused());
  }
  expect(order).toEqual(['problems', 'ops-both', 'sheets', 'from', 'answers', 'drill', 'quiz', 'form-link', 'print']);

  // The quiz on, the keys off, new numbers, and subtraction alone, by the
  // arrow keys of the choice.
  await driver.press('Shift+Tab');
  await driver.press('Shift+Tab');
  await driver.press('Space');
  await driver.press('Shift+Tab');
  await driver.press('Shift+Tab');
  await driver.press('Space');
  for (const [field, value] of [['from', '90'], ['sheets', '3']]) {
    await driver.press('Shift+Tab');
    expect(await focused()).toBe(field);
    await driver.press('Control+a');
    await driver.type(value);
  }
  await driver.press('Shift+Tab');
  expect(await focused()).toBe('ops-both');
  await driver.press('ArrowRight');
  await driver.press('ArrowRight');
  expect(await focused()).toBe('ops-sub');
  await driver.press('Shift+Tab');
  expect(await focused()).toBe('problems');
  await driver.press('Control+a');
  await driver.type('20');
  await driver.press('Tab');
  expect(await focused()).toBe('ops-sub');
  await poll(() => settingsShown(driver)).toMatchObject({
    address: { problems: '20', ops: 'sub', sheets: '3', from: '90', answers: '0', hints: '0' },
    ops: 'sub',
    quiz: true,
    pages: 3,
    problemsDrawn: 20,
  });
  for (let i = 0; i < 7; ++i) await driver.press('Tab');
  expect(await focused()).toBe('print');
  await driver.press('Enter');
  await poll(() => driver.evaluate(() => document.documentElement.dataset.printed)).toBe('3');
});

test('once visited, the print page opens and draws its sheets with the server gone', async ({ driver }) => {
  test.skip(driver.printPage !== 'print.html', 'the print page in one file is its own offline copy');
  const site = await serveSite();
  await openPrint(driver, '?problems=5&sheets=1&from=7', site.url, 'print.html');
  // Whether the worker controls the page, and what it has not kept yet.
  const kept = () => driver.evaluate(async () => {
    const icon = document.querySelector('link[rel~=icon]').href;
    const loaded = performance.getEntriesByType('resource').map((e) => e.name);
    const wanted = [location.href, icon, ...loaded.filter((url) => !url.endsWith('/sw.js'))];
    const found = await Promise.all(wanted.map((url) => caches.match(url, { ignoreSearch: true })));
    return [Boolean(navigator.serviceWorker.controller), ...wanted.filter((u, i) => !found[i])];
  });
  await poll(kept, { message: 'the print page kept offline', timeout: 20_000 }).toEqual([true]);
  await site.stop();

  await openPrint(driver, '?problems=6&sheets=2&from=8&answers=1', site.url, 'print.html');
  expect(await settingsShown(driver)).toMatchObject({ pages: 4, problemsDrawn: 6, notes: [] });
});

// The drill's address field's hint beneath the field: on one line on a
// computer's window, 1024 px wide and wider, and on a phone, where it
// takes what lines it needs.
for (const viewport of [{ width: 1024, height: 768 }, { width: 1280, height: 720 }, { width: 1920, height: 1080 }, { width: 390, height: 844 }]) {
  test(`at ${viewport.width}×${viewport.height} the drill's address hint stands beneath its field${viewport.width >= 1024 ? ', on one line' : ''}`, async ({ driver }) => {
    test.skip(driver.engine === 'webkitgtk' && viewport.width < 447, 'MiniBrowser\'s window is never narrower than 447 px');
    await driver.setViewport(viewport);
    await openPrint(driver, '?problems=12&sheets=1&from=3');
    const { field, hint, lines } = await driver.evaluate(() => {
      const box = (e) => (({ left, top, right, bottom }) => ({ left, top, right, bottom }))(e.getBoundingClientRect());
      const about = document.getElementById('about-drill');
      const range = document.createRange();
      range.selectNodeContents(about);
      const tops = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
      return { field: box(document.getElementById('drill')), hint: box(about), lines: tops.size };
    });
    expect(hint.top).toBeGreaterThanOrEqual(field.bottom - 0.5);
    expect(hint.right).toBeLessThanOrEqual(viewport.width);
    if (viewport.width >= 1024) expect(lines).toBe(1);
  });
}

// On a phone, a tablet held upright or a laptop, the settings and every
// sheet of the preview fit the width: nothing sticks out to the right,
// which would let the page scroll sideways (no part of it clips).
for (const viewport of [{ width: 360, height: 740 }, { width: 768, height: 1024 }, { width: 1280, height: 720 }]) {
  test(`at ${viewport.width}×${viewport.height} the preview shows whole sheets, none wider than the screen`, async ({ driver }) => {
    await driver.setViewport(viewport);
    await openPrint(driver, '?problems=20&sheets=2&from=3');
    const fit = await driver.evaluate(() => ({
      sideways: document.documentElement.scrollWidth - document.documentElement.clientWidth,
      sheets: document.querySelectorAll('.sheet').length,
    }));
    expect(fit).toEqual({ sideways: 0, sheets: 4 });
  });
}
