// The story parity test: the same scripted evening of the page's requests (story.json) through
// the WebAssembly module under Node must give, answer for answer, byte for byte, what the core
// built natively gives: node story.mjs MODULE_DIR NATIVE_TOOL (tests/web/module_test.sh runs it).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { loadCore } from './module.mjs';

const [moduleDir, nativeTool] = process.argv.slice(2);
const storyPath = path.join(path.dirname(fileURLToPath(import.meta.url)), 'story.json');
const native = execFileSync(nativeTool, [storyPath], { encoding: 'utf8', maxBuffer: 1 << 28 })
    .split('\n').filter((line) => line !== '');
const story = JSON.parse(fs.readFileSync(storyPath, 'utf8'));
const { module } = await loadCore(moduleDir);

let failures = 0;
story.forEach((request, i) => {
    let text;
    if (request.textFile !== undefined) {
        text = fs.readFileSync(path.join(path.dirname(storyPath), request.textFile));
        request = { ...request };
        delete request.textFile;
    }
    const answer = module.kampfCall(JSON.stringify(request), text);
    if (answer !== native[i]) {
        failures++;
        console.error(`step ${i + 1} (${request.op}) differs\n  module: ${answer.slice(0, 400)}\n` +
                      `  native: ${(native[i] ?? '(none)').slice(0, 400)}`);
    }
});
if (native.length !== story.length) {
    failures++;
    console.error(`the native side answered ${native.length} of ${story.length} requests`);
}
console.log(`${story.length - failures} of ${story.length} answers alike`);
process.exit(failures === 0 ? 0 : 1);
