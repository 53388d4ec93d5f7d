// "Spieltisch" end to end on loopback: the table's Qt host (offscreen, driven through
// table_host_driver as the window would drive it) serves the built page; two Chromium pages
// join, one is allowed to roll for fighter 1 and enters its faces; the round the host plays
// from them is what both pages show; a dropped connection comes back by itself; a value the
// game master hides is in no frame a viewer got. The page is looked at at 390 px and 1920 px.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { createInterface } from "node:readline";
import { join } from "node:path";
import { root, site, startBrowser } from "./harness.mjs";

const driverPath = process.env.TABLE_HOST_DRIVER ?? join(root, "build/tests/tableserver/table_host_driver");

let driver, lines, started, browser;

// The host's lines, read as they come; next(pred) waits for the first matching one.
function readLines(stream) {
  const queue = [];
  const waiting = [];
  createInterface({ input: stream }).on("line", (line) => {
    const json = JSON.parse(line);
    const index = waiting.findIndex((w) => w.pred(json));
    if (index >= 0) waiting.splice(index, 1)[0].resolve(json);
    else queue.push(json);
  });
  return {
    next(pred, ms = 10_000) {
      const index = queue.findIndex(pred);
      if (index >= 0) return Promise.resolve(queue.splice(index, 1)[0]);
      return new Promise((resolve, reject) => {
        const entry = { pred, resolve };
        waiting.push(entry);
        setTimeout(() => reject(new Error("the host did not answer")), ms);
      });
    },
  };
}

before(async () => {
  driver = spawn(driverPath, [site], { env: { ...process.env, QT_QPA_PLATFORM: "offscreen" }, stdio: ["pipe", "pipe", "inherit"] });
  lines = readLines(driver.stdout);
  started = await lines.next((l) => l.port !== undefined);
  browser = await startBrowser();
});
after(async () => {
  await browser?.close();
  driver?.stdin.end("quit\n");
});

const send = (command) => driver.stdin.write(command + "\n");

// A page of the table with its own storage, every WebSocket frame it got kept in `frames`.
async function tablePage(viewport, url = started.link) {
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  page.setDefaultTimeout(10_000);
  const frames = [];
  const errors = [];
  page.on("websocket", (socket) => socket.on("framereceived", (frame) => frames.push(String(frame.payload))));
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(url);
  return { page, frames, errors, context };
}

async function joinTable(page, name) {
  await page.getByRole("textbox", { name: "Name" }).fill(name);
  await page.getByRole("button", { name: "Beitreten" }).click();
  await page.getByRole("status").filter({ hasText: "Verbunden" }).waitFor();
}

const meter = (page, fighter, what) => page.getByRole("meter", { name: `Kämpfer ${fighter}: ${what}` });

