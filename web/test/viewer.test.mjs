// "Zuschaueransicht" end to end: the page opens tisch.html beside it, which follows the fight
// through the page's own channel and shows what a viewer at the shared table sees. Expected
// frames come from the rules core loaded into Node, never from a copy of a rule in the test.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import {
  applyButton, chooseWeapon, closeBox, loadCore, menu, openPage, root, roundButton, startBrowser, startServer,
} from "./harness.mjs";

let server, url, browser;

before(async () => {
  ({ server, url } = await startServer());
  browser = await startBrowser();
});
after(async () => {
  await browser?.close();
  server?.close();
});

const HIDDEN = { opponentValues: false, forecast: false };

// The viewer the menu item opens, with every frame posted on its channel from now on kept in
// window.__frames.
async function openViewer(page, context, viewport = { width: 390, height: 844 }) {
  const [viewer] = await Promise.all([context.waitForEvent("page"), menu(page, "Kampf", "Zuschaueransicht")]);
  await viewer.setViewportSize(viewport);
  viewer.setDefaultTimeout(10_000);
  await viewer.waitForLoadState();
  await viewer.evaluate(() => {
    window.__frames = [];
    new BroadcastChannel(location.hash.slice("#lokal:".length)).onmessage = (event) => window.__frames.push(event.data);
  });
  return viewer;
}

// The last round's numbers as the viewer shows them, by row and by the fighters' columns.
async function shownNumbers(viewer) {
  return viewer.locator("#roundNumbers tbody tr").evaluateAll((rows) => Object.fromEntries(rows.map((row) =>
    [row.querySelector("th").textContent, [...row.querySelectorAll("td")].map((cell) => cell.textContent)])));
}

function expectedNumbers(frame) {
  return Object.fromEntries(frame.letzteRunde.zahlen.map((row) => [row.titel, row.werte.map((v) => (v === null ? "–" : String(v)))]));
}

// The fight of the test, played in the page and in Node's core alike.
async function takeOverBoth(page, core, weapons) {
  for (const n of [1, 2]) {
    await chooseWeapon(page, n, weapons[n - 1]);
    await applyButton(page, n).click();
    core.call({ op: "takeOver", fighter: n, panel: { numbers: ["15", "15", "10", "10", "70", "70", "70"], weapon: weapons.index[n - 1], armourClass: null, protection: null, alternative: false } });
  }
}

const frameOf = (core, options, forecast = null) => JSON.parse(core.call({ op: "tableFrame", options, forecast }).frame);
const roundLine = (viewer) => viewer.locator("#roundLine");

