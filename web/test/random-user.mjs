// A random user in the page: clicks, entries and menu commands drawn from a seeded sequence.
// After every round the page's numbers must equal what the rules core, given the fight as the
// page kept it just before, answers for that round; no console error, no uncaught exception.
//   node web/test/random-user.mjs [ACTIONS=5000] [SEED=1]
import assert from "node:assert/strict";
import {
  alertBox, applyButton, fighter, loadCore, menu, openPage, roundButton, shownNumbers, startBrowser, startServer, storedCopies,
} from "./harness.mjs";

const FIELDS = ["Lebenspunkte:", "Ausdauerpunkte:", "Erfolgswert Angriff:", "Erfolgswert Abwehr:", "Stärke:", "Geschick:", "Gewandheit:"];

// xorshift32: the test's own sequence of choices, so that a failing run can be repeated.
function sequence(seed) {
  let x = seed >>> 0 || 1;
  const next = () => {
    x ^= x << 13; x >>>= 0; x ^= x >>> 17; x ^= x << 5; x >>>= 0;
    return x / 4294967296;
  };
  return { below: (n) => Math.floor(next() * n), pick: (list) => list[Math.floor(next() * list.length)] };
}

function entry(random) {
  switch (random.below(10)) {
    case 0: return random.pick(["", "abc", " 7", "7 ", "2147483648", "-2147483648", "1e3"]);
    case 1: return String(random.below(200) - 100);
    default: return String(1 + random.below(random.pick([20, 60, 120])));
  }
}

// A click as a person makes it: when one of the page's own dialogs (a mode dialog, the log, the
// guide, …) lies over the target, the person closes the dialog on top with Escape and tries
// again; false when the target stays covered.
async function click(page, target) {
  for (let tries = 0; tries < 6; ++tries) {
    try {
      await target.click({ timeout: 2000 });
      return true;
    } catch (error) {
      if (!String(error).includes("intercepts pointer events")) throw error;
      await escapeTopDialog(page);
    }
  }
  return false;
}

// Escape in the dialog on top, as a person presses it there.
async function escapeTopDialog(page) {
  const inside = (await page.evaluateHandle(() => {
    const open = [...document.querySelectorAll("dialog[open]:not(:modal)")];
    open.sort((a, b) => (Number(getComputedStyle(b).zIndex) || 0) - (Number(getComputedStyle(a).zIndex) || 0));
    return open[0]?.querySelector("input, button, [tabindex]") ?? null;
  })).asElement();
  if (inside === null) return;
  await inside.focus();
  await page.keyboard.press("Escape");
}

// The tab's recovery copy once the page has written it after the last change, or null. A copy
// that took long to make waits for a pause in the clicks; "pagehide", as when the tab is left,
// has the page write it at once.
async function theCopy(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 10))));
  await page.evaluate(() => dispatchEvent(new Event("pagehide")));
  const copies = await storedCopies(page);
  return copies.length > 0 ? copies[0].text : null;
}

// The core in Node takes the fight as the page kept it.
function restore(core, copy) {
  core.call({ op: "offerRecovery", copyName: "", text: copy, fileName: "" });
  core.call({ op: "answer", question: "recovery", yes: true });
  // The switch is no part of the fight; a round from the table turns it on again.
  core.call({ op: "setTableDice", on: false });
}

// The page shows the round the core played; 1 for a round checked.
async function same(page, expected, step) {
  const shown = await shownNumbers(page);
  assert.deepEqual(shown, { numbers: expected.view.numbers.map(String), roundLine: expected.view.roundLine }, `step ${step}`);
  return 1;
}