test("two pages join, one rolls for fighter 1, both show the round the host played from its faces", async () => {
  const tv = await tablePage({ width: 1920, height: 1080 });
  const phone = await tablePage({ width: 390, height: 844 });
  await joinTable(tv.page, "Fernseher");
  await joinTable(phone.page, "Anna");
  await assert.doesNotReject(meter(phone.page, 1, "LP").waitFor());
  assert.equal(await meter(tv.page, 2, "AP").getAttribute("aria-valuenow"), "30");
  assert.equal(await tv.page.getByRole("heading", { name: "Anna (Kämpfer 1)" }).count(), 1);

  await phone.page.getByRole("button", { name: "Für Kämpfer 1 würfeln" }).click();
  const request = await lines.next((l) => l.event === "request");
  assert.equal(request.text, "Anna möchte für Kämpfer 1 würfeln");
  send(`allow ${request.id}`);
  await phone.page.getByText("Anna: würfelt für Kämpfer 1").waitFor();
  assert.equal(await phone.page.getByRole("button", { name: "Für Kämpfer 1 würfeln" }).isVisible(), false);

  // "Würfe dieser Runde" opens: the phone asks for fighter 1's dice by the round's own names.
  send("dice");
  const dice = phone.page.getByRole("region", { name: "Deine Würfe dieser Runde" });
  await dice.waitFor();
  const names = await dice.getByRole("textbox").evaluateAll((fields) => fields.map((f) => f.labels[0].textContent));
  assert.deepEqual(names, ["Kämpfer 1: Schaden, 1. W6:", "Kämpfer 1: Angriff, W20:", "Kämpfer 1: Abwehr, W20:"]);
  assert.equal(await tv.page.getByRole("region", { name: "Deine Würfe dieser Runde" }).isVisible(), false);

  // A bad face gets the round's own message and its field; good ones go to the game master.
  await dice.getByRole("textbox", { name: "Kämpfer 1: Schaden, 1. W6:" }).fill("4");
  await dice.getByRole("textbox", { name: "Kämpfer 1: Angriff, W20:" }).fill("25");
  await dice.getByRole("textbox", { name: "Kämpfer 1: Abwehr, W20:" }).fill("3");
  await dice.getByRole("button", { name: "Würfe senden" }).click();
  await dice.getByRole("alert").filter({ hasText: "Der Wurf „25“ im Feld „Kämpfer 1: Angriff, W20“ liegt außerhalb: er muss eine ganze Zahl von 1 bis 20 sein." }).waitFor();
  assert.equal(await phone.page.evaluate(() => document.activeElement?.id), "die1");
  await dice.getByRole("textbox", { name: "Kämpfer 1: Angriff, W20:" }).fill("17");
  await dice.getByRole("button", { name: "Würfe senden" }).click();
  const proposed = await lines.next((l) => l.event === "dice");
  assert.deepEqual([proposed.fighter, proposed.name, proposed.texts], [1, "Anna", ["4", "17", "3"]]);
  await dice.getByRole("alert").filter({ hasText: "Die Würfe sind beim Spielleiter." }).waitFor();

  // The game master types fighter 2's dice and presses "OK".
  send("round 5 11 8");
  const round = await lines.next((l) => l.event === "round");
  assert.deepEqual(round.faces, [4, 5, 17, 3, 11, 8]);
  for (const { page } of [tv, phone]) {
    await page.getByText("Es ist die 1 Runde des Kampfes").waitFor();
    assert.equal(await meter(page, 1, "LP").getAttribute("aria-valuenow"), String(round.session.fighter1.lp));
    assert.equal(await meter(page, 2, "LP").getAttribute("aria-valuenow"), String(round.session.fighter2.lp));
    assert.equal(await meter(page, 2, "AP").getAttribute("aria-valuenow"), String(round.session.fighter2.ap));
    const rolled = page.getByRole("row", { name: /^Angriff gewürfelt/ });
    assert.deepEqual(await rolled.getByRole("cell").allTextContents(), ["17", "11"]);
  }
  await dice.waitFor({ state: "hidden" });

  // Wi-Fi gone and back: both pages join again by themselves and show the current state.
  send("drop");
  await lines.next((l) => l.event === "dropped");
  await tv.page.getByRole("status").filter({ hasText: "Verbunden" }).waitFor({ timeout: 15_000 });
  send("dice");
  await dice.waitFor({ timeout: 15_000 });
  assert.equal(await phone.page.getByText("Anna: würfelt für Kämpfer 1").count(), 1);
  await dice.getByRole("textbox", { name: "Kämpfer 1: Schaden, 1. W6:" }).fill("1");
  await dice.getByRole("textbox", { name: "Kämpfer 1: Angriff, W20:" }).fill("2");
  await dice.getByRole("textbox", { name: "Kämpfer 1: Abwehr, W20:" }).fill("20");
  await dice.getByRole("button", { name: "Würfe senden" }).click();
  await lines.next((l) => l.event === "dice");
  send("round 1 1 1");
  const second = await lines.next((l) => l.event === "round");
  await tv.page.getByText("Es ist die 2 Runde des Kampfes").waitFor();
  assert.equal(await meter(tv.page, 1, "AP").getAttribute("aria-valuenow"), String(second.session.fighter1.ap));

  // Fighter 2's values are hidden: 4711 (its Erfolgswert Angriff) is in no frame either page got.
  assert.ok(tv.frames.length >= 4 && phone.frames.length >= 4);
  for (const frame of [...tv.frames, ...phone.frames]) assert.ok(!frame.includes("4711"), frame);
  assert.deepEqual([...tv.errors, ...phone.errors], []);

  await tv.page.screenshot({ path: join(root, "build-web/tisch-1920.png") });
  await phone.page.screenshot({ path: join(root, "build-web/tisch-390.png"), fullPage: true });
  // Nothing runs wider than the phone.
  assert.ok(await phone.page.evaluate(() => document.documentElement.scrollWidth <= 390));
  await tv.context.close();
  await phone.context.close();
});

test("a wrong table code is refused with a clear message and the page asks again", async () => {
  const stranger = await tablePage({ width: 390, height: 844 }, started.link.replace(/#.*/, ""));
  await stranger.page.getByRole("textbox", { name: "Name" }).fill("Fremd");
  await stranger.page.getByRole("textbox", { name: "Tischcode" }).fill("ABCD-2345");
  await stranger.page.getByRole("button", { name: "Beitreten" }).click();
  await stranger.page.getByRole("status").filter({ hasText: "Dieser Tischcode gilt nicht (mehr)." }).waitFor();
  // The right code from the window lets it in.
  await stranger.page.getByRole("textbox", { name: "Tischcode" }).fill(started.code);
  await stranger.page.getByRole("button", { name: "Beitreten" }).click();
  await stranger.page.getByRole("status").filter({ hasText: "Verbunden" }).waitFor();
  await stranger.context.close();
});
