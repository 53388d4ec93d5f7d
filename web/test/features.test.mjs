// The page's features beside the original window's, each as one story, at a phone's width and a
// desktop's: rounds from the menu, the table's dice, the roster, the weapon comparison, the
// guide, taking back "Neu" and "Öffnen", a new sequence of dice, saving and the recovery copy
// across tabs, focus and announcements, and the look. Expected values come from the core in
// Node and from kampfprognose.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  alertBox, applyButton, chooseWeapon, closeBox, downloadText, field, fighter, kampfprognose, loadCore, menu, openFile,
  openPage, root, roundButton, savedFile, settled, shownNumbers, startBrowser, startServer, storedCopies,
} from "./harness.mjs";

const DEFAULTS = ["15", "15", "10", "10", "70", "70", "70"];
const WIDTHS = [{ width: 390, height: 844 }, { width: 1280, height: 900 }];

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

async function freshPage(viewport, options = {}) {
  const context = await browser.newContext({ viewport, ...options });
  const opened = await openPage(context, url);
  return { ...opened, context };
}

const panel = (numbers = DEFAULTS, extra = {}) =>
  ({ numbers, weapon: null, armourClass: null, protection: null, alternative: false, ...extra });

async function takeOverBoth(page, core) {
  for (const n of [1, 2]) {
    await applyButton(page, n).click();
    core?.call({ op: "takeOver", fighter: n, panel: panel() });
  }
}

const dialogByName = (page, name) => page.getByRole("dialog", { name, exact: true });

