// Plays the next rounds of each fixture with the WebAssembly module and compares them with the
// native engine's: node parity.mjs MODULE_DIR EXPECTED_TOOL (tests/web/module_test.sh runs it).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { loadCore } from './module.mjs';

const [moduleDir, expectedTool] = process.argv.slice(2);
const fixtureDir = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixtures');
const fixtures = fs.readdirSync(fixtureDir).filter((name) => name.endsWith('.kampf')).sort()
    .map((name) => path.join(fixtureDir, name));
const expected = JSON.parse(execFileSync(expectedTool, fixtures, { encoding: 'utf8' }));

let failures = 0;
for (const fixture of fixtures) {
    const name = path.basename(fixture);
    // A fresh module per fight: each starts as the page does.
    const { call } = await loadCore(moduleDir);
    const opened = call({ op: 'openFile', name }, fs.readFileSync(fixture));
    if (opened.effects.some((effect) => effect.kind === 'box')) {
        console.error(`${name}: not opened: ${JSON.stringify(opened)}`);
        failures++;
        continue;
    }
    const rounds = [];
    let view = opened.view;
    while (rounds.length < 50 && view.roundEnabled) {
        view = call({ op: 'playRound' }).view;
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
