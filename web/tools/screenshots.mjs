// Screenshots of the page for the README: node web/tools/screenshots.mjs OUT_DIR
// page-1280.png (a fight after a few rounds), page-phone.png (390 px wide), and for looking at
// the page as a person does: page-768.png, page-dialog.png (a mode dialog open) and
// page-box.png (a message box open).
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { openPage, startBrowser, startServer } from "../test/harness.mjs";

const out = process.argv[2] ?? ".";
mkdirSync(out, { recursive: true });
const { server, url } = await startServer();
const browser = await startBrowser();
try {
  const shoot = async (viewport, name, prepare, fullPage = true) => {
    const context = await browser.newContext();
    const { page, errors } = await openPage(context, url, viewport);
    await prepare(page);
    await page.waitForTimeout(300);
    await page.screenshot({ path: join(out, name), fullPage });
    if (errors.length) console.error(name, errors);
    await context.close();
  };
  const fight = async (page) => {
    for (const n of [1, 2]) {
      const region = page.getByRole("region", { name: `Kämpfer ${n}:` });
      await region.getByRole("listbox", { name: "Waffe:" }).selectOption({ index: n === 1 ? 2 : 0 });
      await region.getByRole("combobox", { name: "Rüstklasse" }).selectOption({ index: n + 1 });
      await region.getByRole("button", { name: "Werte übernehmen" }).click();
    }
    for (let i = 0; i < 3; ++i) await page.getByRole("button", { name: "Eine Runde generieren" }).click();
  };
  await shoot({ width: 1280, height: 800 }, "page-1280.png", fight);
  await shoot({ width: 390, height: 844 }, "page-phone.png", fight);
  await shoot({ width: 768, height: 1024 }, "page-768.png", fight);
  await shoot({ width: 1280, height: 800 }, "page-dialog.png", async (page) => {
    const region = page.getByRole("region", { name: "Kämpfer 1:" });
    await region.getByRole("listbox", { name: "Waffe:" }).selectOption({ index: Number(process.env.KAMPF_DIALOG_WEAPON ?? 5) });
    await region.getByRole("button", { name: "Werte übernehmen" }).click();
  }, false);
  await shoot({ width: 390, height: 844 }, "page-box.png", async (page) => {
    await page.getByRole("menuitem", { name: "Hilfe" }).click();
    await page.getByRole("menuitem", { name: "Fehler dieses Programmes" }).click();
  }, false);
} finally {
  await browser.close();
  server.close();
}
