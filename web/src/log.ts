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
    this.fill();
    if (!this.dialog.open) this.dialog.show();
    raise(this.dialog);
    byId("logCopy").focus();
  }

  // The fight changed: an open log follows it.
  refresh(): void {
    if (this.dialog.open) this.fill();
  }

  private fill(): void {
    const log = this.core.log();
    fillTable(byId<HTMLTableElement>("logTable"), log.headings, log.rows);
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
