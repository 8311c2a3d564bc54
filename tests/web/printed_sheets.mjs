// Printed sheets read back from their PDF with poppler's tools, as a
// teacher's printer would take them: the pages, the faces, and on each page
// its title, its number and every problem's rows, worked out from the words
// where they stand; and the QR codes on each page, read by zbar from the
// page as a picture, as a tablet's camera sees the paper.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

const run = (tool, ...args) => execFileSync(tool, args, { encoding: 'utf8' });

// What zbar reads in a picture: each QR code's text, none when it finds
// none (its exit status 4). It writes a harmless D-Bus warning where no
// system bus runs, which is let by.
export function codesInPicture(file) {
  try {
    return execFileSync('zbarimg', ['--raw', '-q', '-Sdisable', '-Sqrcode.enable', file], {
      encoding: 'utf8',
      stdio: ['ignore', 'pipe', 'ignore'],
    }).split('\n').filter(Boolean);
  } catch (error) {
    if (error.status === 4) return [];
    throw error;
  }
}

function inScratch(work) {
  const dir = mkdtempSync(path.join(tmpdir(), 'temarik-codes-'));
  try {
    return work(dir);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The codes of every page, in page order: each page made a picture at
// 150 dpi, about what a tablet's camera makes of a sheet at arm's length.
export function pdfCodes(file) {
  return inScratch((dir) => {
    run('pdftoppm', '-r', '150', '-png', file, path.join(dir, 'page'));
    const number = (name) => Number(name.match(/-(\d+)\.png$/)[1]);
    return readdirSync(dir).sort((a, b) => number(a) - number(b)).map((name) => codesInPicture(path.join(dir, name)));
  });
}

// The codes in an SVG picture the page made (its markup), drawn by librsvg
// on white at 8 pixels a unit of its viewBox.
export function codesInSvg(markup) {
  return inScratch((dir) => {
    const svg = markup.includes('xmlns=') ? markup : markup.replace('<svg', '<svg xmlns="http://www.w3.org/2000/svg"');
    const square = svg.match(/viewBox="0 0 (\d+) \1"/);
    if (!square) throw new Error(`not a square picture: ${svg.slice(0, 120)}`);
    const side = Number(square[1]);
    writeFileSync(path.join(dir, 'code.svg'), svg);
    run('rsvg-convert', '-w', String(8 * side), '-h', String(8 * side), '-b', 'white',
      '-o', path.join(dir, 'code.png'), path.join(dir, 'code.svg'));
    return codesInPicture(path.join(dir, 'code.png'));
  });
}

// The codes in a screenshot (PNG bytes).
export function codesInScreenshot(png) {
  return inScratch((dir) => {
    writeFileSync(path.join(dir, 'shot.png'), png);
    return codesInPicture(path.join(dir, 'shot.png'));
  });
}

export function pdfPages(file) {
  const info = run('pdfinfo', file);
  const [, width, height] = info.match(/Page size:\s+([\d.]+) x ([\d.]+) pts/);
  return { count: Number(info.match(/Pages:\s+(\d+)/)[1]), width: Number(width), height: Number(height) };
}

// Each face the PDF names: its name and whether it is embedded.
export function pdfFonts(file) {
  return run('pdffonts', file)
    .split('\n')
    .slice(2)
    .filter(Boolean)
    .map((line) => {
      const fields = line.trim().split(/\s+/);
      return { name: fields[0].replace(/^[A-Z]{6}\+/, ''), embedded: fields.at(-5) === 'yes' };
    });
}

// The words of every page with where they stand, in points from the top
// left: x and y their top left corner, right and bottom the others.
function pageWords(file) {
  const xml = run('pdftotext', '-bbox', file, '-');
  return xml.split('<page ').slice(1).map((page) => {
    const width = Number(page.match(/width="([\d.]+)"/)[1]);
    const words = [...page.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)]
      .map(([, x, y, right, bottom, text]) => ({ x: Number(x), y: Number(y), right: Number(right), bottom: Number(bottom), text }));
    return { width, words };
  });
}

// A page as a grey picture (poppler's PGM) at `dpi`: its width, height and
// one byte a pixel, 0 black.
function greyPages(file, dpi) {
  return inScratch((dir) => {
    run('pdftoppm', '-r', String(dpi), '-gray', file, path.join(dir, 'page'));
    const number = (name) => Number(name.match(/-(\d+)\.pgm$/)[1]);
    return readdirSync(dir).sort((a, b) => number(a) - number(b)).map((name) => {
      const bytes = readFileSync(path.join(dir, name));
      const [header, width, height, max] = bytes.toString('latin1', 0, 40).match(/^P5\s+(\d+)\s+(\d+)\s+(\d+)\s/);
      if (max !== '255') throw new Error(`${name}: not 8-bit grey`);
      return { width: Number(width), height: Number(height), pixels: bytes.subarray(header.length) };
    });
  });
}

// How wide each blank of each answer row is on paper, in millimetres, as
// ink on the page: from its left edge to its right, measured in the band of
// the row's letters, the χ blank left of its χ and the ｙ blank between χ
// and ｙ. A page with no blanks (a key) has none.
export function answerBlanks(file) {
  const DPI = 300;
  const pictures = greyPages(file, DPI);
  return pageWords(file).map(({ width, words }, index) => {
    const { width: w, pixels } = pictures[index];
    const px = (pt) => Math.round((pt * DPI) / 72);
    const inkBetween = (left, right, top, bottom) => {
      let first = -1;
      let last = -1;
      for (let x = px(left); x < px(right); ++x) {
        for (let y = px(top); y <= px(bottom); ++y) {
          if (pixels[y * w + x] >= 128) continue;
          if (first < 0) first = x;
          last = x;
          break;
        }
      }
      return first < 0 ? 0 : ((last - first + 1) / DPI) * 25.4;
    };
    const rows = [];
    for (const half of [(word) => word.x < width / 2, (word) => word.x >= width / 2]) {
      const column = words.filter(half);
      for (const x of column.filter((word) => word.text === 'χ')) {
        const line = column.filter((word) => Math.abs(word.y - x.y) < 4);
        const y = line.find((word) => word.text === 'ｙ');
        // Only an answer row of a sheet holds nothing but the two letters.
        if (line.length !== 2 || !y) continue;
        const band = [x.y - 2, x.bottom + 2];
        rows.push({ y: x.y, widths: [inkBetween(x.x - 30 / 25.4 * 72, x.x - 0.2, ...band), inkBetween(x.right + 0.2, y.x - 0.2, ...band)] });
      }
    }
    return rows.sort((a, b) => a.y - b.y).map((row) => row.widths);
  });
}

// The words as lines, top to bottom, each joined left to right.
function lines(words) {
  const sorted = [...words].sort((a, b) => a.y - b.y || a.x - b.x);
  const out = [];
  for (const word of sorted) {
    const line = out.at(-1);
    if (line && word.y - line.y < 4) line.words.push(word);
    else out.push({ y: word.y, words: [word] });
  }
  return out.map((line) => line.words.sort((a, b) => a.x - b.x).map((w) => w.text).join(''));
}

const xCoefficient = (t) => (t === '' ? 1 : t === '-' ? -1 : Number(t));
const yCoefficient = (t) => (t === '+' ? 1 : t === '-' ? -1 : Number(t));

// One problem's rows as printed: row 1, the mark with row 2, and the answer
// row, which is empty on a sheet (its blanks leave "χｙ") and holds both
// results on a key, written as the rows write their coefficients.
function problemFrom(rows, where) {
  const [first, second, answer, ...more] = rows;
  const row1 = first?.match(/^(-?\d*)χ([+-]\d*)ｙ$/);
  const row2 = second?.match(/^([＋－])\)(-?\d*)χ([+-]\d*)ｙ$/);
  const result = answer?.match(/^(-?\d*)χ([+-]\d*|)ｙ$/);
  if (!row1 || !row2 || !result || more.length) throw new Error(`${where}: not a problem: ${JSON.stringify(rows)}`);
  const blank = answer === 'χｙ';
  if (!blank && result[2] === '') throw new Error(`${where}: a key's ｙ without its sign: ${answer}`);
  return {
    sign: row2[1] === '＋' ? 1 : -1,
    a1: xCoefficient(row1[1]),
    b1: yCoefficient(row1[2]),
    a2: xCoefficient(row2[2]),
    b2: yCoefficient(row2[3]),
    answer: blank ? null : { x: xCoefficient(result[1]), y: yCoefficient(result[2]), xText: result[1], yText: result[2] },
  };
}

// Every page: its title line, its number, and its problems in the order of
// their labels (1), (2), … down the left column and then the right.
export function readSheets(file) {
  return pageWords(file).map(({ width, words }, index) => {
    const labels = words.filter((w) => /^\(\d+\)$/.test(w.text));
    const top = Math.min(...labels.map((l) => l.y)) - 4;
    const head = lines(words.filter((w) => w.y < top));
    const columns = [labels.filter((l) => l.x < width / 2), labels.filter((l) => l.x >= width / 2)];
    const problems = columns.flatMap((column, c) =>
      column.sort((a, b) => a.y - b.y).map((label, i) => {
        const below = column[i + 1]?.y ?? Infinity;
        const inside = words.filter((w) => w !== label && w.y >= label.y - 4 && w.y < below - 4 &&
          (c === 0 ? w.x < width / 2 : w.x >= width / 2));
        return { label: label.text, ...problemFrom(lines(inside), `page ${index + 1} ${label.text}`) };
      }));
    return { head: head.join(' '), number: Number(head.join(' ').match(/No\.(\d+)/)?.[1]), problems };
  });
}
