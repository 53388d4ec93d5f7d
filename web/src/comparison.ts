// "Waffenvergleich": for each fighter every weapon it may carry against the opponent as taken
// over, best first, computed in the worker; "Übernehmen" chooses the row's weapon (and mode) in
// the fighter's panel. Not modal; it follows the fight while it is open.
import { Catalogue, Comparison, Core, Fighter } from "./core.js";
import { Background } from "./background.js";
import { byId, choosingCell, closable, fillTable, raise } from "./dom.js";

type Send = (request: { op: string; [key: string]: unknown }) => Promise<void>;

const FIGHTERS: Fighter[] = [1, 2];

export class WeaponComparison {
  private readonly dialog = byId<HTMLDialogElement>("comparison");
  private readonly fromNow = byId<HTMLInputElement>("comparisonFromNow");
  private readonly take = byId<HTMLButtonElement>("comparisonTake");
  private tab: Fighter = 1;
  private readonly chosen = new Map<Fighter, { weapon: number; mode: number | null }>();

  constructor(private readonly core: Core, private readonly catalogue: Catalogue, private readonly background: Background,
    private readonly send: Send) {
    const texts = catalogue.comparison;
    byId("comparison-title").textContent = texts.title;
    byId("comparisonFromNow-label").textContent = texts.fromNow;
    this.fromNow.title = texts.fromNowHint;
    this.take.textContent = texts.take;
    this.take.title = texts.takeHint;
    for (const f of FIGHTERS) byId(`comparisonRefused${f}-title`).textContent = texts.refusedHeading;
    closable(this.dialog);
    this.fromNow.addEventListener("change", () => this.refresh());
    this.take.addEventListener("click", () => {
      const row = this.chosen.get(this.tab);
      if (row !== undefined) void this.send({ op: "chooseWeapon", fighter: this.tab, weapon: row.weapon, mode: row.mode });
    });
    for (const f of FIGHTERS) {
      const tab = byId(`comparisonTab${f}`);
      tab.addEventListener("click", () => this.select(f));
      tab.addEventListener("keydown", (event) => {
        if (event.key === "ArrowLeft" || event.key === "ArrowRight") {
          event.preventDefault();
          this.select(f === 1 ? 2 : 1);
          byId(`comparisonTab${this.tab}`).focus();
        }
      });
    }
    this.select(1);
  }

  private select(f: Fighter): void {
    this.tab = f;
    for (const other of FIGHTERS) {
      const tab = byId(`comparisonTab${other}`);
      tab.setAttribute("aria-selected", String(other === f));
      tab.tabIndex = other === f ? 0 : -1;
      byId(`comparisonPanel${other}`).hidden = other !== f;
    }
    this.take.disabled = !this.chosen.has(f);
  }

  show(): void {
    const opening = !this.dialog.open;
    if (opening) this.dialog.show();
    raise(this.dialog);
    byId(`comparisonTab${this.tab}`).focus();
    if (opening) this.refresh();
  }

  // The fight changed: an open comparison follows it.
  refresh(): void {
    if (!this.dialog.open) return;
    for (const f of FIGHTERS) {
      this.chosen.delete(f);
      byId(`comparisonPanel${f}`).setAttribute("aria-busy", "true");
      const fight = this.core.comparisonFight(f, this.fromNow.checked);
      void this.background.ask<Comparison>(`comparison ${f}`, { kind: "comparison", fighter: f, fight })
        .then((answer) => this.showTab(f, answer));
    }
    this.select(this.tab);
  }

  private showTab(f: Fighter, answer: Comparison): void {
    const texts = this.catalogue.comparison;
    const panel = byId(`comparisonPanel${f}`);
    panel.setAttribute("aria-busy", "false");
    const message = byId(`comparisonMessage${f}`);
    message.textContent = answer.reason ?? "";
    message.hidden = answer.reason === undefined;
    const rows = byId<HTMLTableElement>(`comparisonRows${f}`);
    rows.hidden = answer.rows.length === 0;
    fillTable(rows, texts.headings, []);
    const body = rows.tBodies[0];
    for (const row of answer.rows) {
      const tr = body.insertRow();
      row.cells.forEach((cell, column) => {
        const td = tr.insertCell();
        if (column > 0) {
          td.textContent = cell;
          return;
        }
        choosingCell(td, `comparisonChosen${f}`, cell, false, () => {
          this.chosen.set(f, { weapon: row.weapon, mode: row.mode });
          this.take.disabled = this.tab !== f;
        });
      });
      const bar = tr.insertCell();
      bar.className = "share";
      bar.setAttribute("aria-label", row.barDescription);
      const fill = document.createElement("span");
      fill.className = "share-bar";
      fill.style.width = `${Math.round(100 * Math.min(1, Math.max(0, row.share)))}%`;
      const figure = document.createElement("span");
      figure.textContent = row.bar;
      bar.append(fill, figure);
    }
    const refused = byId<HTMLTableElement>(`comparisonRefused${f}`);
    fillTable(refused, texts.refusedHeadings, answer.refused);
    byId(`comparisonRefused${f}-block`).hidden = answer.refused.length === 0;
    if (f === this.tab) this.take.disabled = !this.chosen.has(f);
  }
}
