"""The problems of a printed sheet as the built site's print page makes
them, through its own module and WebAssembly run by Node: what the drill
opened at the sheet's address must pose. Shared by the page's Orca and
input-method rounds, which compare it with the problem they heard or
read."""
import json
import pathlib
import subprocess

from row_reading import coefficient, row_coefficients

# The site's module is plain JavaScript with no package beside it to say it
# is a module: Node imports its text as one.
MAKE_SHEET = """
import fs from 'node:fs';
const [module, wasm, number, problems] = process.argv.slice(1);
const { loadSheets } = await import(`data:text/javascript,${encodeURIComponent(fs.readFileSync(module, 'utf8'))}`);
const { makeSheet } = await loadSheets(fs.readFileSync(wasm));
console.log(JSON.stringify(makeSheet(Number(number), Number(problems))));
"""

OPERATIONS = {"＋)": "たす", "－)": "ひく"}


def only(site, pattern):
    found = sorted(pathlib.Path(site).glob(pattern))
    if len(found) != 1:
        raise RuntimeError(f"{len(found)} files match {pattern} in {site}")
    return str(found[0])


def printed_problems(site, number, problems):
    """Each problem of the sheet as the operation and the two rows'
    coefficients, (a1, b1) and (a2, b2), in the sheet's order."""
    made = subprocess.run(["node", "--input-type=module", "-e", MAKE_SHEET,
                           only(site, "sheets.*.js"), only(site, "temarik-print.*.wasm"),
                           str(number), str(problems)],
                          capture_output=True, text=True, check=True, timeout=60)
    return [{"op": OPERATIONS[p["operatorMark"]],
             "row1": (coefficient(p["a1Text"]), coefficient(p["b1Text"])),
             "row2": (coefficient(p["a2Text"]), coefficient(p["b2Text"]))}
            for p in json.loads(made.stdout)]


def heard_problem(cells):
    """The problem as a screen reader reads it (the readings of "row1",
    "op" and "row2"), in the same terms."""
    return {"op": cells["op"], "row1": row_coefficients(cells["row1"]),
            "row2": row_coefficients(cells["row2"])}
