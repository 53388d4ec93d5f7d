// "Kampfverlauf": the rounds as a table, not modal, with "Kopieren" and "Speichern…".
import { Catalogue, Core } from "./core.js";
import { byId, closable, download, fillTable, raise } from "./dom.js";

export class FightLog {
  private readonly dialog = byId<HTMLDialogElement>("log");

  constructor(private readonly core: Core, private readonly catalogue: Catalogue) {
    closable(this.dialog);
    byId("logCopy").addEventListener("click", () => void this.copy());
    byId("logSave").addEventListener("click", () => download(this.core.log().csv, "kampfverlauf.csv", "text/csv"));
  }

  show(): void {
    this.fill(true);
    if (!this.dialog.open) this.dialog.show();
    raise(this.dialog);
    byId("logCopy").focus();
  }

  // The fight changed: an open log follows it.
  refresh(): void {
    if (this.dialog.open) this.fill(false);
  }

  // Only the rows that changed: a long fight's log is thousands of rows.
  private fill(fresh: boolean): void {
    const table = byId<HTMLTableElement>("logTable");
    const body = table.tBodies[0];
    const change = this.core.logRows(fresh || body === undefined);
    if (change.headings !== undefined || body === undefined) {
      fillTable(table, change.headings ?? [], change.rows);
    } else {
      if (change.keep === 0) body.replaceChildren();
      while (body.rows.length > change.keep) body.deleteRow(-1);
      for (const row of change.rows) {
        const tr = body.insertRow();
        for (const cell of row) tr.insertCell().textContent = cell;
      }
    }
    byId("logStatus").textContent = "";
    const wrap = byId("logTableWrap");
    wrap.scrollTop = wrap.scrollHeight;
  }

  private async copy(): Promise<void> {
    const status = byId("logStatus");
    status.textContent = "";
    try {
      await navigator.clipboard.writeText(this.core.log().tabSeparated);
      status.textContent = this.catalogue.logCopied;
    } catch {
      status.textContent = this.catalogue.logNotCopied;
    }
  }
}
