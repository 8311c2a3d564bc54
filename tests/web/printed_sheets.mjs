// Printed sheets read back from their PDF with poppler's tools, as a
// teacher's printer would take them: the pages, the faces, and on each page
// its title, its number and every problem's rows, worked out from the words
// where they stand.
import { execFileSync } from 'node:child_process';

const run = (tool, ...args) => execFileSync(tool, args, { encoding: 'utf8' });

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

// The words of every page with where they stand, in points from the top left.
function pageWords(file) {
  const xml = run('pdftotext', '-bbox', file, '-');
  return xml.split('<page ').slice(1).map((page) => {
    const width = Number(page.match(/width="([\d.]+)"/)[1]);
    const words = [...page.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)<\/word>/g)]
      .map(([, x, y, text]) => ({ x: Number(x), y: Number(y), text }));
    return { width, words };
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
// row, which is empty on a sheet and holds both results on a key.
function problemFrom(rows, where) {
  const [first, second, answer, ...more] = rows;
  const row1 = first?.match(/^(-?\d*)χ([+-]\d*)ｙ$/);
  const row2 = second?.match(/^([＋－])\)(-?\d*)χ([+-]\d*)ｙ$/);
  const result = answer?.match(/^(?:(-?\d+)χ([+-]\d+)ｙ|χｙ)$/);
  if (!row1 || !row2 || !result || more.length) throw new Error(`${where}: not a problem: ${JSON.stringify(rows)}`);
  return {
    sign: row2[1] === '＋' ? 1 : -1,
    a1: xCoefficient(row1[1]),
    b1: yCoefficient(row1[2]),
    a2: xCoefficient(row2[2]),
    b2: yCoefficient(row2[3]),
    answer: result[1] === undefined ? null : { x: Number(result[1]), y: Number(result[2]), yText: result[2] },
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