for (const viewport of WIDTHS) {
  describe(`at ${viewport.width} px`, () => {
    test("Strg+R and the menu play rounds; a new fight and an opened file are taken back; a new sequence of dice", async () => {
      const { page, errors } = await freshPage(viewport);
      const core = await loadCore();
      await takeOverBoth(page, core);
      await page.keyboard.press("Control+r");
      let expected = core.call({ op: "playRound" });
      assert.deepEqual((await shownNumbers(page)).numbers, expected.view.numbers.map(String));
      await menu(page, "Kampf", "Eine Runde generieren");
      expected = core.call({ op: "playRound" });
      assert.deepEqual(await shownNumbers(page), { numbers: expected.view.numbers.map(String), roundLine: expected.view.roundLine });
      const afterTwo = await shownNumbers(page);

      await menu(page, "Datei", "Neu: Kampf 1 gegen 1");
      assert.equal((await shownNumbers(page)).numbers[0], "0");
      await menu(page, "Kampf", "Neuen Kampf zurücknehmen");
      assert.deepEqual(await shownNumbers(page), afterTwo);
      await openFile(page, "abend.kampf", Buffer.from(core.fightText()));
      await page.getByText("Datei: abend.kampf", { exact: true }).waitFor();
      await menu(page, "Kampf", "Öffnen zurücknehmen");
      assert.equal(await page.getByText("Datei: abend.kampf", { exact: true }).count(), 0);
      await menu(page, "Kampf", "Letzte Runde zurücknehmen");
      assert.equal((await shownNumbers(page)).roundLine, core.call({ op: "takeBack" }).view.roundLine);

      // Two pages that each draw a new sequence part ways, where the fixed start gives one fight.
      const other = await freshPage(viewport);
      await takeOverBoth(other.page);
      await takeOverBoth(page);
      const played = async (target) => {
        const shown = [];
        for (let i = 0; i < 6; ++i) {
          await roundButton(target).click();
          shown.push((await shownNumbers(target)).numbers.join(" "));
        }
        return shown;
      };
      await menu(page, "Kampf", "Neue Würfelfolge");
      await menu(other.page, "Kampf", "Neue Würfelfolge");
      assert.notDeepEqual(await played(page), await played(other.page));
      assert.deepEqual([...errors, ...other.errors], []);
      await other.context.close();
    });

    test("Würfel vom Tisch asks for each die, refuses a bad face and plays the round from the faces", async () => {
      const { page, errors } = await freshPage(viewport);
      const core = await loadCore();
      await chooseWeapon(page, 1, texts.weapons[2]);
      await takeOverBoth(page);
      core.call({ op: "takeOver", fighter: 1, panel: panel(DEFAULTS, { weapon: 2 }) });
      core.call({ op: "takeOver", fighter: 2, panel: panel() });
      await menu(page, "Kampf", "Würfel vom Tisch");
      assert.equal(await page.getByRole("menuitemcheckbox", { name: "Würfel vom Tisch", includeHidden: true }).getAttribute("aria-checked"), "true");
      core.call({ op: "setTableDice", on: true });
      const [ask] = core.call({ op: "playRound" }).effects;
      await roundButton(page).click();
      const dialog = dialogByName(page, texts.tableDice.title);
      await dialog.waitFor();
      assert.equal(await dialog.getByText(texts.tableDice.hint, { exact: true }).count(), 1);
      const boxes = dialog.getByRole("textbox");
      assert.deepEqual(await boxes.evaluateAll((inputs) => inputs.map((input) => [input.getAttribute("aria-label"), input.inputMode])),
        ask.dice.map((die) => [die.name, "numeric"]));
      const faces = ask.dice.map((die) => String(Math.min(die.sides, 5)));
      const bad = [...faces];
      bad[1] = "0";
      for (let i = 0; i < faces.length; ++i) await boxes.nth(i).fill(bad[i]);
      await dialog.getByRole("button", { name: "OK" }).click();
      const [refusal] = core.call({ op: "playTableRound", faces: bad }).effects;
      await page.getByRole("alertdialog", { name: refusal.caption }).waitFor();
      assert.equal(await alertBox(page).locator("#alert-text").textContent(), refusal.text);
      await closeBox(page);
      assert.equal(await boxes.nth(1).evaluate((input) => input === document.activeElement), true);
      await boxes.nth(1).fill(faces[1]);
      await page.keyboard.press("Enter");
      await dialog.waitFor({ state: "hidden" });
      const expected = core.call({ op: "playTableRound", faces });
      assert.deepEqual((await shownNumbers(page)).numbers, expected.view.numbers.map(String));
      // Escape plays nothing.
      await roundButton(page).click();
      await dialog.waitFor();
      await page.keyboard.press("Escape");
      await dialog.waitFor({ state: "hidden" });
      assert.deepEqual((await shownNumbers(page)).numbers, expected.view.numbers.map(String));
      assert.deepEqual(errors, []);
    });

    test("the roster keeps a fighter across a reload, inserts it, exports it and refuses a damaged import", async () => {
      const { page, errors, context } = await freshPage(viewport);
      const kept = ["31", "29", "13", "12", "72", "65", "61"];
      for (const [i, value] of kept.entries()) await field(page, 1, ["Lebenspunkte:", "Ausdauerpunkte:", "Erfolgswert Angriff:", "Erfolgswert Abwehr:", "Stärke:", "Geschick:", "Gewandheit:"][i]).fill(value);
      await chooseWeapon(page, 1, texts.weapons[2]);
      await menu(page, "Kämpfer", "Kämpfer 1 merken…");
      const prompt = dialogByName(page, "Kämpfer 1 merken");
      await prompt.getByRole("textbox", { name: texts.roster.namePrompt }).fill("Alrik");
      await prompt.getByRole("button", { name: "OK" }).click();
      await prompt.waitFor({ state: "hidden" });

      await page.reload();
      await page.waitForSelector("html[data-ready=true]");
      await menu(page, "Kämpfer", "Kämpfer 2 einsetzen", {}, "Alrik");
      for (const [i, value] of kept.entries()) assert.equal(await fighter(page, 2).getByRole("textbox").nth(i).inputValue(), [kept[1], kept[0], ...kept.slice(2)][i]);
      // Inserted is taken over: the damage text is the weapon's.
      const core = await loadCore();
      const taken = core.call({ op: "takeOver", fighter: 2, panel: panel(kept, { weapon: 2 }) });
      assert.equal(await fighter(page, 2).getByLabel("Schaden:").textContent(), taken.view.damageTexts[1]);

      await menu(page, "Kämpfer", "Kämpferliste…");
      const list = dialogByName(page, texts.roster.caption);
      const table = list.getByRole("table", { name: texts.roster.tableName });
      assert.deepEqual(await table.getByRole("columnheader").allTextContents(), texts.roster.headings);
      assert.equal(await table.getByRole("row").count(), 2);
      const { name, bytes } = await downloadText(page, () => list.getByRole("button", { name: "Exportieren…" }).click());
      assert.equal(name, texts.roster.exportName);
      const read = core.call({ op: "rosterFileRead", text: bytes.toString("utf8") });
      assert.deepEqual(read.view.roster.map((row) => row[0]), ["Alrik"]);

      const damaged = bytes.toString("utf8").replace('"Alrik"', '""');
      const [chooser] = await Promise.all([page.waitForEvent("filechooser"), list.getByRole("button", { name: "Importieren…" }).click()]);
      await chooser.setFiles({ name: "liste.json", mimeType: "application/json", buffer: Buffer.from(damaged) });
      const [refusal] = core.call({ op: "importRoster", name: "liste.json", text: damaged }).effects;
      await page.getByRole("alertdialog", { name: refusal.caption }).waitFor();
      assert.equal(await alertBox(page).locator("#alert-text").textContent(), refusal.text);
      await closeBox(page);
      assert.equal(await settled(() => table.getByRole("row").count(), 2), 2);

      // Deleted with "Ja", it is gone from the list and the menu.
      await table.getByRole("radio", { name: "Alrik" }).check();
      await list.getByRole("button", { name: "Löschen" }).click();
      await closeBox(page, "Ja");
      assert.equal(await settled(() => table.getByRole("row").count(), 1), 1);
      await page.keyboard.press("Escape");
      await list.waitFor({ state: "hidden" });
      await menu(page, "Kämpfer", "Kämpfer 1 einsetzen");
      assert.equal(await page.getByRole("menu", { name: "Kämpfer 1 einsetzen" }).getByRole("menuitem").textContent(), texts.roster.empty);
      assert.deepEqual(errors, []);
      await context.close();
    });

    test("Waffenvergleich shows kampfprognose's rows, follows the fight, and Übernehmen chooses the weapon", async () => {
      const { page, errors } = await freshPage(viewport);
      await field(page, 1, "Stärke:").fill("60");
      await field(page, 2, "Lebenspunkte:").fill("18");
      await chooseWeapon(page, 2, texts.weapons[0]);
      await takeOverBoth(page);
      await menu(page, "Kampf", "Waffenvergleich…");
      const dialog = dialogByName(page, texts.comparison.title);
      const rows = dialog.getByRole("table", { name: "Kämpfer 1", exact: true });
      await rows.getByRole("row").nth(5).waitFor();

      const { bytes } = await downloadText(page, () => menu(page, "Datei", "Kampf speichern"));
      const dir = mkdtempSync(join(tmpdir(), "kampf-comparison-"));
      let native;
      try {
        writeFileSync(join(dir, "f.kampf"), bytes);
        native = JSON.parse(execFileSync(kampfprognose, ["--datei", join(dir, "f.kampf"), "--waffenvergleich", "--json"], { encoding: "utf8" }));
      } finally {
        rmSync(dir, { recursive: true, force: true });
      }
      const shown = await rows.locator("tbody tr").evaluateAll((trs) => trs.map((tr) => [...tr.cells].map((cell) => cell.textContent.trim())));
      assert.equal(shown.length, native.zeilen.length);
      shown.forEach((row, i) => {
        const expected = native.zeilen[i];
        assert.equal(row[0], expected.modus === null ? expected.waffe : `${row[0].split(" – ")[0]} – ${expected.modus}`);
        assert.equal(row[1], expected.schaden);
        assert.ok(Math.abs(Number(row[2].replace(" %", "").replace(",", ".")) - 100 * expected.nurGegnerVerliert) <= 0.05 + 1e-9, `${row} ${expected.nurGegnerVerliert}`);
      });
      const refused = dialog.getByRole("table", { name: `${texts.comparison.refusedHeading} Kämpfer 1` });
      assert.deepEqual(await refused.locator("tbody tr").evaluateAll((trs) => trs.map((tr) => [...tr.cells].map((cell) => cell.textContent))),
        native.abgelehnt.map((weapon) => [weapon.waffe, weapon.grund]));

      // Fighter 2's tab, and a take-over that changes the fight refreshes it.
      await dialog.getByRole("tab", { name: "Kämpfer 2" }).click();
      const rows2 = dialog.getByRole("table", { name: "Kämpfer 2", exact: true });
      await rows2.getByRole("row").nth(1).waitFor();
      const firstBefore = await rows2.locator("tbody tr").first().textContent();
      await field(page, 1, "Lebenspunkte:").fill("40");
      await applyButton(page, 1).click();
      await page.waitForFunction((before) => {
        const row = document.querySelector("#comparisonRows2 tbody tr");
        return row !== null && row.textContent !== before;
      }, firstBefore);

      const pick = rows2.locator("tbody tr").nth(2);
      const label = (await pick.locator("td").first().textContent()).trim();
      await pick.getByRole("radio").check();
      await dialog.getByRole("button", { name: texts.comparison.take }).click();
      const chosen = await fighter(page, 2).getByRole("listbox", { name: "Waffe:" }).evaluate((list) => list.selectedOptions[0]?.textContent);
      assert.ok(label.startsWith(chosen.split(" (")[0]), `${label} / ${chosen}`);
      // Chosen, not taken over.
      assert.equal(await fighter(page, 2).getByLabel("Schaden:").textContent(), (await loadCore()).call({
        op: "takeOver", fighter: 2, panel: panel(DEFAULTS, { weapon: 0 }) }).view.damageTexts[1]);
      await page.keyboard.press("Escape");
      await dialog.waitFor({ state: "hidden" });
      assert.deepEqual(errors, []);
    });

    test("one click or tap on another title switches menus, pointing switches while one is open, the keys stay", async () => {
      const { page, errors } = await freshPage(viewport, { hasTouch: true });
      const titles = ["Datei", "Kampf", "Kämpfer", "Hilfe"];
      const title = (name) => page.getByRole("menubar").getByRole("menuitem", { name, exact: true });
      const open = async () => {
        const states = await Promise.all(titles.map((name) => title(name).getAttribute("aria-expanded")));
        return titles.filter((_, i) => states[i] === "true");
      };
      const shown = async () => (await page.getByRole("menu").filter({ visible: true }).count());
      await title("Datei").click();
      assert.deepEqual(await open(), ["Datei"]);
      // The mouse passes over "Kampf" on its way, and the click there keeps its menu open.
      await title("Kampf").click();
      assert.deepEqual([await open(), await shown()], [["Kampf"], 1]);
      await title("Hilfe").hover();
      assert.deepEqual(await open(), ["Hilfe"]);
      await title("Hilfe").click();
      assert.deepEqual(await open(), ["Hilfe"]);
      await title("Hilfe").click();
      assert.deepEqual([await open(), await shown()], [[], 0]);
      // With no menu open, pointing opens nothing.
      await title("Datei").hover();
      assert.deepEqual(await open(), []);
      // A finger has no pointer that passes over: one tap opens, a tap on another switches, a
      // tap on the open one closes.
      await title("Kämpfer").tap();
      await title("Datei").tap();
      assert.deepEqual(await open(), ["Datei"]);
      await title("Datei").tap();
      assert.deepEqual(await open(), []);
      // The keys: down opens at the first item, left goes to the menu before, Escape closes.
      await title("Kampf").focus();
      await page.keyboard.press("ArrowDown");
      assert.equal(await page.evaluate(() => document.activeElement.textContent), "Eine Runde generieren");
      await page.keyboard.press("ArrowLeft");
      assert.deepEqual(await open(), ["Datei"]);
      assert.equal(await page.evaluate(() => document.activeElement.textContent), "Neu: Kampf 1 gegen 1");
      await page.keyboard.press("Escape");
      assert.deepEqual(await open(), []);
      assert.equal(await page.evaluate(() => document.activeElement.id), "menu-datei");
      assert.deepEqual(errors, []);
    });

    test("Kurzanleitung shows the guide and closes with Escape", async () => {
      const { page, errors } = await freshPage(viewport);
      await menu(page, "Hilfe", "Kurzanleitung");
      const guide = dialogByName(page, "Kurzanleitung");
      await guide.waitFor();
      const markdown = readFileSync(join(root, "docs/kurzanleitung.md"), "utf8");
      const headings = [...markdown.matchAll(/^### (.*)$/gm)].map((m) => m[1]);
      assert.deepEqual(await guide.getByRole("heading", { level: 3 }).allTextContents(), headings);
      assert.equal(await guide.getByRole("listitem").count(), [...markdown.matchAll(/^(-|\d+\.) /gm)].length);
      await page.keyboard.press("Escape");
      await guide.waitFor({ state: "hidden" });
      assert.deepEqual(errors, []);
    });
  });
}

describe("saving and the recovery copy", () => {
  test("with a save dialog: Speichern unter asks, Speichern writes the same file again, the later of two saves lands last, and only then the copy goes", async () => {
    const { page, errors } = await freshPage(WIDTHS[1], { fileSystemAccess: true });
    const core = await loadCore();
    await takeOverBoth(page, core);
    await roundButton(page).click();
    core.call({ op: "playRound" });
    await page.waitForFunction(async () => true);
    await page.evaluate(() => { window.__pickName = "abend.kampf"; });
    await menu(page, "Datei", "Kampf speichern unter…");
    await page.getByText("Datei: abend.kampf", { exact: true }).waitFor();
    const today = new Date().toISOString().slice(0, 10);
    assert.deepEqual(await page.evaluate(() => window.__pickerAsked), [core.call({ op: "fightFileName", date: today }).name]);
    assert.equal(await savedFile(page, "abend.kampf"), core.fightText());
    // The copy goes right after the confirmed write is painted.
    assert.deepEqual(await settled(() => storedCopies(page), []), []);

    // Two saves in quick succession, the first slow to reach the disk: the file ends with the
    // second one's fight.
    await page.evaluate(() => {
      const create = FileSystemFileHandle.prototype.createWritable;
      let created = 0;
      window.__closed = 0;
      FileSystemFileHandle.prototype.createWritable = async function (...options) {
        const writable = await create.apply(this, options);
        const close = writable.close.bind(writable);
        const delay = created++ === 0 ? 300 : 0;
        writable.close = () => new Promise((resolve) => setTimeout(resolve, delay)).then(close).then(() => { ++window.__closed; });
        return writable;
      };
    });
    for (let i = 0; i < 2; ++i) {
      await roundButton(page).click();
      core.call({ op: "playRound" });
      await page.keyboard.press("Control+s");
    }
    await page.waitForFunction(() => window.__closed === 2);
    assert.equal(await savedFile(page, "abend.kampf"), core.fightText());
    assert.equal((await page.evaluate(() => window.__pickerAsked)).length, 1);
    assert.deepEqual(errors, []);
  });

  test("without one: the download is named after the kept fighters and the date, keeps their names, and the copy stays", async () => {
    const { page, errors } = await freshPage(WIDTHS[0]);
    const core = await loadCore();
    await takeOverBoth(page, core);
    await menu(page, "Kämpfer", "Kämpfer 1 merken…");
    const prompt = dialogByName(page, "Kämpfer 1 merken");
    await prompt.getByRole("textbox", { name: texts.roster.namePrompt }).fill("Grimbold");
    await prompt.getByRole("button", { name: "OK" }).click();
    await page.getByText("Es kämpfen Grimbold (Kämpfer 1) und Kämpfer 2.", { exact: true }).waitFor();
    await roundButton(page).click();
    const { name, bytes } = await downloadText(page, () => menu(page, "Datei", "Kampf speichern unter…"));
    assert.equal(name, `Grimbold gegen Kämpfer 2, ${new Date().toISOString().slice(0, 10)}.kampf`);
    assert.match(bytes.toString("utf8"), /"name": "Grimbold"/);
    await page.waitForTimeout(200);
    assert.equal((await storedCopies(page)).length, 1);
    assert.deepEqual(errors, []);
  });

  test("a fight file dropped onto the page opens as one chosen under Kampf öffnen…; the installed page opens them too", async () => {
    const { page, errors } = await freshPage(WIDTHS[1]);
    const core = await loadCore();
    for (const n of [1, 2]) core.call({ op: "takeOver", fighter: n, panel: panel() });
    core.call({ op: "playRound" });
    const played = core.call({ op: "playRound" }).view;
    const drop = async (files) => {
      const dataTransfer = await page.evaluateHandle((files) => {
        const data = new DataTransfer();
        for (const [name, text] of files) data.items.add(new File([text], name, { type: "application/json" }));
        return data;
      }, files);
      await page.dispatchEvent("#f1-lp", "dragover", { dataTransfer });
      await page.dispatchEvent("#f1-lp", "drop", { dataTransfer });
    };
    await drop([["fallen.kampf", core.fightText()], ["zweite.kampf", core.fightText()]]);
    await drop([["fallen.kampf", core.fightText()]]);
    await page.getByText("Datei: fallen.kampf", { exact: true }).waitFor();
    assert.deepEqual(await shownNumbers(page), { numbers: played.numbers.map(String), roundLine: played.roundLine });
    assert.equal(await field(page, 1, "Lebenspunkte:").inputValue(), DEFAULTS[0]); // no path typed in
    await drop([["kaputt.kampf", "{"]]);
    await alertBox(page).getByText(/„kaputt\.kampf“ kann nicht geöffnet werden/).waitFor();
    await closeBox(page);
    await page.getByText("Datei: fallen.kampf", { exact: true }).waitFor();

    const manifest = await (await page.request.get(new URL("manifest.webmanifest", url).href)).json();
    assert.deepEqual(manifest.file_handlers, [{ action: "./", accept: { "application/x-kampfgenerator-kampf": [".kampf"] } }]);
    for (const [src, size, purpose] of [["icon-192.png", 192, "any"], ["icon-512.png", 512, "any"], ["icon-maskable-512.png", 512, "maskable"]]) {
      assert.deepEqual(manifest.icons.find((icon) => icon.src === src), { src, sizes: `${size}x${size}`, type: "image/png", purpose });
      const png = await (await page.request.get(new URL(src, url).href)).body();
      // The PNG's own width and height, from its header.
      assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [size, size], src);
    }
    assert.deepEqual(errors, []);
  });

  test("each tab keeps its own copy; only a closed tab's copy is offered; Escape keeps it; Ja keeps the file's name", async () => {
    const context = await browser.newContext();
    const first = await openPage(context, url);
    const core = await loadCore();
    await takeOverBoth(first.page, core);
    await openFile(first.page, "abend.kampf", Buffer.from(core.fightText()));
    await first.page.getByText("Datei: abend.kampf", { exact: true }).waitFor();
    await roundButton(first.page).click();
    const fightOfFirst = await shownNumbers(first.page);
    await first.page.waitForFunction(() => true);

    // A second tab while the first is open: no question, and its own copy beside the first's.
    const second = await openPage(context, url);
    await second.page.waitForTimeout(300);
    assert.equal(await alertBox(second.page).isVisible(), false);
    await applyButton(second.page, 1).click();
    await roundButton(second.page).click();
    await second.page.waitForFunction(async () => true);
    await second.page.waitForTimeout(200);
    assert.equal((await storedCopies(second.page)).length, 2);

    // The first tab closes: a third tab offers its copy; Escape answers nothing and keeps it.
    await first.page.close();
    const third = await openPage(context, url);
    const question = third.page.getByRole("alertdialog", { name: texts.notices.recoveryCaption });
    await alertBox(third.page).waitFor();
    await third.page.keyboard.press("Escape");
    await alertBox(third.page).waitFor({ state: "hidden" });
    assert.equal((await storedCopies(third.page)).length, 2);
    await third.page.reload();
    await alertBox(third.page).waitFor();
    await closeBox(third.page, "Ja");
    assert.deepEqual(await settled(() => shownNumbers(third.page), fightOfFirst), fightOfFirst);
    await third.page.getByText("Datei: abend.kampf", { exact: true }).waitFor();
    const { name } = await downloadText(third.page, () => third.page.keyboard.press("Control+s"));
    assert.equal(name, "abend.kampf");

    // "Nein" in a fourth tab never deletes a live tab's copy: with both tabs open there is
    // nothing to offer at all.
    const fourth = await openPage(context, url);
    await fourth.page.waitForTimeout(300);
    assert.equal(await alertBox(fourth.page).isVisible(), false);
    assert.equal(await question.count(), 0);
    assert.deepEqual([...first.errors, ...second.errors, ...third.errors, ...fourth.errors], []);
    await context.close();
  });
});

for (const viewport of WIDTHS) {
  describe(`focus, announcements and the look at ${viewport.width} px`, () => {
    test("after the Kampfende box the focus is on the events; a taken-back round is announced; the log closes with Escape and says it copied", async () => {
      const { page, errors, context } = await freshPage(viewport);
      await context.grantPermissions(["clipboard-read", "clipboard-write"]);
      const core = await loadCore();
      await field(page, 2, "Lebenspunkte:").fill("4");
      await chooseWeapon(page, 1, texts.weapons[2]);
      await takeOverBoth(page);
      core.call({ op: "takeOver", fighter: 1, panel: panel(DEFAULTS, { weapon: 2 }) });
      core.call({ op: "takeOver", fighter: 2, panel: panel(["4", ...DEFAULTS.slice(1)]) });
      for (let round = 0; !(await alertBox(page).isVisible()); ++round) {
        assert.ok(round < 300, "the fight never ended");
        await roundButton(page).click();
        core.call({ op: "playRound" });
      }
      while (await alertBox(page).isVisible()) await closeBox(page);
      assert.equal(await page.evaluate(() => document.activeElement.id), "events");
      await page.keyboard.press("Space");
      await page.keyboard.press("Enter");
      assert.equal(await alertBox(page).isVisible(), false);

      const before = await page.locator("#announce").textContent();
      await page.keyboard.press("Control+z");
      core.call({ op: "takeBack" });
      const roundLine = (await shownNumbers(page)).roundLine;
      await page.waitForFunction((old) => document.getElementById("announce").textContent !== old, before);
      assert.match(await page.locator("#announce").textContent(), new RegExp(roundLine.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")));
      assert.equal(await roundButton(page).isEnabled(), true);

      await menu(page, "Kampf", "Kampfverlauf…");
      const log = dialogByName(page, "Kampfverlauf");
      await log.getByRole("button", { name: "Kopieren" }).click();
      await log.getByRole("status").getByText(texts.logCopied).waitFor();
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), core.call({ op: "log" }).tabSeparated);
      await page.keyboard.press("Escape");
      await log.waitFor({ state: "hidden" });
      assert.deepEqual(errors, []);
    });

    test("the weapon list shows every damage code, the error icon is an image, mode dialogs stand apart and say whose they are", async () => {
      const { page, errors } = await freshPage(viewport);
      const cut = await page.evaluate(() => {
        const list = document.getElementById("f1-weapon");
        const style = getComputedStyle(list);
        const measure = document.createElement("span");
        measure.style.font = style.font;
        measure.style.whiteSpace = "pre";
        document.body.append(measure);
        const room = list.clientWidth - 2 * parseFloat(getComputedStyle(list.options[0]).paddingLeft || "0");
        const cutOff = [...list.options].filter((option) => {
          measure.textContent = option.textContent;
          return measure.getBoundingClientRect().width > room;
        }).map((option) => option.textContent);
        measure.remove();
        return cutOff;
      });
      assert.deepEqual(cut, []);

      await field(page, 1, "Lebenspunkte:").fill("x");
      await applyButton(page, 1).click();
      await alertBox(page).waitFor();
      const icon = alertBox(page).locator("svg");
      assert.equal(await icon.isVisible(), true);
      await closeBox(page);
      await field(page, 1, "Lebenspunkte:").fill("15");

      // Two dialogs, one per fighter, open at once.
      const modes = texts.modeDialogs;
      const core = await loadCore();
      const opening = (n) => texts.weapons.findIndex((_, i) => core.call({ op: "takeOver", fighter: n, panel: panel(DEFAULTS, { weapon: i }) })
        .effects.some((effect) => effect.kind === "modeDialog"));
      for (const n of [1, 2]) {
        await chooseWeapon(page, n, texts.weapons[opening(n)]);
        await applyButton(page, n).click();
      }
      const dialogs = page.getByRole("dialog").filter({ has: page.getByRole("radio") });
      await dialogs.nth(1).waitFor();
      const boxes = await dialogs.evaluateAll((all) => all.map((d) => d.getBoundingClientRect()).map((r) => [r.left, r.top]));
      assert.notDeepEqual(boxes[0], boxes[1]);
      const described = await dialogs.evaluateAll((all) => all.map((d) => d.getAttribute("aria-describedby").split(" ")
        .map((id) => document.getElementById(id).textContent).join(" ")));
      assert.match(described.join("|"), /^Kämpfer 1: .*\|Kämpfer 2: /);
      // Their names stay the window's: the weapon's dialog title.
      const titles = await dialogs.evaluateAll((all) => all.map((d) => document.getElementById(d.getAttribute("aria-labelledby")).textContent));
      for (const title of titles) assert.ok(modes.some((m) => m.title === title), title);
      assert.deepEqual(errors, []);
    });
  });
}
