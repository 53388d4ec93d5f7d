// The page's start-up against a page holding one button (measured, not pass/fail):
//   node web/bench/startup.mjs [PAIRS]        (9 unless given)
// Both are served by the same local server and opened cold, each in a fresh Chromium with a
// fresh profile, taking turns (page, baseline, page, baseline, ...). "Usable" is the moment
// "Eine Runde generieren" is visible and enabled and, in the page, the rules core answers
// (html[data-ready=true]); it is taken inside the page, checked on every animation frame.
// Prints both medians and the median of the pairs' ratios (each page load against the
// baseline's load right after it, which a machine slowing down for a while moves less).
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { serve } from "../tools/serve.mjs";
import { site, startBrowser } from "../test/harness.mjs";

const pairs = Number(process.argv[2] ?? 9);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(0)} ms`;

const baselineDir = mkdtempSync(join(tmpdir(), "one-button-"));
writeFileSync(join(baselineDir, "index.html"), `<!doctype html>
<html lang="de"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>Kampfgenerator</title></head>
<body><button id="round" type="button">Eine Runde generieren</button></body></html>
`);

const usable = () => {
  const button = document.getElementById("round");
  const ready = document.documentElement.dataset.ready;
  if (!button || button.disabled || !button.checkVisibility() || (ready !== undefined && ready !== "true")) return false;
  return performance.now();
};

async function coldStart(url) {
  const browser = await startBrowser();
  try {
    const page = await browser.context.newPage();
    await page.goto(url, { waitUntil: "commit" });
    const handle = await page.waitForFunction(usable, null, { polling: "raf" });
    return { time: await handle.jsonValue() };
  } finally {
    await browser.close();
  }
}

const pageServer = await serve(site, 0);
const baselineServer = await serve(baselineDir, 0);
const at = (server) => `http://127.0.0.1:${server.address().port}/`;
try {
  const page = [];
  const baseline = [];
  for (let i = 0; i < pairs; ++i) {
    page.push(await coldStart(at(pageServer)));
    baseline.push(await coldStart(at(baselineServer)));
  }
  const pageMs = median(page.map((run) => run.time));
  const baselineMs = median(baseline.map((run) => run.time));
  const ratio = median(page.map((run, i) => run.time / baseline[i].time));
  console.log(`usable, cold, median of ${pairs} pairs: page ${ms(pageMs)}, one-button page ${ms(baselineMs)}, ratio ${ratio.toFixed(2)}`);
  console.log(`  page:     ${page.map((run) => ms(run.time)).join(", ")}`);
  console.log(`  baseline: ${baseline.map((run) => ms(run.time)).join(", ")}`);
} finally {
  pageServer.close();
  baselineServer.close();
  rmSync(baselineDir, { recursive: true, force: true });
}
