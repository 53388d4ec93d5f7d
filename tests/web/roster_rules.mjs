// The roster's rules in the WebAssembly module, the page's core: an import asks for each name
// already kept, the rows are in German order, and a name is one name however its umlauts were
// typed. tests/app/roster_test.cpp holds the window to the same cases through its widgets.
// node roster_rules.mjs MODULE_DIR (tests/web/module_test.sh runs it).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadCore } from './module.mjs';

const moduleDir = process.argv[2];

// A fresh core with fighter 1's panel kept under each name, "Ja" to every "Ersetzen?".
async function coreKeeping(names) {
    const core = await loadCore(moduleDir);
    let answer;
    for (const name of names) {
        answer = core.call({ op: 'keepFighterNamed', fighter: 1, name });
        if (answer.effects[0]?.question === 'replaceKeptFighter')
            answer = core.call({ op: 'answer', question: 'replaceKeptFighter', yes: true });
    }
    return { ...core, file: answer.effects.find((effect) => effect.kind === 'writeRoster').text };
}

const namesOf = (answer) => answer.view.roster.map((row) => row[0]);

test('the rows are in German order: "Ork 2" before "Ork 10", "Ärger" as "Arger"', async () => {
    const { call } = await coreKeeping(['Zoe', 'Öl', 'Bert', 'Ork 10', 'anna', 'Ärger', 'Ork 2', 'A&B']);
    assert.deepEqual(namesOf(call({ op: 'view' })),
                     ['A&B', 'anna', 'Ärger', 'Bert', 'Öl', 'Ork 2', 'Ork 10', 'Zoe']);
});

test('"Müller" typed with a combining diaeresis is the Müller kept: "Ersetzen?"', async () => {
    const { call } = await coreKeeping(['Müller']);
    const asked = call({ op: 'keepFighterNamed', fighter: 1, name: 'Mu\u0308ller' });
    assert.deepEqual(asked.effects, [{
        kind: 'box', caption: 'Kämpferliste', buttons: 'yesNo', icon: 'none',
        question: 'replaceKeptFighter', text: '„Müller“ ist schon gemerkt. Ersetzen?',
    }]);
    call({ op: 'answer', question: 'replaceKeptFighter', yes: false });
    assert.deepEqual(namesOf(call({ op: 'view' })), ['Müller']);
});

test('an import asks for each name already kept before any fighter joins', async () => {
    const { call } = await coreKeeping(['Alrik', 'Bert']);
    const { file } = await coreKeeping(['Alrik', 'Dora', 'Bert']);
    const first = call({ op: 'importRoster', name: 'gruppe.json', text: file });
    assert.equal(first.effects.length, 1);
    assert.equal(first.effects[0].question, 'replaceImportedFighter');
    assert.equal(first.effects[0].text,
                 '„Alrik“ ist schon in der Kämpferliste. Durch den Kämpfer aus der Datei ersetzen?');
    const second = call({ op: 'answer', question: 'replaceImportedFighter', yes: false });
    assert.equal(second.effects[0].text.startsWith('„Bert“'), true);
    assert.deepEqual(namesOf(second), ['Alrik', 'Bert'], 'nothing joins before the last answer');
    const done = call({ op: 'answer', question: 'replaceImportedFighter', yes: null });
    assert.deepEqual(done.effects.map((effect) => effect.kind), ['writeRoster']);
    assert.deepEqual(namesOf(done), ['Alrik', 'Bert', 'Dora']);
});
