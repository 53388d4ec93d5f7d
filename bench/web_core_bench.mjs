// The web core's figures: its download size and the forecast's time under Node.
// node bench/web_core_bench.mjs MODULE_DIR   (the folder web/core/build.sh wrote)
// It measures and prints; it never fails on a time.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { loadCore } from '../tests/web/module.mjs';

const moduleDir = process.argv[2] ?? 'build/web-core';
const files = ['kampfcore.mjs', 'kampfcore.wasm'];
let total = 0;
for (const file of files) {
    const bytes = fs.readFileSync(path.join(moduleDir, file));
    const gzip = zlib.gzipSync(bytes, { level: 9 }).length;
    total += gzip;
    console.log(`${file}: ${bytes.length} bytes, ${gzip} bytes gzip`);
}
console.log(`core download: ${total} bytes gzip (the whole page may load at most 300 KB)`);

const { call } = await loadCore(moduleDir);

// LP 100 against 100, both with Langschwert (1W6+1) and the other fields at their defaults.
for (const fighter of [1, 2]) {
    call({
        op: 'apply',
        fighter,
        panel: { numbers: ['100', '100', '10', '10', '70', '70', '70'], weapon: 6,
                 armourClass: null, protection: null, alternative: false },
    });
}
const input = call({ op: 'forecastInput' });
const times = [];
let answer;
for (let run = 0; run < 21; ++run) {
    const start = performance.now();
    answer = call({ op: 'forecast', input });
    times.push(performance.now() - start);
}
times.sort((a, b) => a - b);
console.log(`forecast LP 100 vs 100: median ${times[10].toFixed(1)} ms, ` +
            `fastest ${times[0].toFixed(1)} ms, slowest ${times[20].toFixed(1)} ms (budget 50 ms)`);
console.log(answer.lines.join(' | '));
