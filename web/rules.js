// The drill's rules, compiled to WebAssembly, as one JavaScript class: the
// window's events as methods, and the screen they leave as a plain object
// whose fields are the DrillScreen's. The WebAssembly exports a few C
// functions (binding.cpp); this is all the glue between them.

// The screen's texts, in the order binding.cpp lays them out.
const TEXTS = [
  'heading', 'operatorMark', 'a1Text', 'b1Text', 'a2Text', 'b2Text', 'text1', 'text2',
  'verdictMark', 'focusTo', 'row1Reading', 'row2Reading', 'operatorReading', 'verdictReading',
  'announcement', 'help', 'sheetLine', 'progress', 'practiceCaption', 'practiceLine',
  'resultLine', 'formAddress',
];
const FLAGS = ['drillShown', 'poseShown', 'nextShown', 'againShown', 'practiceShown', 'leaveShown'];
const BOXES = { Text1: 0, Text2: 1 };

const pressArgs = (press) =>
  press ? [press.pointer, press.sequence, press.at, press.interval] : [0, 0, 0, 0];

// Compiles and starts the rules from the WebAssembly's address, compiling
// as it arrives (from `response`, when the page has already asked for it),
// or from its bytes; resolves to { DrillBehaviour }.
export async function loadRules(wasm, response) {
  let memory;
  // The clocks the random source is seeded from, in nanoseconds: the time
  // of day (0) and a steady clock (1).
  const clock_time_get = (id, precision, out) => {
    const ms = id === 0 ? Date.now() : performance.now();
    new DataView(memory.buffer).setBigUint64(out, BigInt(Math.round(ms * 1e6)), true);
    return 0;
  };
  const imports = {
    env: { emscripten_notify_memory_growth() {} },
    wasi_snapshot_preview1: {
      clock_time_get,
      proc_exit(code) {
        throw new Error(`the rules stopped (${code})`);
      },
    },
  };
  const { instance } = await instantiate(wasm, imports, response);
  const c = instance.exports;
  memory = c.memory;
  c._initialize();

  // Reads `length` UTF-16 units at `at` as they are, a lone surrogate too.
  const textAt = (at, length) => {
    const units = new Uint16Array(memory.buffer, at, length);
    let text = '';
    for (let i = 0; i < length; i += 4096) text += String.fromCharCode(...units.subarray(i, i + 4096));
    return text;
  };
  // A text as binding.cpp lays it out: where it starts, and its length.
  const textFrom = (pointer) => textAt(...new Uint32Array(memory.buffer, pointer, 2));
  // Writes a text's UTF-16 units into the room the rules made for it at `at`.
  const writeAt = (at, text) => {
    const units = new Uint16Array(memory.buffer, at, text.length);
    for (let i = 0; i < text.length; ++i) units[i] = text.charCodeAt(i);
  };

  // A drill at the page's address, given its query (location.search): the
  // rules read its pairs as the browser reads them (drill_address.h), each
  // name and value after its length in two units; a printed sheet's
  // (`?sheet=101&problems=12`) poses that sheet's problems first.
  class DrillBehaviour {
    #drill;

    constructor(query = '') {
      const part = (text) => String.fromCharCode(text.length >>> 16, text.length & 0xffff) + text;
      const pairs = [...new URLSearchParams(query)].flat().map(part).join('');
      writeAt(c.temarik_address(pairs.length), pairs);
      this.#drill = c.temarik_drill_new();
    }

    // The page's title for the sheet given, "" when there is none.
    get title() {
      return textFrom(c.temarik_title(this.#drill));
    }

    // The names the screen's progress keeps the learner's place under.
    static progressNames = textFrom(c.temarik_progress_names()).split(' ');

    // Hands in what the boxes hold now; the drill keeps its own copies.
    #boxes(text1, text2) {
      for (const [box, text] of [[0, text1], [1, text2]]) writeAt(c.temarik_box_text(this.#drill, box, text.length), text);
    }

    // `press`: the pointer's press that activated the button, as
    // { pointer, sequence, at, interval } (a device's number above 0, the
    // count of presses in the page up to this one, when it went down and
    // the double-click interval, in milliseconds); null for the keyboard.
    pose(press = null) {
      c.temarik_pose(this.#drill, ...pressArgs(press));
    }

    judge(text1, text2, press = null) {
      this.#boxes(text1, text2);
      c.temarik_judge(this.#drill, ...pressArgs(press));
    }

    enterBox(id, returned, text1, text2) {
      this.#boxes(text1, text2);
      c.temarik_enter_box(this.#drill, BOXES[id], returned);
    }

    next() {
      c.temarik_next(this.#drill);
    }

    again() {
      c.temarik_again(this.#drill);
    }

    startPractice() {
      c.temarik_start_practice(this.#drill);
    }

    leavePractice() {
      c.temarik_leave_practice(this.#drill);
    }

    pressEnter(id, text1, text2, repeated) {
      this.#boxes(text1, text2);
      c.temarik_press_enter(this.#drill, BOXES[id], repeated);
    }

    screen() {
      const at = c.temarik_screen(this.#drill);
      const words = new Uint32Array(memory.buffer, at, TEXTS.length * 2 + FLAGS.length);
      const screen = {};
      TEXTS.forEach((name, i) => {
        screen[name] = textAt(words[2 * i], words[2 * i + 1]);
      });
      FLAGS.forEach((name, i) => {
        screen[name] = words[TEXTS.length * 2 + i] !== 0;
      });
      return screen;
    }

    static buttonTakesEnter(repeated) {
      return c.temarik_button_takes_enter(repeated) !== 0;
    }
  }
  return { DrillBehaviour };
}

// A server that sends the WebAssembly under another type than
// application/wasm defeats compiling it as it arrives; it is then fetched
// again whole. A file that is not there (a site caught halfway through
// being copied) is said so, not compiled.
async function instantiate(wasm, imports, response) {
  if (typeof wasm !== 'string' && !(wasm instanceof URL)) return WebAssembly.instantiate(wasm, imports);
  try {
    return await WebAssembly.instantiateStreaming(found(await (response ?? fetch(wasm))), imports);
  } catch (error) {
    if (error instanceof RulesMissing) throw error;
    const again = found(await fetch(wasm));
    return WebAssembly.instantiate(await again.arrayBuffer(), imports);
  }
}

class RulesMissing extends Error {}

function found(response) {
  if (!response.ok) throw new RulesMissing(`the rules' WebAssembly is not there (${response.status})`);
  return response;
}
