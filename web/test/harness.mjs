// What the browser tests share: the built page served on a free port, Debian's Chromium
// driven by playwright-core through its executable path (no browser is downloaded), and the
// rules core loaded into Node beside it, to hold the page to the core's answers.
import { chromium } from "playwright-core";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { createRequire } from "node:module";
import { isDeepStrictEqual } from "node:util";
import { serve } from "../tools/serve.mjs";

export const root = join(dirname(fileURLToPath(import.meta.url)), "../..");
export const site = process.env.KAMPF_WEB_SITE ?? join(root, "build-web/site");
export const kampfprognose = process.env.KAMPFPROGNOSE ?? join(root, "build/tools/kampfprognose/kampfprognose");

export const chromiumArgs = [
  "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
];

export async function startServer() {
  const server = await serve(site, 0);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// Debian's Chromium with a fresh profile of its own (a new temporary folder, removed at close).
// Each context of it has its own storage, cache and service workers.
export async function startBrowser() {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    args: chromiumArgs,
  });
  // A context of its own; `fileSystemAccess` gives the page a save dialog (see savePicker),
  // otherwise it has none and saves as downloads.
  const newContext = async ({ fileSystemAccess = false, ...options } = {}) => {
    const context = await browser.newContext({
      viewport: { width: 1280, height: 900 }, acceptDownloads: true, serviceWorkers: "allow", ...options,
    });
    await context.addInitScript(fileSystemAccess ? savePicker : () => { delete window.showSaveFilePicker; });
    return context;
  };
  const context = await newContext();
  return { browser, context, newContext, close: () => browser.close() };
}

// The browser's save dialog, answered as a person would: with the name in
// window.__pickName (or the one suggested), a file in the origin's private file system, which
// the test reads back. Every suggested name is noted in window.__pickerAsked.
function savePicker() {
  window.showSaveFilePicker = async ({ suggestedName }) => {
    window.__pickerAsked = [...(window.__pickerAsked ?? []), suggestedName];
    const root = await navigator.storage.getDirectory();
    return root.getFileHandle(window.__pickName ?? suggestedName, { create: true });
  };
}

// The text of a file the page saved through the save dialog.
export function savedFile(page, name) {
  return page.evaluate(async (file) => {
    const root = await navigator.storage.getDirectory();
    return (await (await root.getFileHandle(file)).getFile()).text();
  }, name);
}

// What `read` answers once it equals `expected`, or its last answer after 10 s: for what the
// page does after a change is painted, as the recovery copy.
export async function settled(read, expected) {
  const until = Date.now() + 10_000;
  for (;;) {
    const value = await read();
    if (isDeepStrictEqual(value, expected) || Date.now() > until) return value;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// The recovery copies in the page's IndexedDB, as {tab, text, fileName, time}.
export function storedCopies(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open("kampfgenerator");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const request = open.result.transaction("copies").objectStore("copies").getAll();
      request.onsuccess = () => { open.result.close(); resolve(request.result); };
      request.onerror = () => reject(request.error);
    };
  }));
}

// A page with every console error and uncaught exception collected in `errors`.
export async function openPage(context, url, viewport) {
  const page = await context.newPage();
  page.setDefaultTimeout(10_000);
  if (viewport) await page.setViewportSize(viewport);
  const errors = [];
  page.on("console", (message) => { if (message.type() === "error") errors.push(message.text()); });
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(url);
  await page.waitForSelector("html[data-ready=true]");
  return { page, errors };
}

