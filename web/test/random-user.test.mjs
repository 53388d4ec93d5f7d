// A shorter random user for every test run; web/test/random-user.mjs runs the long one. Each run
// draws a new seed and prints it; KAMPF_RANDOM_SEED=N repeats a run.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPage, startBrowser, startServer } from "./harness.mjs";
import { randomInt } from "node:crypto";
import { runRandomUser } from "./random-user.mjs";

const seed = Number(process.env.KAMPF_RANDOM_SEED ?? randomInt(1, 2 ** 32));

test(`a random user (seed ${seed}): no console error, and every round equals the core's`, async () => {
  console.log(`random user: seed ${seed}; KAMPF_RANDOM_SEED=${seed} repeats this run`);
  const { server, url } = await startServer();
  const browser = await startBrowser();
  try {
    const { page, errors } = await openPage(browser.context, url);
    const rounds = await runRandomUser(page, Number(process.env.KAMPF_RANDOM_ACTIONS ?? 400), seed);
    // Any seed: about one action in 18 is a round that is checked (many find the fight over).
    assert.ok(rounds >= 5, `only ${rounds} rounds were checked`);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    server.close();
  }
});