export async function runRandomUser(page, count, seed) {
  const random = sequence(seed);
  const core = await loadCore();
  const texts = core.call({ op: "catalogue" });
  let roundsChecked = 0;
  for (let step = 0; step < count; ++step) {
    // A message box takes every input until it is closed.
    if (await alertBox(page).isVisible()) {
      const buttons = alertBox(page).getByRole("button");
      await buttons.nth(random.below(await buttons.count())).click();
      continue;
    }
    // So do the modal questions for the table's dice and for a name.
    const tableDice = page.getByRole("dialog", { name: texts.tableDice.title });
    if (await tableDice.isVisible()) {
      const fields = tableDice.getByRole("textbox");
      const faces = [];
      for (let i = 0; i < await fields.count(); ++i) {
        const face = random.below(8) === 0 ? entry(random) : String(1 + random.below(6));
        faces.push(face);
        await fields.nth(i).fill(face);
      }
      if (random.below(6) === 0) { await tableDice.getByRole("button", { name: "Abbrechen" }).click(); continue; }
      // The dialog changes nothing of the fight: the copy is the fight before the round.
      const copy = await theCopy(page);
      await tableDice.getByRole("button", { name: "OK" }).click();
      if (copy !== null && !(await alertBox(page).isVisible())) {
        restore(core, copy);
        core.call({ op: "setTableDice", on: true });
        core.call({ op: "playRound" });
        roundsChecked += await same(page, core.call({ op: "playTableRound", faces }), step);
      }
      continue;
    }
    const prompt = page.getByRole("dialog").filter({ has: page.getByRole("textbox", { name: texts.roster.namePrompt }) });
    if (await prompt.isVisible()) {
      await prompt.getByRole("textbox").fill(random.pick(["Alrik", "Bruni", "", " Alrik ", "x".repeat(61)]));
      await prompt.getByRole("button", { name: random.below(5) === 0 ? "Abbrechen" : "OK" }).click();
      continue;
    }
    const n = 1 + random.below(2);
    const action = random.below(100);
    if (action < 30) {
      const copy = await theCopy(page);
      const enabled = await roundButton(page).isEnabled();
      if (!enabled) { await menu(page, "Datei", "Neu: Kampf 1 gegen 1"); continue; }
      const tableOn = (await page.locator("#menu-tableDice").getAttribute("aria-checked")) === "true";
      if (random.below(5) === 0) {
        await roundButton(page).focus();
        await page.keyboard.press("Control+r");
      } else {
        if (!(await click(page, roundButton(page)))) continue;
      }
      if (tableOn) continue;
      if (copy !== null) {
        restore(core, copy);
        roundsChecked += await same(page, core.call({ op: "playRound" }), step);
      }
    } else if (action < 45) {
      await fighter(page, n).getByRole("textbox", { name: random.pick(FIELDS), exact: true }).fill(entry(random));
    } else if (action < 55) {
      const list = fighter(page, n).getByRole("listbox", { name: "Waffe:" });
      await list.selectOption({ index: random.below(texts.weapons.length) });
    } else if (action < 60) {
      const which = random.below(2) === 0 ? "Rüstklasse" : "Rüstungsschutz";
      const select = fighter(page, n).getByRole("combobox", { name: which });
      if (await select.count()) await select.selectOption({ index: 1 + random.below(which === "Rüstklasse" ? 7 : 11) });
    } else if (action < 64) {
      await click(page, fighter(page, n).getByRole("checkbox", { name: "Altenativ" }));
    } else if (action < 78) {
      await click(page, applyButton(page, n));
    } else if (action < 88) {
      const dialogs = page.locator("dialog.mode-dialog[open]");
      const open = await dialogs.count();
      if (open > 0) {
        const dialog = dialogs.nth(random.below(open));
        const radios = dialog.getByRole("radio");
        const mode = random.below(4) > 0 ? random.below(await radios.count()) : null;
        const button = random.below(5) > 0 ? "OK" : "Schließen";
        try {
          if (mode !== null) await radios.nth(mode).check({ timeout: 2000 });
          await dialog.getByRole("button", { name: button }).click({ timeout: 2000 });
        } catch (error) {
          // Another dialog lies over this one: a person would use the one on top.
          if (!String(error).includes("intercepts pointer events")) throw error;
        }
      }
    } else if (action < 91) {
      await roundButton(page).focus();
      await page.keyboard.press("Control+z");
    } else {
      const takeBack = await page.locator("#menu-takeBack").textContent();
      const [top, item, sub] = random.pick([
        ["Datei", "Neu: Kampf 1 gegen 1"], ["Kampf", takeBack], ["Kampf", "Prognose anzeigen"],
        ["Kampf", "Kampfverlauf…"], ["Hilfe", "Fehler dieses Programmes"], ["Hilfe", "Copyright"],
        ["Kampf", "Eine Runde generieren"], ["Kampf", "Würfel vom Tisch"], ["Kampf", "Neue Würfelfolge"],
        ["Kampf", "Waffenvergleich…"], ["Hilfe", "Kurzanleitung"], ["Kämpfer", `Kämpfer ${n} merken…`],
        ["Kämpfer", `Kämpfer ${n} einsetzen`, "Alrik"], ["Kämpfer", "Kämpferliste…"],
      ]);
      if (sub !== undefined) {
        // Only a kept fighter can be inserted.
        await menu(page, top, item);
        const kept = page.getByRole("menu", { name: item }).getByRole("menuitem", { name: sub, exact: true });
        if (await kept.count()) await kept.click();
        else await page.keyboard.press("Escape");
        continue;
      }
      // A disabled item takes the click and does nothing, as a person may find out.
      await menu(page, top, item, { force: true });
      const comparison = page.getByRole("dialog", { name: texts.comparison.title });
      if (!(await alertBox(page).isVisible()) && await comparison.isVisible()) {
        const radio = comparison.getByRole("radio").first();
        if (random.below(2) === 0 && await radio.isVisible().catch(() => false)) {
          await radio.check({ timeout: 2000 }).catch(() => undefined);
          const take = comparison.getByRole("button", { name: texts.comparison.take });
          if (await take.isEnabled()) await take.click();
        }
      }
      const log = page.getByRole("dialog", { name: "Kampfverlauf" });
      // The guide or a mode dialog may lie over the log; a person closes that one first.
      if (!(await alertBox(page).isVisible()) && await log.isVisible() && random.below(2) === 0) await click(page, log.getByRole("button", { name: "Schließen" }));
    }
  }
  return roundsChecked;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [count = "5000", seed = "1"] = process.argv.slice(2);
  const { server, url } = await startServer();
  const browser = await startBrowser();
  try {
    const { page, errors } = await openPage(browser.context, url);
    const started = Date.now();
    const rounds = await runRandomUser(page, Number(count), Number(seed));
    assert.deepEqual(errors, []);
    console.log(`${count} actions, ${rounds} rounds checked against the core, ${((Date.now() - started) / 1000).toFixed(1)} s`);
  } finally {
    await browser.close();
    server.close();
  }
}
