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
    if (process.env.DEBUG_DRIVER) console.log("# driver:", line.slice(0, 200));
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

test("dice sent without a connection wait on the phone and reach the game master once it is back; a request outlives a reconnect", async () => {
  const phone = await tablePage({ width: 390, height: 844 });
  await joinTable(phone.page, "Ben");
  await phone.page.getByRole("button", { name: "Für Kämpfer 2 würfeln" }).click();
  const asked = await lines.next((l) => l.event === "request");
  assert.equal(asked.text, "Ben möchte für Kämpfer 2 würfeln");
  await phone.page.getByText("Die Anfrage ist beim Spielleiter.").waitFor();
  // The Wi-Fi drops before the game master answers: the phone asks again on its new connection.
  send("drop");
  const again = await lines.next((l) => l.event === "request", 15_000);
  assert.equal(again.text, "Ben möchte für Kämpfer 2 würfeln");
  send(`allow ${again.id}`);
  await phone.page.getByText("Ben: würfelt für Kämpfer 2").waitFor();

  send("dice");
  const dice = phone.page.getByRole("region", { name: "Deine Würfe dieser Runde" });
  await dice.waitFor();
  await dice.getByRole("textbox", { name: "Kämpfer 2: Schaden, 1. W6:" }).fill("2");
  await dice.getByRole("textbox", { name: "Kämpfer 2: Angriff, W20:" }).fill("9");
  await dice.getByRole("textbox", { name: "Kämpfer 2: Abwehr, W20:" }).fill("12");
  // Offline, and the host cuts the connection: "Würfe senden" says at once that they wait.
  await phone.context.setOffline(true);
  send("drop");
  await phone.page.getByRole("status").filter({ hasText: "verbindet neu" }).waitFor();
  await dice.getByRole("button", { name: "Würfe senden" }).click();
  await dice.getByRole("alert").filter({ hasText: "Noch nicht gesendet: keine Verbindung." }).waitFor();
  // The status stays in view at the dice form, though the page is scrolled down to it.
  await phone.page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
  const status = await phone.page.getByRole("status").filter({ hasText: "verbindet neu" }).boundingBox();
  assert.ok(status !== null && status.y >= 0 && status.y < 844, JSON.stringify(status));
  await phone.context.setOffline(false);
  const proposed = await lines.next((l) => l.event === "dice", 15_000);
  assert.deepEqual([proposed.fighter, proposed.name, proposed.texts], [2, "Ben", ["2", "9", "12"]]);
  await dice.getByRole("alert").filter({ hasText: "Die Würfe sind beim Spielleiter." }).waitFor();
  send("round 3 4 5");
  const round = await lines.next((l) => l.event === "round");
  assert.deepEqual(round.faces, [3, 2, 4, 5, 9, 12]);
  assert.deepEqual(phone.errors, []);
  await phone.context.close();
});

test("a phone notices within seconds that the host went silent, and is back when it answers again", async () => {
  const phone = await tablePage({ width: 390, height: 844 });
  await joinTable(phone.page, "Cora");
  // The program hangs (or the Wi-Fi dies without a word): nothing closes the connection.
  process.kill(driver.pid, "SIGSTOP");
  const stopped = Date.now();
  try {
    await phone.page.getByRole("status").filter({ hasText: "verbindet neu" }).waitFor({ timeout: 15_000 });
    console.log(`# the phone noticed the silent host after ${Date.now() - stopped} ms`);
  } finally {
    process.kill(driver.pid, "SIGCONT");
  }
  await phone.page.getByRole("status").filter({ hasText: "Verbunden" }).waitFor({ timeout: 15_000 });
  assert.deepEqual(phone.errors, []);
  await phone.context.close();
});

