// Figures of the web edition (measured, not pass/fail): node web/bench/bench.mjs
//   - everything the page loads, compressed (gzip -9 of each file);
//   - navigation to all controls usable, cold (a fresh browser profile each time);
//   - a click on "Eine Runde generieren" until the new numbers are painted, with the forecast
//     shown: performance.now() around the click and the next animation frame, 200 rounds;
//   - the forecast for LP 100 against 100 in the worker, and all rows of the weapon comparison.
import { gzipSync } from "node:zlib";
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { loadCore, openPage, site, startBrowser, startServer } from "../test/harness.mjs";

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(1)} ms`;

const files = readdirSync(site);
let raw = 0;
let compressed = 0;
for (const file of files) {
  const bytes = readFileSync(join(site, file));
  raw += bytes.length;
  compressed += gzipSync(bytes, { level: 9 }).length;
}
console.log(`page, all ${files.length} files: ${(raw / 1024).toFixed(1)} KB, compressed ${(compressed / 1024).toFixed(1)} KB`);

const { server, url } = await startServer();
try {
  const cold = [];
  for (let i = 0; i < 5; ++i) {
    const browser = await startBrowser();
    const page = await browser.context.newPage();
    await page.goto(url);
    await page.waitForSelector("html[data-ready=true]");
    cold.push(await page.evaluate(() => performance.now()));
    await browser.close();
  }
  console.log(`navigation to usable, cold: median ${ms(median(cold))} of ${cold.length} (${cold.map(ms).join(", ")})`);

  const browser = await startBrowser();
  const { page } = await openPage(browser.context, url);
  for (const n of [1, 2]) {
    const region = page.getByRole("region", { name: `Kämpfer ${n}:` });
    await region.getByRole("textbox", { name: "Lebenspunkte:", exact: true }).fill("1000");
    await region.getByRole("textbox", { name: "Ausdauerpunkte:", exact: true }).fill("1000");
    await region.getByRole("listbox", { name: "Waffe:" }).selectOption({ index: 2 });
    await region.getByRole("button", { name: "Werte übernehmen" }).click();
  }
  const clickRounds = () => page.evaluate(async () => {
    const button = document.getElementById("round");
    const times = [];
    const handler = [];
    for (let i = 0; i < 200; ++i) {
      const start = performance.now();
      button.click();
      handler.push(performance.now() - start);
      await new Promise((resolve) => requestAnimationFrame(() => resolve()));
      times.push(performance.now() - start);
      await new Promise((resolve) => setTimeout(resolve, 5));
    }
    return { times, handler };
  });
  const { times: clicks, handler } = await clickRounds();
  const forecastShown = await page.evaluate(() => !document.getElementById("forecast").hidden);
  console.log(`click to painted: median ${ms(median(clicks))} of ${clicks.length}, slowest ${ms(Math.max(...clicks))} (forecast shown: ${forecastShown}); the click's own work: median ${ms(median(handler))}`);
  await page.getByRole("menuitem", { name: "Kampf", exact: true }).click();
  await page.getByRole("menuitemcheckbox", { name: "Prognose anzeigen" }).click();
  const hidden = await clickRounds();
  console.log(`the same with the forecast hidden: median ${ms(median(hidden.times))}, the click's own work ${ms(median(hidden.handler))}`);

  const core = await loadCore();
  const fighterPanel = { numbers: ["100", "100", "10", "10", "70", "70", "70"], weapon: 2, armourClass: null, protection: null, alternative: false };
  core.call({ op: "takeOver", fighter: 1, panel: fighterPanel });
  core.call({ op: "takeOver", fighter: 2, panel: fighterPanel });
  const input = core.call({ op: "forecastInput" });
  const fight = core.call({ op: "comparisonFight", fighter: 1 });
  const inWorker = (job) => page.evaluate(async (asked) => {
    const worker = new Worker("worker.js", { type: "module" });
    const ask = (n) => new Promise((resolve) => {
      const start = performance.now();
      worker.onmessage = () => resolve(performance.now() - start);
      worker.postMessage({ asked: n, job: asked });
    });
    await ask(0); // loads the core
    const times = [];
    for (let i = 1; i <= 10; ++i) times.push(await ask(i));
    worker.terminate();
    return times;
  }, job);
  const forecast = await inWorker({ kind: "forecast", input });
  console.log(`forecast LP 100 vs 100 in the worker: median ${ms(median(forecast))} of ${forecast.length}`);
  const comparison = await inWorker({ kind: "comparison", fighter: 1, fight });
  console.log(`all comparison rows, LP 100 vs 100, in the worker: median ${ms(median(comparison))} of ${comparison.length}`);
  await browser.close();
} finally {
  server.close();
}
