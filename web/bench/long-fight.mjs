// Figures of a long fight in the page (measured, not pass/fail): node web/bench/long-fight.mjs
//   - opening a file of 100,000 rounds (LP 2,000,000,000 each side): from the file chooser's
//     answer until the fight is painted, nine times, each in a fresh page;
//   - the first click on "Eine Runde generieren" after each opening, until the next frame;
//   - a click on "Eine Runde generieren" at round 100,000 until the next frame, and the click's
//     own work; the recovery copy is written after that frame.
import { longFight, openPage, startBrowser, startServer } from "../test/harness.mjs";

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(1)} ms`;

const started = Date.now();
const core = await longFight();
const text = core.fightText();
console.log(`a fight of 100,000 rounds: ${(text.length / 1024 / 1024).toFixed(2)} MB as a file, played in Node in ${((Date.now() - started) / 1000).toFixed(1)} s`);

const { server, url } = await startServer();
const browser = await startBrowser();
try {
  const opening = [];
  const firstClick = [];
  const firstOwn = [];
  let page;
  for (let i = 0; i < 9; ++i) {
    ({ page } = await openPage(await browser.newContext(), url));
    opening.push(await page.evaluate(async (fightText) => {
      const input = document.getElementById("openFile");
      const files = new DataTransfer();
      files.items.add(new File([fightText], "lang.kampf"));
      input.files = files.files;
      const start = performance.now();
      input.dispatchEvent(new Event("change"));
      while (document.getElementById("fileLine").textContent === "") await new Promise((resolve) => setTimeout(resolve, 0));
      await new Promise((resolve) => requestAnimationFrame(() => resolve()));
      return performance.now() - start;
    }, text));
    // The first click after opening, to the next frame, and its own work.
    const first = await page.evaluate(async () => {
      await new Promise((resolve) => setTimeout(resolve, 300));
      const button = document.getElementById("round");
      const start = performance.now();
      button.click();
      const own = performance.now() - start;
      await new Promise((resolve) => requestAnimationFrame(() => resolve()));
      return { own, frame: performance.now() - start };
    });
    firstClick.push(first.frame);
    firstOwn.push(first.own);
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 300)));
  }
  console.log(`opening it: median ${ms(median(opening))} of ${opening.length} (${opening.map(ms).join(", ")}); budget 1 s`);
  console.log(`the first click after opening, to the next frame: median ${ms(median(firstClick))} of ${firstClick.length} (${firstClick.map(ms).join(", ")}); its own work: median ${ms(median(firstOwn))}; budget 16 ms`);

  const { times, handler, frame } = await page.evaluate(async () => {
    const button = document.getElementById("round");
    const frames = [];
    let last = performance.now();
    for (let i = 0; i < 20; ++i) {
      await new Promise((resolve) => requestAnimationFrame(resolve));
      const now = performance.now();
      frames.push(now - last);
      last = now;
    }
    const times = [];
    const handler = [];
    for (let i = 0; i < 30; ++i) {
      const start = performance.now();
      button.click();
      handler.push(performance.now() - start);
      await new Promise((resolve) => requestAnimationFrame(() => resolve()));
      times.push(performance.now() - start);
      // The copy is written after the frame; the next click comes once it is done.
      await new Promise((resolve) => setTimeout(resolve, 300));
    }
    frames.sort((a, b) => a - b);
    return { times, handler, frame: frames[Math.floor(frames.length / 2)] };
  });
  console.log(`a click at round 100,000 to the next frame: median ${ms(median(times))} of ${times.length}, slowest ${ms(Math.max(...times))}; the click's own work: median ${ms(median(handler))}; one frame here: ${ms(frame)}`);
} finally {
  await browser.close();
  server.close();
}
