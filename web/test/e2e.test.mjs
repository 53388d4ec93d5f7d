// The page in Debian's Chromium, one test per behaviour group, with real clicks and typing.
// Expected values come from the rules core loaded into Node, from the desktop program's files
// and from kampfprognose, never from a copy of a rule in the test.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, truncateSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  alertBox, applyButton, chooseWeapon, closeBox, downloadText, field, fighter, fixture, kampfprognose,
  loadCore, menu, openFile, openPage, root, roundButton, settled, shownNumbers, startBrowser, startServer,
  storedCopies,
} from "./harness.mjs";

const FIELDS = ["Lebenspunkte:", "Ausdauerpunkte:", "Erfolgswert Angriff:", "Erfolgswert Abwehr:", "Stärke:", "Geschick:", "Gewandheit:"];
const DEFAULTS = ["15", "15", "10", "10", "70", "70", "70"];

let server, url, browser, texts;

before(async () => {
  ({ server, url } = await startServer());
  browser = await startBrowser();
  texts = (await loadCore()).call({ op: "catalogue" });
});
after(async () => {
  await browser?.close();
  server?.close();
});

// Each test gets its own browser context: empty storage, no service worker yet.
async function freshPage(viewport) {
  const context = await browser.newContext();
  const opened = await openPage(context, url, viewport);
  return { ...opened, context };
}

function panel(numbers = DEFAULTS, extra = {}) {
  return { numbers, weapon: null, armourClass: null, protection: null, alternative: false, ...extra };
}

const apply = (core, fighter, entries) => core.call({ op: "takeOver", fighter, panel: entries });
const numbersOf = (answer) => answer.view.numbers.map(String);

async function typeFields(page, n, values) {
  for (let i = 0; i < FIELDS.length; ++i) {
    if (values[i] === undefined) continue;
    await field(page, n, FIELDS[i]).fill(values[i]);
  }
}

async function rounds(page, count) {
  for (let i = 0; i < count; ++i) await roundButton(page).click();
}