test("the viewer follows the page live, hides what the options hide and shows the present when opened again", async () => {
  const context = await browser.newContext();
  const { page, errors } = await openPage(context, url);
  const core = await loadCore();
  const texts = core.call({ op: "catalogue" });
  const weapons = [texts.weapons[2], texts.weapons[0]];
  weapons.index = [2, 0];

  const viewer = await openViewer(page, context);
  await viewer.getByRole("status").filter({ hasText: "Verbunden" }).waitFor();
  assert.equal(await viewer.getByRole("heading", { level: 1 }).textContent(), "Zuschaueransicht");
  assert.equal(await viewer.locator("#role").textContent(), "schaut zu");
  assert.equal(await viewer.getByRole("textbox").count(), 0, "no name, code or dice to type");
  assert.equal(await viewer.getByRole("button").count(), 0, "no seat to ask for");

  await takeOverBoth(page, core, weapons);
  await page.bringToFront(); // the viewer has no focus and still follows
  await roundButton(page).click();
  core.call({ op: "playRound" });
  const hidden = frameOf(core, HIDDEN);
  await assert.doesNotReject(roundLine(viewer).filter({ hasText: hidden.rundenzeile }).waitFor());
  assert.equal(await roundLine(viewer).textContent(), await page.locator("#roundLine").textContent());
  assert.deepEqual(await shownNumbers(viewer), expectedNumbers(hidden));
  assert.equal(await viewer.getByRole("meter", { name: "Kämpfer 2: LP" }).getAttribute("aria-valuenow"), String(hidden.kaempferInfo[1].lp));

  // What the options hide is in no frame posted, not merely left undrawn.
  const posted = (await viewer.evaluate(() => window.__frames)).map((text) => JSON.parse(text));
  assert.ok(posted.length > 0);
  for (const frame of posted) {
    assert.equal(frame.prognose, undefined);
    assert.ok(frame.kaempferInfo.every((f) => f.schaden === undefined));
    assert.ok(frame.letzteRunde === null || frame.letzteRunde.saetze === undefined);
    const rk = frame.letzteRunde?.zahlen.find((row) => row.titel === "RK");
    assert.ok(rk === undefined || rk.werte.every((v) => v === null));
  }

  // "Werte des Gegners zeigen": the values, the damage and the round's sentences appear.
  await menu(page, "Kampf", "Werte des Gegners zeigen");
  assert.equal(await page.getByRole("menuitemcheckbox", { name: "Werte des Gegners zeigen", includeHidden: true }).getAttribute("aria-checked"), "true");
  const shown = frameOf(core, { opponentValues: true, forecast: false });
  await viewer.getByText(`Schaden: ${shown.kaempferInfo[0].schaden}`).first().waitFor();
  assert.deepEqual(await shownNumbers(viewer), expectedNumbers(shown));
  assert.deepEqual(await viewer.locator("#sentences p").allTextContents(), shown.letzteRunde.saetze);

  // "Prognose zeigen": the worker's forecast for this fight reaches the viewer.
  await menu(page, "Kampf", "Prognose zeigen");
  const forecast = core.call({ op: "forecast", input: core.call({ op: "forecastInput" }) });
  const withForecast = frameOf(core, { opponentValues: true, forecast: true }, forecast);
  await viewer.locator("#forecastLines p").filter({ hasText: withForecast.prognose.zeilen[0] }).waitFor();
  assert.deepEqual(await viewer.locator("#forecastLines p").allTextContents(), [...withForecast.prognose.zeilen, ...withForecast.prognose.hinweise]);
  // The chart's rounds axis runs from its first bar's rounds to its last's.
  const bars = withForecast.prognose.balken;
  assert.deepEqual([await viewer.locator("#forecastFirst").textContent(), await viewer.locator("#forecastLast").textContent()],
    [bars[0].label, bars.length > 1 ? bars[bars.length - 1].label : ""]);

  await viewer.screenshot({ path: join(root, "build-web/zuschauer-390.png"), fullPage: true });

  // Closed, a round played meanwhile with the network off, opened again: the present at once,
  // from the service worker's files.
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener("controllerchange", resolve, { once: true }));
    }
  });
  await viewer.close();
  await context.setOffline(true);
  try {
    await roundButton(page).click();
    core.call({ op: "playRound" });
    const again = await openViewer(page, context, { width: 1920, height: 1080 });
    const now = frameOf(core, { opponentValues: true, forecast: false });
    await roundLine(again).filter({ hasText: now.rundenzeile }).waitFor({ timeout: 3_000 });
    assert.deepEqual(await shownNumbers(again), expectedNumbers(now));
    await again.locator("#forecastLines p").first().waitFor();
    await again.screenshot({ path: join(root, "build-web/zuschauer-1920.png") });
    const sideways = await again.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.equal(sideways, 0);
  } finally {
    await context.setOffline(false);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test("two pages with a viewer each do not mix their fights", async () => {
  const context = await browser.newContext();
  const first = await openPage(context, url);
  const second = await openPage(context, url);
  const firstViewer = await openViewer(first.page, context);
  const secondViewer = await openViewer(second.page, context);
  assert.notEqual(new URL(firstViewer.url()).hash, new URL(secondViewer.url()).hash);
  await secondViewer.getByRole("status").filter({ hasText: "Verbunden" }).waitFor();
  const start = await roundLine(secondViewer).textContent();

  await applyButton(first.page, 1).click();
  await applyButton(first.page, 2).click();
  await roundButton(first.page).click();
  const played = await first.page.locator("#roundLine").textContent();
  await roundLine(firstViewer).filter({ hasText: played }).waitFor();
  assert.notEqual(played, start);
  assert.equal(await roundLine(secondViewer).textContent(), start);
  assert.deepEqual(await secondViewer.evaluate(() => window.__frames), []);
  await context.close();
});

test("the viewer follows the page again after a reload, with the two options as they were", async () => {
  const context = await browser.newContext();
  const { page, errors } = await openPage(context, url);
  const viewer = await openViewer(page, context);
  await viewer.getByRole("status").filter({ hasText: "Verbunden" }).waitFor();
  await menu(page, "Kampf", "Werte des Gegners zeigen");
  await applyButton(page, 1).click();
  await applyButton(page, 2).click();
  await roundButton(page).click();
  await roundLine(viewer).filter({ hasText: await page.locator("#roundLine").textContent() }).waitFor();

  // The page reloads (or its tab comes back): the viewer beside it is followed again.
  await page.reload();
  await page.getByRole("alertdialog", { name: "Wiederherstellung" }).waitFor();
  await closeBox(page, "Ja");
  const checked = (name) => page.getByRole("menuitemcheckbox", { name, includeHidden: true }).getAttribute("aria-checked");
  assert.equal(await checked("Werte des Gegners zeigen"), "true");
  assert.equal(await checked("Prognose zeigen"), "false");
  await viewer.evaluate(() => { window.__frames = []; });
  await roundButton(page).click();
  const played = await page.locator("#roundLine").textContent();
  await roundLine(viewer).filter({ hasText: played }).waitFor();
  await viewer.getByRole("status").filter({ hasText: "Verbunden" }).waitFor();
  const posted = (await viewer.evaluate(() => window.__frames)).map((text) => JSON.parse(text));
  assert.ok(posted.length > 0 && posted.every((frame) => frame.kaempferInfo.every((f) => f.schaden !== undefined)));
  assert.deepEqual(errors, []);
  await context.close();
});
