// The roster "Kämpferliste": the desk's kept fighters, whose file the page keeps in the
// browser's storage. The menu "Kämpfer" inserts them; the list renames, deletes, exports and
// imports. The rows, their order and every step's questions are the desk's.
import { Catalogue, Fighter, View } from "./core.js";
import { byId, choosingCell, closable, raise, tableHead } from "./dom.js";

type Send = (request: { op: string; [key: string]: unknown }) => Promise<void>;

export class RosterList {
  private readonly dialog = byId<HTMLDialogElement>("roster");
  private readonly table = byId<HTMLTableElement>("rosterTable");
  private readonly importInput = byId<HTMLInputElement>("rosterImport");
  private chosen: string | null = null;
  private rows: string[][] = [];
  private shownRevision = -1;

  constructor(private readonly catalogue: Catalogue, private readonly send: Send) {
    byId("roster-title").textContent = catalogue.roster.caption;
    this.table.setAttribute("aria-label", catalogue.roster.tableName);
    closable(this.dialog);
    byId("rosterRename").addEventListener("click", () => {
      if (this.chosen !== null) void this.send({ op: "requestRenameFighter", name: this.chosen });
    });
    byId("rosterDelete").addEventListener("click", () => {
      if (this.chosen !== null) void this.send({ op: "requestForgetFighter", name: this.chosen });
    });
    byId("rosterExport").addEventListener("click", () => void this.send({ op: "exportRosterChosen", name: catalogue.roster.exportName }));
    byId("rosterImport-button").addEventListener("click", () => this.importInput.click());
    this.importInput.addEventListener("change", () => void this.imported());
    this.fill();
  }

  private async imported(): Promise<void> {
    const file = this.importInput.files?.[0];
    this.importInput.value = "";
    if (file !== undefined) await this.send({ op: "importRoster", name: file.name, text: await file.text() });
  }

  show(): void {
    if (!this.dialog.open) this.dialog.show();
    raise(this.dialog);
    (this.table.querySelector<HTMLElement>("input:checked") ?? this.table.querySelector<HTMLElement>("input") ?? byId("rosterImport-button")).focus();
  }

  // The desk's view: the menu's names and the list follow the roster when it changed.
  render(view: View): void {
    if (view.rosterRevision === this.shownRevision) return;
    this.shownRevision = view.rosterRevision;
    this.rows = view.roster;
    this.fill();
  }

  private fill(): void {
    const rows = this.rows;
    const names = rows.map((row) => row[0]);
    if (this.chosen !== null && !names.includes(this.chosen)) this.chosen = null;
    this.fillTable(this.catalogue.roster.headings, rows);
    for (const f of [1, 2] as Fighter[]) this.fillInsertMenu(f, names);
    for (const id of ["rosterRename", "rosterDelete"]) byId<HTMLButtonElement>(id).disabled = this.chosen === null;
  }

  private fillTable(headings: string[], rows: string[][]): void {
    const head = tableHead(headings);
    const body = document.createElement("tbody");
    for (const row of rows) {
      const tr = body.insertRow();
      row.forEach((cell, column) => {
        const td = tr.insertCell();
        if (column > 0) {
          td.textContent = cell;
          return;
        }
        // The name chooses the row.
        choosingCell(td, "rosterChosen", cell, cell === this.chosen, () => {
          this.chosen = cell;
          for (const id of ["rosterRename", "rosterDelete"]) byId<HTMLButtonElement>(id).disabled = false;
        });
      });
    }
    this.table.replaceChildren(head, body);
  }

  private fillInsertMenu(f: Fighter, names: string[]): void {
    const list = byId(`menu-insert${f}-list`);
    if (names.length === 0) {
      const item = document.createElement("li");
      item.setAttribute("role", "none");
      const button = document.createElement("button");
      button.type = "button";
      button.setAttribute("role", "menuitem");
      button.setAttribute("aria-disabled", "true");
      button.tabIndex = -1;
      button.textContent = this.catalogue.roster.empty;
      item.append(button);
      list.replaceChildren(item);
      return;
    }
    list.replaceChildren(...names.map((name) => {
      const item = document.createElement("li");
      item.setAttribute("role", "none");
      const button = document.createElement("button");
      button.type = "button";
      button.setAttribute("role", "menuitem");
      button.tabIndex = -1;
      button.textContent = name;
      button.dataset.command = "insert";
      button.dataset.fighter = String(f);
      button.dataset.name = name;
      item.append(button);
      return item;
    }));
  }
}
