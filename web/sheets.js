// The print page's rules, compiled to WebAssembly (sheet_binding.cpp): the
// sheet of a number as a list of problems, each the texts that show it and
// its answer. The same number always gives the same sheet, for the same
// operations asked for.

// A problem's texts, in the order sheet_binding.cpp lays them out.
const TEXTS = ['operatorMark', 'a1Text', 'b1Text', 'a2Text', 'b2Text', 'resultX', 'resultY'];

// The operations a sheet may hold, as the rules number them: either, or
// one alone.
const OPERATIONS = { both: 0, add: 1, sub: 2 };

// Starts the module from its address or its bytes; resolves to
// makeSheet(number, problems, ops), ops one of OPERATIONS' names.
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
  return (number, problems, ops = 'both') => {
    if (!Object.prototype.hasOwnProperty.call(OPERATIONS, ops)) throw new Error(`no such operations: ${ops}`);
    const at = c.temarik_sheet(number, problems, OPERATIONS[ops]);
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
}

async function fetched(wasm) {
  const response = await fetch(wasm);
  if (!response.ok) throw new Error(`the print page's WebAssembly is not there (${response.status})`);
  return response.arrayBuffer();
}
