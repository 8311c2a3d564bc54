// The print page's rules, compiled to WebAssembly (sheet_binding.cpp): the
// sheet of a number as a list of problems, each the texts that show it and
// its answer (the same number always gives the same sheet, for the same
// operations asked for); the teacher's form read from its pasted link; and
// the address a sheet's code opens.

// A problem's texts, in the order sheet_binding.cpp lays them out.
const TEXTS = ['operatorMark', 'a1Text', 'b1Text', 'a2Text', 'b2Text', 'resultX', 'resultY'];

// The operations a sheet may hold, as the rules number them: either, or
// one alone.
const OPERATIONS = { both: 0, add: 1, sub: 2 };

// Starts the module from its address or its bytes; resolves to
//   makeSheet(number, problems, ops), ops one of OPERATIONS' names;
//   readFormLink(pasted): { taken, words, code }, code '' when not taken;
//   sheetAddress(folder, { number, problems, ops, hints, form }), form a
//     code readFormLink gave or '' for none; it throws on any other code.
export async function loadSheets(wasm) {
  const bytes = typeof wasm === 'string' || wasm instanceof URL ? await fetched(wasm) : wasm;
  // What the standard library may ask of its host; making a sheet reads no
  // clock and never stops.
  const imports = {
    env: { emscripten_notify_memory_growth() {} },
    wasi_snapshot_preview1: {
      clock_time_get: () => 0,
      proc_exit(code) {
        throw new Error(`the rules stopped (${code})`);
      },
    },
  };
  const { instance } = await WebAssembly.instantiate(bytes, imports);
  const c = instance.exports;
  c._initialize();

  const textAt = (at, length) => String.fromCharCode(...new Uint16Array(c.memory.buffer, at, length));
  // A text as the function at `at` gives it: where it starts, how long.
  const textFrom = (at) => textAt(...new Uint32Array(c.memory.buffer, at, 2));
  // The texts written where the rules read their input; the memory may
  // grow while it makes room, so it is looked at only after.
  const passIn = (...texts) => {
    const units = texts.join('');
    const at = c.temarik_input(units.length);
    const room = new Uint16Array(c.memory.buffer, at, units.length);
    for (let i = 0; i < units.length; ++i) room[i] = units.charCodeAt(i);
    return texts.map((text) => text.length);
  };
  const operation = (ops) => {
    if (!Object.prototype.hasOwnProperty.call(OPERATIONS, ops)) throw new Error(`no such operations: ${ops}`);
    return OPERATIONS[ops];
  };

  const readFormLink = (pasted) => {
    const at = c.temarik_read_form(...passIn(String(pasted)));
    const taken = new Uint32Array(c.memory.buffer, at, 1)[0] === 1;
    return { taken, words: textFrom(at + 4), code: textFrom(at + 12) };
  };
  const sheetAddress = (folder, { number, problems, ops = 'both', hints = true, form = '' }) => {
    const [folderLength, codeLength] = passIn(folder, form);
    const address = textFrom(c.temarik_sheet_address(folderLength, codeLength, number, problems, operation(ops), hints ? 1 : 0));
    if (!address) throw new Error(`no form the rules gave: ${form.slice(0, 40)}`);
    return address;
  };
  const makeSheet = (number, problems, ops = 'both') => {
    const at = c.temarik_sheet(number, problems, operation(ops));
    const count = new Uint32Array(c.memory.buffer, at, 1)[0];
    const words = new Uint32Array(c.memory.buffer, at + 4, count * TEXTS.length * 2);
    return Array.from({ length: count }, (_, i) => {
      const problem = {};
      TEXTS.forEach((name, t) => {
        const w = 2 * (i * TEXTS.length + t);
        problem[name] = textAt(words[w], words[w + 1]);
      });
      return problem;
    });
  };
  return { makeSheet, readFormLink, sheetAddress };
}

async function fetched(wasm) {
  const response = await fetch(wasm);
  if (!response.ok) throw new Error(`the print page's WebAssembly is not there (${response.status})`);
  return response.arrayBuffer();
}
