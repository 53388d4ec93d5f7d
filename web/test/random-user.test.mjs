// A shorter random user for every test run; web/test/random-user.mjs runs the long one.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPage, startBrowser, startServer } from "./harness.mjs";
import { runRandomUser } from "./random-user.mjs";

test("a random user: no console error, and every round equals the core's", async () => {
  const { server, url } = await startServer();
  const browser = await startBrowser();
  try {
    const { page, errors } = await openPage(browser.context, url);
    const rounds = await runRandomUser(page, Number(process.env.KAMPF_RANDOM_ACTIONS ?? 400), 20261215);
    assert.ok(rounds > 20, `only ${rounds} rounds were checked`);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    server.close();
  }
});