// The rules core in Node: the same module files the page loads. call() sends one request.
export async function loadCore() {
  // The module is built for the browser first; in Node it finds its own files this way.
  globalThis.require ??= createRequire(import.meta.url);
  globalThis.__dirname ??= site;
  const factory = (await import(pathToFileURL(join(site, "kampfcore.mjs")).href)).default;
  const module = await factory({ wasmBinary: readFileSync(join(site, "kampfcore.wasm")) });
  // As the page calls it: through the module's heap; `text`, when given, goes in as the
  // request's "text", a file's bytes as they are.
  const call = (request, bytes) => {
    const text = module.kampfCall(JSON.stringify(request), bytes);
    const answer = JSON.parse(text);
    if (answer.error) throw new Error(answer.error);
    return answer;
  };
  // A fight file's text for the fight as the core holds it.
  const fightText = () => call({ op: "saveFileChosen", name: "k.kampf" }).effects[0].text;
  return { module, call, fightText };
}

// The core in Node after `rounds` rounds of two fighters with LP 2,000,000,000, who cannot fall.
export async function longFight(rounds = 100_000) {
  const core = await loadCore();
  const panel = { numbers: ["2000000000", "15", "10", "10", "70", "70", "70"], weapon: 2, armourClass: null, protection: null, alternative: false };
  for (const fighter of [1, 2]) core.call({ op: "takeOver", fighter, panel });
  for (let i = 0; i < rounds; ++i) core.call({ op: "playRound" });
  return core;
}

export function fixture(name) {
  return readFileSync(join(root, "web/test/fixtures", name), "utf8");
}

// --- the page, found as a person or a screen reader finds it ---
export const fighter = (page, n) => page.getByRole("region", { name: `Kämpfer ${n}:`, exact: true });
export const field = (page, n, caption) => fighter(page, n).getByRole("textbox", { name: caption, exact: true });
export const applyButton = (page, n) => fighter(page, n).getByRole("button", { name: "Werte übernehmen" });
export const roundButton = (page) => page.getByRole("button", { name: "Eine Runde generieren" });
export const alertBox = (page) => page.getByRole("alertdialog");

// Chooses `item` in the menu `top`; with `sub`, `item` opens a submenu and `sub` is chosen there.
export async function menu(page, top, item, options = {}, sub = undefined) {
  const opener = page.getByRole("menubar").getByRole("menuitem", { name: top, exact: true });
  // A menu left open (a disabled item was clicked) stays open; clicking its title would close it.
  if ((await opener.getAttribute("aria-expanded")) !== "true") await opener.click();
  const list = page.locator(`#${await opener.getAttribute("aria-controls")}`);
  const entry = list.getByRole("menuitem", { name: item, exact: true })
    .or(list.getByRole("menuitemcheckbox", { name: item, exact: true }));
  if (sub === undefined) return entry.click(options);
  await entry.click();
  await page.getByRole("menu", { name: item, exact: true }).getByRole("menuitem", { name: sub, exact: true }).click(options);
}

export async function openFile(page, name, buffer) {
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"), menu(page, "Datei", "Kampf öffnen…")]);
  await chooser.setFiles({ name, mimeType: "application/json", buffer });
}

export async function chooseWeapon(page, n, caption) {
  // Chosen as a person does, with its input and change events (a click on an option of a list
  // that must scroll first may select it without them).
  await fighter(page, n).getByRole("listbox", { name: "Waffe:" }).selectOption({ label: caption });
}

// The 26 numbers and the round line as the event panel shows them, in the panel's order.
export async function shownNumbers(page) {
  return page.evaluate(() => {
    const cells = [...document.querySelectorAll("#events td[data-n]")];
    const numbers = [];
    for (const cell of cells) numbers[Number(cell.dataset.n)] = cell.textContent;
    return { numbers, roundLine: document.getElementById("roundLine").textContent };
  });
}

export async function closeBox(page, button = "OK") {
  const box = alertBox(page);
  await box.getByRole("button", { name: button, exact: true }).click();
  await box.waitFor({ state: "hidden" });
}

export async function downloadText(page, action) {
  const [download] = await Promise.all([page.waitForEvent("download"), action()]);
  const path = await download.path();
  return { name: download.suggestedFilename(), bytes: readFileSync(path) };
}
