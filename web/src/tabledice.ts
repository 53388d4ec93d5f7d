// "Würfe dieser Runde": one field per die the coming round rolls at the table, named and ordered
// as the desk asks; "OK" plays the round from them, "Abbrechen" or Escape plays none.
import { Catalogue, View } from "./core.js";
import { byId, focusSafely } from "./dom.js";

export class TableDiceDialog {
  private readonly dialog = byId<HTMLDialogElement>("tableDice");
  private readonly fields = byId("tableDice-fields");
  private previous: Element | null = null;

  constructor(catalogue: Catalogue, play: (faces: string[]) => void, cancel: () => void) {
    byId("tableDice-title").textContent = catalogue.tableDice.title;
    byId("tableDice-hint").textContent = catalogue.tableDice.hint;
    byId("tableDice-ok").addEventListener("click", () => play(this.faces()));
    byId("tableDice-cancel").addEventListener("click", cancel);
    this.dialog.addEventListener("cancel", (event) => {
      event.preventDefault();
      cancel();
    });
    this.fields.addEventListener("keydown", (event) => {
      if (event.key === "Enter") {
        event.preventDefault();
        play(this.faces());
      }
    });
  }

  private inputs(): HTMLInputElement[] {
    return [...this.fields.querySelectorAll("input")];
  }

  private faces(): string[] {
    return this.inputs().map((input) => input.value);
  }

  open(dice: { name: string; sides: number }[]): void {
    this.fields.replaceChildren(...dice.map((die, i) => {
      const row = document.createElement("div");
      row.className = "field";
      const label = document.createElement("label");
      label.htmlFor = `tableDie-${i}`;
      label.textContent = `${die.name}:`;
      const input = document.createElement("input");
      input.id = `tableDie-${i}`;
      input.type = "text";
      // A phone shows its digit keyboard.
      input.inputMode = "numeric";
      input.autocomplete = "off";
      input.maxLength = 12;
      // Named as the window names it: the die, without the label's colon.
      input.setAttribute("aria-label", die.name);
      row.append(label, input);
      return row;
    }));
    this.previous = document.activeElement;
    if (!this.dialog.open) this.dialog.showModal();
    this.inputs()[0]?.focus();
  }

  focusField(field: number): void {
    const input = this.inputs()[field];
    input?.focus();
    input?.select();
  }

  render(view: View): void {
    if (!view.askingTableDice && this.dialog.open) {
      this.dialog.close();
      focusSafely(this.previous);
    }
  }
}
