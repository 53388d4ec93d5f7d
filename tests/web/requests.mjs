// Requests and files of any size reach the core through the module's heap, and a request that
// fails leaves a working core: node requests.mjs MODULE_DIR (tests/web/module_test.sh runs it).
// One module for all, in order, as a page that goes on after each of them.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { loadCore } from './module.mjs';

const moduleDir = process.argv[2];
const fixture = fs.readFileSync(
    path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixtures', 'mid_fight.kampf'));
const { module, call } = await loadCore(moduleDir);
const open = (bytes, name = 'kampf.kampf') => call({ op: 'openFile', name }, bytes);

// The window's "Fehler" box for a file it cannot open (shell/fight_file_texts.cpp).
function assertRefused(answer, fileName, reason) {
    assert.deepEqual(answer.effects, [{
        kind: 'box', caption: 'Fehler', buttons: 'okCancel', icon: 'none',
        text: `Die Datei „${fileName}“ kann nicht geöffnet werden.\n\n${reason}`,
    }]);
}

// The count of the fight's changes is the one thing in which a core that went through all of
// these differs from a fresh one.
const settled = (answer) => ({ ...answer, view: { ...answer.view, fightRevision: 0 } });

// What the fixture gives in a fresh module: opened, then one round.
const fresh = await loadCore(moduleDir);
const expectedOpened = fresh.call({ op: 'openFile', name: 'kampf.kampf' }, fixture);
const expectedRound = fresh.call({ op: 'playRound' });
assert.equal(expectedOpened.view.roundCount > 0, true);

test('a 5 MB file opens: its request never touches the stack', () => {
    const padded = Buffer.concat([fixture, Buffer.alloc(5 * 1024 * 1024, ' ')]);
    assert.deepEqual(settled(open(padded)), settled(expectedOpened));
});

test('files the window refuses are refused in its words', () => {
    const limit = module.kampfFileSizeLimit();
    assert.equal(limit, 64 * 1024 * 1024);
    assertRefused(open(Buffer.alloc(limit + 1, ' '), 'groß.kampf'), 'groß.kampf',
                  'Sie ist zu groß für eine Kampfdatei.');
    // Bytes that are no UTF-8 reach the core as they are: byte 13 is a lone continuation byte.
    const badUtf8 = Buffer.concat([Buffer.from('{"format": "'), Buffer.from([0x80]), Buffer.from('"}')]);
    assertRefused(open(badUtf8, 'kaputt.kampf'), 'kaputt.kampf',
                  'Die Datei ist kein gültiges JSON (Fehler bei Byte 13).');
    assertRefused(open(fixture.subarray(0, 100), 'halb.kampf'), 'halb.kampf',
                  'Die Datei ist kein gültiges JSON (Fehler bei Byte 101).');
});

test('requests that are not understood answer an error', () => {
    const bad = [
        '{"op": "view"',                                           // damaged JSON
        Buffer.from([0x7b, 0x22, 0x6f, 0x70, 0x22, 0x3a, 0x22, 0xff, 0x22, 0x7d]), // {"op":"\xff"}
        '[1, 2]',                                                  // no object
        '{"op": "openFile", "name": "x.kampf"}',                    // no text
        '{"op": "fly"}',
    ];
    for (const request of bad) {
        const answer = call(request);
        assert.equal(typeof answer.error, 'string', `${request}: ${JSON.stringify(answer)}`);
        assert.deepEqual(Object.keys(answer), ['error']);
    }
    // A parse error quotes what it read, here a byte that is no UTF-8: the answer is still UTF-8.
    assert.match(call(Buffer.from([0x5b, 0xff])).error, /\uFFFD/);
});

test('out of memory in the core or before it leaves the core usable', () => {
    // The module's memory filled up to its limit in blocks of 16 MB, untouched, then six given
    // back: 96 MB free hold a 64 MB file but not the core's copy of it beside.
    const block = 16 * 1024 * 1024;
    const blocks = [];
    for (let at; (at = module._malloc(block)) !== 0;) blocks.push(at);
    for (const at of blocks.splice(-6)) module._free(at);
    try {
        assert.deepEqual(call({ op: 'openFile', name: 'x.kampf' }, new Uint8Array(4 * block)),
                         { error: 'out of memory' });
        assert.throws(() => call({ op: 'openFile', name: 'x.kampf' }, new Uint8Array(8 * block)),
                      RangeError);
    } finally {
        for (const at of blocks) module._free(at);
    }
});

test('after all of these the core plays on as a fresh one', () => {
    assert.deepEqual(settled(open(fixture)), settled(expectedOpened));
    assert.deepEqual(settled(call({ op: 'playRound' })), settled(expectedRound));
});
