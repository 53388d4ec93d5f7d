// A fight of 100,000 rounds (LP 2,000,000,000 on each side) in the page: it opens, plays on,
// keeps its recovery copy in IndexedDB, is saved and opens again. The figures are
// web/bench/long-fight.mjs's.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  downloadText, longFight, openFile, openPage, roundButton, shownNumbers, startBrowser, startServer, storedCopies,
} from "./harness.mjs";

test("a fight of 100,000 rounds opens, plays on, keeps its copy, is saved and opens again", async () => {
  const core = await longFight();
  const text = core.fightText();
  const { server, url } = await startServer();
  const browser = await startBrowser();
  try {
    const { page, errors } = await openPage(browser.context, url);
    await openFile(page, "lang.kampf", Buffer.from(text));
    await page.getByText("Datei: lang.kampf", { exact: true }).waitFor();
    await roundButton(page).click();
    const next = core.call({ op: "playRound" });
    assert.deepEqual(await shownNumbers(page), { numbers: next.view.numbers.map(String), roundLine: next.view.roundLine });
    const after = core.fightText();
    await page.waitForFunction(async () => true);
    const copies = await (async () => {
      for (let i = 0; i < 50; ++i) {
        const stored = await storedCopies(page);
        if (stored.length > 0) return stored;
        await page.waitForTimeout(100);
      }
      return [];
    })();
    assert.equal(copies.length, 1);
    assert.equal(copies[0].text, after);
    assert.equal(copies[0].fileName, "lang.kampf");

    const { name, bytes } = await downloadText(page, () => page.keyboard.press("Control+s"));
    assert.equal(name, "lang.kampf");
    assert.equal(bytes.toString("utf8"), after);
    const other = await openPage(await browser.newContext(), url);
    await openFile(other.page, "lang.kampf", bytes);
    await other.page.getByText("Datei: lang.kampf", { exact: true }).waitFor();
    assert.equal((await shownNumbers(other.page)).roundLine, next.view.roundLine);
    assert.deepEqual([...errors, ...other.errors], []);
  } finally {
    await browser.close();
    server.close();
  }
});