describe("the page in Chromium", () => {
  test("starts with the window's defaults, names and tab order", async () => {
    const { page, errors } = await freshPage();
    for (const n of [1, 2]) {
      for (let i = 0; i < FIELDS.length; ++i) assert.equal(await field(page, n, FIELDS[i]).inputValue(), DEFAULTS[i]);
      const weapons = fighter(page, n).getByRole("listbox", { name: "Waffe:" });
      assert.deepEqual(await weapons.getByRole("option").allTextContents(), texts.weapons);
      assert.equal(await weapons.evaluate((list) => list.selectedIndex), -1);
      assert.equal(await fighter(page, n).getByRole("combobox", { name: "Rüstklasse" }).isVisible(), true);
      assert.equal(await fighter(page, n).getByRole("combobox", { name: "Rüstungsschutz" }).count(), 0);
      await fighter(page, n).getByRole("checkbox", { name: "Altenativ" }).check();
      assert.equal(await fighter(page, n).getByRole("combobox", { name: "Rüstklasse" }).count(), 0);
      const protection = fighter(page, n).getByRole("combobox", { name: "Rüstungsschutz" });
      assert.deepEqual(await protection.getByRole("option").allTextContents(), texts.protections);
      assert.equal(await fighter(page, n).getByLabel("Schaden:").textContent(), "0");
    }
    const events = page.getByRole("region", { name: "Ereignisse:" });
    assert.equal(await events.getByRole("table").count(), 4);
    assert.deepEqual(await events.getByRole("rowheader").allTextContents(),
      ["Kämpfer 1:", "Kämpfer 2:", "Kämpfer 1:", "Kämpfer 2:", "Kämpfer 1:", "Kämpfer 2:", "Kämpfer 1:", "Kämpfer2:"]);
    assert.equal(await events.getByRole("cell", { name: "0" }).count(), 26);
    assert.equal((await shownNumbers(page)).roundLine, texts.roundLineAtStart);
    assert.deepEqual(await page.getByRole("menubar").getByRole("menuitem").allTextContents(), ["Datei", "Kampf", "Kämpfer", "Hilfe"]);

    // The window's tab order in each panel; fighter 2's begins at its button, AP before LP.
    const order = async (first, count) => {
      await first.focus();
      const names = [];
      for (let i = 0; i < count; ++i) {
        names.push(await page.evaluate(() => {
          const el = document.activeElement;
          return el.labels?.[0]?.textContent.trim() || el.getAttribute("aria-label") || el.textContent.trim();
        }));
        await page.keyboard.press("Tab");
      }
      return names;
    };
    await fighter(page, 1).getByRole("checkbox", { name: "Altenativ" }).uncheck();
    await fighter(page, 2).getByRole("checkbox", { name: "Altenativ" }).uncheck();
    assert.deepEqual(await order(field(page, 1, "Lebenspunkte:"), 11),
      [...FIELDS, "Waffe:", "Altenativ", "Werte übernehmen", "Rüstklasse"]);
    assert.deepEqual(await order(applyButton(page, 2), 11),
      ["Werte übernehmen", "Ausdauerpunkte:", "Lebenspunkte:", ...FIELDS.slice(2), "Waffe:", "Rüstklasse", "Altenativ"]);
    assert.deepEqual(errors, []);
  });

  test("a take-over stops at a field that is no whole number, in a modal box", async () => {
    const { page, errors } = await freshPage();
    const core = await loadCore();
    const entries = ["20", " -5", "12", "11", "abc", "70", "70"];
    await typeFields(page, 1, entries);
    await applyButton(page, 1).press("Enter");
    const [expected] = apply(core, 1, panel(entries)).effects.filter((effect) => effect.kind === "box");
    const box = alertBox(page);
    await box.waitFor();
    assert.equal(await box.getAttribute("aria-labelledby") !== null, true);
    assert.equal(await page.getByRole("alertdialog", { name: expected.caption }).count(), 1);
    assert.equal(await box.locator("#alert-text").textContent(), expected.text);
    assert.match(expected.text, /'abc'/);
    // The rest of the page takes no input while the box is open.
    await assert.rejects(roundButton(page).click({ timeout: 400 }));
    assert.equal((await shownNumbers(page)).numbers[0], "0");
    await closeBox(page);
    // LP, AP and both values were stored, Stärke and what follows were not: one round shows it.
    await rounds(page, 1);
    assert.deepEqual((await shownNumbers(page)).numbers, numbersOf(core.call({ op: "playRound" })));
    assert.deepEqual(errors, []);
  });

  test("a mode dialog is not modal and writes the damage code on OK", async () => {
    const { page, errors } = await freshPage();
    const core = await loadCore();
    const text = texts.modeDialogs.find((d) => d.fighter === 1 && d.modes.length === 3);
    const dialogIndex = text.modeDialog;
    const weaponIndex = findDialogWeapon(await loadCore(), dialogIndex);
    // Fighter 2 needs LP, or the first round ends the fight.
    await applyButton(page, 2).click();
    apply(core, 2, panel());
    await chooseWeapon(page, 1, texts.weapons[weaponIndex]);
    await applyButton(page, 1).click();
    const dialog = page.getByRole("dialog", { name: text.title });
    await dialog.waitFor();
    assert.deepEqual(await dialog.getByRole("radio").evaluateAll((radios) => radios.map((r) => r.labels[0].textContent.trim())),
      orderedModes(text));
    // The page stays usable: a round while the dialog is open uses the old damage text.
    await rounds(page, 1);
    assert.equal((await shownNumbers(page)).roundLine, core.call({ op: "playRound" }).view.roundLine);
    assert.equal(await fighter(page, 1).getByLabel("Schaden:").textContent(), "0");
    await dialog.getByRole("radio", { name: text.modes[2], exact: true }).check();
    await dialog.getByRole("button", { name: "OK" }).click();
    await dialog.waitFor({ state: "hidden" });
    apply(core, 1, panel(DEFAULTS, { weapon: weaponIndex }));
    core.call({ op: "selectMode", fighter: 1, modeDialog: dialogIndex, mode: 2 });
    const { view } = core.call({ op: "confirmMode", fighter: 1, modeDialog: dialogIndex });
    assert.equal(await fighter(page, 1).getByLabel("Schaden:").textContent(), view.damageTexts[0]);
    assert.notEqual(view.damageTexts[0], "0");
    assert.equal(await fighter(page, 2).getByLabel("Schaden:").textContent(), "0");
    // Shown again, the dialog keeps its mode; Escape closes it and writes nothing.
    await applyButton(page, 1).click();
    await dialog.waitFor();
    assert.equal(await dialog.getByRole("radio", { name: text.modes[2], exact: true }).isChecked(), true);
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "hidden" });
    assert.deepEqual(errors, []);
  });

  test("rounds up to a loss, then a new fight", async () => {
    const { page, errors } = await freshPage();
    const core = await loadCore();
    const one = ["30", "30", "14", "10", "70", "70", "70"];
    const two = ["8", "15", "6", "6", "70", "70", "70"];
    await typeFields(page, 1, one);
    await typeFields(page, 2, two);
    const weapon = texts.weapons.findIndex((_, i) => apply(core, 1, panel(one, { weapon: i })).view.damageTexts[0] !== "0");
    await chooseWeapon(page, 1, texts.weapons[weapon]);
    await applyButton(page, 1).click();
    await applyButton(page, 2).click();
    apply(core, 2, panel(two));
    let messages = [];
    for (let round = 1; messages.length === 0; ++round) {
      assert.ok(round < 200, "the fight never ended");
      await roundButton(page).click();
      const answer = core.call({ op: "playRound" });
      messages = answer.effects.filter((effect) => effect.kind === "box");
      assert.deepEqual(await shownNumbers(page), { numbers: numbersOf(answer), roundLine: answer.view.roundLine });
      // The live region reads the round; its sentences stand under the round line.
      assert.deepEqual(await page.locator("#announce p").allTextContents(), [answer.view.announcement]);
      assert.deepEqual(await page.getByRole("region", { name: "Ereignisse:" }).locator("#lastRound p").allTextContents(), answer.view.sentences);
    }
    for (const message of messages) {
      await page.getByRole("alertdialog", { name: message.caption }).waitFor();
      assert.equal(await alertBox(page).locator("#alert-text").textContent(), message.text);
      await closeBox(page, "Abbrechen");
    }
    assert.equal(await roundButton(page).isDisabled(), true);
    const roundLine = (await shownNumbers(page)).roundLine;
    await menu(page, "Datei", "Neu: Kampf 1 gegen 1");
    assert.equal(await roundButton(page).isEnabled(), true);
    const shown = await shownNumbers(page);
    assert.deepEqual(shown.numbers, Array(26).fill("0"));
    assert.equal(shown.roundLine, roundLine);
    assert.equal(await fighter(page, 1).getByLabel("Schaden:").textContent(), "0");
    assert.equal(await field(page, 1, "Lebenspunkte:").inputValue(), "30");
    assert.deepEqual(errors, []);
  });

  test("the last round is taken back by Strg+Z and the menu, not inside a text field", async () => {
    const { page, errors } = await freshPage();
    await applyButton(page, 1).click();
    await applyButton(page, 2).click();
    await rounds(page, 2);
    const afterTwo = await shownNumbers(page);
    await rounds(page, 1);
    const afterThree = await shownNumbers(page);
    await field(page, 1, "Stärke:").fill("71");
    await field(page, 1, "Stärke:").press("Control+z");
    assert.deepEqual(await shownNumbers(page), afterThree);
    await roundButton(page).focus();
    await page.keyboard.press("Control+z");
    assert.deepEqual(await shownNumbers(page), afterTwo);
    // The dice go back too: the same round comes again.
    await roundButton(page).press("Space");
    assert.deepEqual(await shownNumbers(page), afterThree);
    await menu(page, "Kampf", "Letzte Runde zurücknehmen");
    assert.deepEqual(await shownNumbers(page), afterTwo);
    assert.deepEqual(errors, []);
  });

  test("the forecast's chances equal kampfprognose's for the same fight", async () => {
    const { page, errors } = await freshPage();
    await typeFields(page, 1, ["12", "14", "12", "9"]);
    await typeFields(page, 2, ["13", "15", "10", "11"]);
    await fighter(page, 2).getByRole("combobox", { name: "Rüstklasse" }).selectOption({ index: 3 });
    await chooseWeapon(page, 1, texts.weapons[2]);
    await chooseWeapon(page, 2, texts.weapons[0]);
    await applyButton(page, 1).click();
    await applyButton(page, 2).click();
    await rounds(page, 1);
    const forecast = page.getByRole("region", { name: "Prognose" });
    await page.waitForFunction(() => document.getElementById("forecast").getAttribute("aria-busy") === "false"
      && document.querySelectorAll("#forecastLines p").length > 1);
    const lines = await forecast.locator("#forecastLines p").allTextContents();
    const { bytes } = await downloadText(page, () => menu(page, "Datei", "Kampf speichern"));
    const dir = mkdtempSync(join(tmpdir(), "kampf-forecast-"));
    writeFileSync(join(dir, "f.kampf"), bytes);
    let native;
    try {
      native = JSON.parse(execFileSync(kampfprognose, ["--datei", join(dir, "f.kampf"), "--json"], { encoding: "utf8" }));
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
    // The first four lines: only fighter 1 loses, only fighter 2, both, no end possible.
    const shown = lines.map((line) => line.match(/(-?\d+),(\d) %$/)).filter(Boolean).slice(0, 4)
      .map((m) => Number(`${m[1]}.${m[2]}`));
    const exact = [native.nur1verliert, native.nur2verliert, native.beideVerlieren, native.keinEnde].map((v) => 100 * v);
    assert.equal(shown.length, 4, lines.join("\n"));
    shown.forEach((percent, i) => assert.ok(Math.abs(percent - exact[i]) <= 0.05 + 1e-9, `${lines[i]} / ${exact[i]}`));
    assert.ok(exact.some((v) => v > 1 && v < 99), "a fight with an open end tests more");
    assert.deepEqual(errors, []);
  });

  test("the log's CSV download has the core's bytes", async () => {
    const { page, errors } = await freshPage();
    const core = await loadCore();
    await applyButton(page, 1).click();
    await applyButton(page, 2).click();
    apply(core, 1, panel());
    apply(core, 2, panel());
    await rounds(page, 4);
    for (let i = 0; i < 4; ++i) core.call({ op: "playRound" });
    await menu(page, "Kampf", "Kampfverlauf…");
    const log = page.getByRole("dialog", { name: "Kampfverlauf" });
    await log.waitFor();
    assert.equal(await log.locator("tbody tr").count(), 4);
    const { name, bytes } = await downloadText(page, () => log.getByRole("button", { name: "Speichern…" }).click());
    assert.match(name, /\.csv$/);
    assert.deepEqual(bytes, Buffer.from(core.call({ op: "log" }).csv, "utf8"));
    // The page is still usable with the log open, and the log follows the fight, a round taken
    // back included, row for row as the core has them.
    await rounds(page, 1);
    assert.equal(await log.locator("tbody tr").count(), 5);
    await menu(page, "Kampf", "Letzte Runde zurücknehmen");
    assert.equal(await log.locator("tbody tr").count(), 4);
    await rounds(page, 2);
    for (let i = 0; i < 2; ++i) core.call({ op: "playRound" });
    const shown = await log.locator("tbody tr").evaluateAll((rows) =>
      rows.map((row) => [...row.cells].map((cell) => cell.textContent)));
    assert.deepEqual(shown, core.call({ op: "log" }).rows);
    assert.deepEqual(errors, []);
  });

  test("a saved fight opens again, and a file of the desktop program opens", async () => {
    const { page, errors } = await freshPage();
    await typeFields(page, 1, ["21", "19"]);
    await fighter(page, 1).getByRole("checkbox", { name: "Altenativ" }).check();
    await fighter(page, 1).getByRole("combobox", { name: "Rüstungsschutz" }).selectOption({ index: 3 });
    await applyButton(page, 1).click();
    await applyButton(page, 2).click();
    await rounds(page, 3);
    const { name, bytes } = await downloadText(page, () => menu(page, "Datei", "Kampf speichern"));
    assert.match(name, /\.kampf$/);
    const saved = await shownNumbers(page);
    await rounds(page, 1);
    const next = await shownNumbers(page);

    const other = (await freshPage()).page;
    await openFile(other, "k.kampf", bytes);
    await other.waitForFunction((line) => document.getElementById("roundLine").textContent === line, saved.roundLine);
    assert.deepEqual(await shownNumbers(other), saved);
    assert.equal(await field(other, 1, "Lebenspunkte:").inputValue(), "21");
    assert.equal(await fighter(other, 1).getByRole("checkbox", { name: "Altenativ" }).isChecked(), true);
    await rounds(other, 1);
    assert.deepEqual(await shownNumbers(other), next);

    // A file written by the desktop program.
    const core = await loadCore();
    const desktop = fixture("desktop.kampf");
    const opened = core.call({ op: "openFile", text: desktop, name: "desktop.kampf" });
    const panels = opened.effects.filter((effect) => effect.kind === "fillPanel").map((effect) => effect.panel);
    assert.equal(panels.length, 2);
    await openFile(other, "desktop.kampf", Buffer.from(desktop));
    await other.waitForFunction((line) => document.getElementById("roundLine").textContent === line, opened.view.roundLine);
    assert.deepEqual((await shownNumbers(other)).numbers, numbersOf(opened));
    assert.equal(await other.getByText(opened.view.fileLine, { exact: true }).count(), 1);
    for (const n of [1, 2]) {
      for (let i = 0; i < FIELDS.length; ++i) assert.equal(await field(other, n, FIELDS[i]).inputValue(), panels[n - 1].numbers[i]);
      assert.equal(await fighter(other, n).getByLabel("Schaden:").textContent(), opened.view.damageTexts[n - 1]);
    }
    await rounds(other, 1);
    assert.deepEqual((await shownNumbers(other)).numbers, numbersOf(core.call({ op: "playRound" })));
    assert.deepEqual(errors, []);
  });

  test("a bad file is refused with a box and nothing changes", async () => {
    const { page, errors } = await freshPage();
    const core = await loadCore();
    await field(page, 2, "Lebenspunkte:").fill("33");
    await applyButton(page, 1).click();
    await applyButton(page, 2).click();
    await rounds(page, 2);
    const before = await shownNumbers(page);
    const name = "schlecht.kampf";
    const inMemory = (bytes) => ({ file: { name, mimeType: "application/json", buffer: bytes }, bytes });
    // Far beyond the core's limit and sparse: the page reads no more of it than the core needs
    // to refuse it as too large.
    const folder = mkdtempSync(join(tmpdir(), "kampf-"));
    const huge = join(folder, name);
    writeFileSync(huge, "");
    truncateSync(huge, 3 * 1024 ** 3);
    const bad = [
      inMemory(Buffer.from('{"format": "Kampfgenerator-Kampf", "version": 99}')),
      inMemory(Buffer.from("kein JSON")),
      inMemory(Buffer.alloc(0)),
      // Latin-1, not UTF-8: the core sees the bytes themselves and says what the window says.
      inMemory(Buffer.from('{"format": "K\xe4mpfe"}', "latin1")),
      { file: huge, bytes: Buffer.alloc(core.module.kampfFileSizeLimit() + 1) },
    ];
    for (const { file, bytes } of bad) {
      const answer = core.call({ op: "openFile", name }, bytes);
      assert.deepEqual(answer.effects.map((effect) => effect.kind), ["box"]);
      const [expected] = answer.effects;
      const [chooser] = await Promise.all([page.waitForEvent("filechooser"), menu(page, "Datei", "Kampf öffnen…")]);
      await chooser.setFiles(file);
      await page.getByRole("alertdialog", { name: expected.caption }).waitFor();
      assert.equal(await alertBox(page).locator("#alert-text").textContent(), expected.text);
      await closeBox(page);
      assert.deepEqual(await shownNumbers(page), before);
      assert.equal(await field(page, 2, "Lebenspunkte:").inputValue(), "33");
    }
    rmSync(folder, { recursive: true });
    assert.deepEqual(errors, []);
  });

  test("the unsaved fight is offered again after a reload", async () => {
    const { page, errors } = await freshPage();
    await field(page, 1, "Gewandheit:").fill("55");
    await applyButton(page, 1).click();
    await applyButton(page, 2).click();
    await rounds(page, 2);
    const before = await shownNumbers(page);
    const question = { caption: texts.notices.recoveryCaption, text: texts.notices.recoveryQuestion };
    // The copy is written after the round has been painted; a reload is a later visit.
    const storedRounds = async () => (await storedCopies(page)).map((copy) => JSON.parse(copy.text).kampf.runde);
    assert.deepEqual(await settled(storedRounds, [2]), [2]);
    await page.reload();
    await page.getByRole("alertdialog", { name: question.caption }).waitFor();
    assert.equal(await alertBox(page).locator("#alert-text").textContent(), question.text);
    await closeBox(page, "Ja");
    // The page shows the fight once the copy is this tab's again.
    assert.deepEqual(await settled(() => shownNumbers(page), before), before);
    assert.equal(await field(page, 1, "Gewandheit:").inputValue(), "55");
    // Refused, the copy is gone: the next visit asks nothing.
    await page.reload();
    await closeBox(page, "Nein");
    assert.equal((await shownNumbers(page)).numbers[0], "0");
    await page.reload();
    await page.waitForSelector("html[data-ready=true]");
    await page.waitForTimeout(300);
    assert.equal(await alertBox(page).isVisible(), false);
    assert.deepEqual(errors, []);
  });

  test("after the first visit the page works with the network off", async () => {
    const { page, context } = await freshPage();
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((resolve) => navigator.serviceWorker.addEventListener("controllerchange", resolve, { once: true }));
      }
    });
    await context.setOffline(true);
    try {
      await page.reload();
      await page.waitForSelector("html[data-ready=true]");
      await applyButton(page, 1).click();
      await rounds(page, 1);
      assert.notEqual((await shownNumbers(page)).numbers[0], "0");
      await page.waitForFunction(() => document.querySelectorAll("#forecastLines p").length > 0);
    } finally {
      await context.setOffline(false);
    }
  });

  for (const viewport of [{ width: 390, height: 844 }, { width: 768, height: 1024 }]) {
    test(`at ${viewport.width}×${viewport.height} nothing scrolls sideways and targets are 44 px`, async () => {
      const { page, errors } = await freshPage(viewport);
      const sideways = () => page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      assert.equal(await sideways(), 0);
      const small = await page.evaluate(() => {
        const targets = [...document.querySelectorAll("button, input[type=text], select, label.check")];
        return targets.filter((el) => el.getClientRects().length > 0).map((el) => {
          const box = el.getBoundingClientRect();
          return { what: el.id || el.textContent.trim(), width: box.width, height: box.height };
        }).filter((box) => box.width < 44 || box.height < 44);
      });
      assert.deepEqual(small, []);
      await applyButton(page, 1).click();
      await applyButton(page, 2).click();
      await rounds(page, 3);
      await menu(page, "Kampf", "Kampfverlauf…");
      assert.equal(await sideways(), 0);
      // Every control can be reached: the forecast at the very end scrolls into view.
      await page.getByRole("region", { name: "Prognose" }).scrollIntoViewIfNeeded();
      assert.equal(await sideways(), 0);
      assert.deepEqual(errors, []);
    });
  }

  test("axe finds no WCAG 2.1 A or AA violation, with a mode dialog or a box open", async () => {
    const { page, errors } = await freshPage();
    // Evaluated through the browser's debugging channel: the page's own policy allows no script
    // but its own files.
    await page.evaluate(readFileSync(`${root}/web/node_modules/axe-core/axe.min.js`, "utf8"));
    const check = async (what) => {
      const result = await page.evaluate(() => window.axe.run(document, {
        runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] },
      }));
      assert.deepEqual(result.violations.map((v) => `${what}: ${v.id}: ${v.nodes.map((n) => n.target).join(" ")}`), []);
    };
    await check("page");
    const core = await loadCore();
    await chooseWeapon(page, 2, texts.weapons[findDialogWeapon(core, 0)]);
    await applyButton(page, 2).click();
    await page.getByRole("dialog", { name: texts.modeDialogs.find((d) => d.fighter === 2 && d.modeDialog === 0).title }).waitFor();
    await check("mode dialog");
    await menu(page, "Hilfe", "Fehler dieses Programmes");
    await page.getByRole("alertdialog", { name: texts.notices.knownLimitsCaption }).waitFor();
    assert.equal(await alertBox(page).locator("#alert-text").textContent(), texts.notices.knownLimits);
    await check("message box");
    assert.deepEqual(errors, []);
  });
});

// The weapon list position whose take-over opens mode dialog `dialog`, as the core answers.
function findDialogWeapon(core, dialog) {
  for (let i = 0; i < 59; ++i) {
    const answer = apply(core, 1, panel(DEFAULTS, { weapon: i }));
    if (answer.effects.some((effect) => effect.kind === "modeDialog" && effect.modeDialog === dialog)) return i;
  }
  throw new Error(`no weapon opens dialog ${dialog}`);
}

function orderedModes(text) {
  const order = text.tabOrder ?? text.modes.map((_, i) => String(i));
  return order.filter((item) => item !== "ok").map((item) => text.modes[Number(item)]);
}
