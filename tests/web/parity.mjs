// Plays the next rounds of each fixture with the WebAssembly module and compares them with the
// native engine's: node parity.mjs MODULE_DIR EXPECTED_JSON FIXTURE...
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [moduleDir, expectedPath, ...fixtures] = process.argv.slice(2);
const { default: createKampfCore } =
    await import(pathToFileURL(path.join(moduleDir, 'kampfcore.mjs')).href);
const wasmBinary = fs.readFileSync(path.join(moduleDir, 'kampfcore.wasm'));
const expected = JSON.parse(fs.readFileSync(expectedPath, 'utf8'));

let failures = 0;
for (const fixture of fixtures) {
    const name = path.basename(fixture);
    // A fresh module per fight: each starts as the page does.
    const core = await createKampfCore({ wasmBinary });
    const call = (request) =>
        JSON.parse(core.ccall('kampf_call', 'string', ['string'], [JSON.stringify(request)]));
    const opened = call({ op: 'open', text: fs.readFileSync(fixture, 'utf8'), fileName: name });
    if (!opened.ok) {
        console.error(`${name}: not opened: ${JSON.stringify(opened)}`);
        failures++;
        continue;
    }
    const rounds = [];
    let view = opened;
    while (rounds.length < 50 && view.roundButtonEnabled) {
        view = call({ op: 'playRound' });
        rounds.push({ numbers: view.numbers, roundLine: view.roundLine });
    }
    const want = expected[name];
    const index = want === undefined ? -1 :
        rounds.findIndex((round, i) => JSON.stringify(round) !== JSON.stringify(want[i]));
    if (want === undefined || index >= 0 || rounds.length !== want.length) {
        const at = index >= 0 ? index : Math.min(rounds.length, want ? want.length : 0);
        console.error(`${name}: differs at round ${at + 1} of the ones played on\n` +
                      `  module: ${JSON.stringify(rounds[at])}\n` +
                      `  native: ${JSON.stringify(want && want[at])}`);
        failures++;
    } else {
        console.log(`${name}: ${rounds.length} rounds alike`);
    }
}
process.exit(failures === 0 ? 0 : 1);