test("the end of the fight on the phone and the TV: who lost, by name, and no roll button; a new fight clears them", async () => {
  const tv = await tablePage({ width: 1920, height: 1080 });
  await tv.page.getByRole("textbox", { name: "Name" }).fill("Fernseher");
  await tv.page.getByRole("checkbox", { name: /Nur zuschauen/ }).check();
  await tv.page.getByRole("button", { name: "Beitreten" }).click();
  await tv.page.getByRole("status").filter({ hasText: "Verbunden" }).waitFor();
  const phone = await tablePage({ width: 390, height: 844 });
  await joinTable(phone.page, "Dora");
  // A device that only watches offers no roll; the others still may ask until the end.
  assert.equal(await tv.page.getByRole("button", { name: /würfeln/ }).count(), 0);
  assert.equal(await phone.page.getByRole("button", { name: "Für Kämpfer 1 würfeln" }).isVisible(), true);

  send("names - Grimbold");
  send("fight 6 1 20 20 1 1");
  const decided = await lines.next((l) => l.event === "decided");
  for (const { page } of [tv, phone]) {
    const result = page.getByRole("region", { name: "Kampfende" });
    await result.getByText("Grimbold hat verloren").waitFor();
    assert.equal(await page.getByRole("button", { name: /würfeln/ }).count(), 0);
    await page.getByText(`Es ist die ${decided.round} Runde des Kampfes`).waitFor();
  }
  // The result is large on the phone.
  const size = await phone.page.getByText("Grimbold hat verloren").evaluate((p) => parseFloat(getComputedStyle(p).fontSize));
  assert.ok(size >= 32, `${size}px`);
  await tv.page.screenshot({ path: join(root, "build-web/tisch-ende-1920.png") });
  await phone.page.screenshot({ path: join(root, "build-web/tisch-ende-390.png"), fullPage: true });
  // The TV cannot scroll: the result, both fighters side by side, the round, the chart's place
  // and the newest rounds of the log with its loser column all lie within 1920 × 1080.
  const tvLayout = await tv.page.evaluate(() => {
    const box = (selector) => document.querySelector(selector).getBoundingClientRect();
    const wrap = box(".log-wrap");
    const inLog = (heading) => {
      const cell = [...document.querySelectorAll("#logTable th")].find((th) => th.textContent === heading).getBoundingClientRect();
      return cell.right <= wrap.right && cell.left >= wrap.left;
    };
    return {
      height: document.documentElement.scrollHeight, width: document.documentElement.scrollWidth,
      fighters: [...document.querySelectorAll(".fighter")].map((f) => { const b = f.getBoundingClientRect(); return [b.left, b.top, b.bottom]; }),
      bottoms: ["#result", "#round", ".log-wrap"].map((s) => box(s).bottom),
      loserShown: inLog("verloren") && inLog("Würfel"),
      lpSize: parseFloat(getComputedStyle(document.querySelector(".stat-value")).fontSize),
    };
  });
  assert.ok(tvLayout.height <= 1080 && tvLayout.width <= 1920, JSON.stringify(tvLayout));
  assert.ok(tvLayout.bottoms.every((bottom) => bottom <= 1080), JSON.stringify(tvLayout));
  const [left, right] = tvLayout.fighters;
  assert.ok(left[1] === right[1] && left[0] < right[0], "both fighters side by side");
  assert.ok(tvLayout.loserShown, "the log's loser and dice columns are in view");
  assert.ok(tvLayout.lpSize >= 60, `LP at ${tvLayout.lpSize}px`);

  // "Neu": no result and no round line of the old fight over the new one.
  send("new");
  await lines.next((l) => l.event === "new");
  for (const { page } of [tv, phone]) {
    await page.getByRole("region", { name: "Kampfende" }).waitFor({ state: "hidden" });
    assert.equal(await page.locator("#roundLine").textContent(), "");
    assert.equal(await page.locator("#logTable tbody tr").count(), 0);
  }
  assert.equal(await phone.page.getByRole("button", { name: "Für Kämpfer 1 würfeln" }).isVisible(), true);
  send("names Anna -");
  assert.deepEqual([...tv.errors, ...phone.errors], []);
  await tv.context.close();
  await phone.context.close();
});
