// The 18 attack-mode dialogs: not modal, one per fighter and weapon. Which are open and which
// mode each has chosen is the desk's; the page shows it and reports radio buttons, "OK" and
// closing.
import { Catalogue, Fighter, ModeDialogText, View } from "./core.js";
import { byId, raise } from "./dom.js";

export interface ModeEvents {
  select(fighter: Fighter, modeDialog: number, mode: number): void;
  confirm(fighter: Fighter, modeDialog: number, mode: number | null): void;
  dismiss(fighter: Fighter, modeDialog: number): void;
}

export class ModeDialogs {
  // In the order of the catalogue, which is the order of the view's modeDialogs. A dialog is
  // built the first time it is shown: none is seen at start, and building all 18 would delay
  // the page's first frame.
  private readonly dialogs: (HTMLDialogElement | undefined)[];

  constructor(private readonly catalogue: Catalogue, private readonly events: ModeEvents) {
    this.dialogs = catalogue.modeDialogs.map(() => undefined);
  }

  private dialog(index: number): HTMLDialogElement | undefined {
    const text = this.catalogue.modeDialogs[index];
    if (text === undefined) return undefined;
    let dialog = this.dialogs[index];
    if (dialog === undefined) {
      dialog = this.build(text);
      byId("modeDialogs").append(dialog);
      this.dialogs[index] = dialog;
    }
    return dialog;
  }

  private build(text: ModeDialogText): HTMLDialogElement {
    const { fighter, modeDialog } = text;
    const dialog = document.createElement("dialog");
    dialog.className = "mode-dialog";
    dialog.dataset.fighter = String(fighter);
    // Two dialogs open at once stand apart, not on top of each other.
    dialog.style.setProperty("--shift", String(text.form - 2));
    const id = `mode-${fighter}-${modeDialog}`;
    dialog.setAttribute("aria-labelledby", `${id}-title`);
    // Its name is the window's; its description says whose it is.
    dialog.setAttribute("aria-describedby", `fighter${fighter}-title ${id}-prompt`);
    const head = document.createElement("div");
    head.className = "dialog-head";
    const title = document.createElement("h2");
    title.id = `${id}-title`;
    title.textContent = text.title;
    const close = document.createElement("button");
    close.type = "button";
    close.className = "close";
    close.setAttribute("aria-label", "Schließen");
    close.textContent = "×";
    close.tabIndex = -1;
    close.addEventListener("click", () => this.events.dismiss(fighter, modeDialog));
    head.append(title, close);
    const prompt = document.createElement("p");
    prompt.id = `${id}-prompt`;
    prompt.textContent = text.prompt;
    const group = document.createElement("div");
    group.className = "modes";
    group.setAttribute("role", "radiogroup");
    group.setAttribute("aria-labelledby", `${id}-prompt`);
    const radios = text.modes.map((caption, mode) => {
      const label = document.createElement("label");
      label.className = "check";
      const radio = document.createElement("input");
      radio.type = "radio";
      radio.name = id;
      radio.value = String(mode);
      radio.addEventListener("change", () => { if (radio.checked) this.events.select(fighter, modeDialog, mode); });
      label.append(radio, ` ${caption}`);
      return label;
    });
    const ok = document.createElement("button");
    ok.type = "button";
    ok.textContent = text.okCaption;
    ok.addEventListener("click", () => {
      const checked = dialog.querySelector<HTMLInputElement>("input:checked");
      this.events.confirm(fighter, modeDialog, checked === null ? null : Number(checked.value));
    });
    const okRow = document.createElement("div");
    okRow.className = "ok-row";
    okRow.append(ok);
    // The dialog's keyboard order is its order in the page.
    for (const item of text.tabOrder) {
      if (item === "ok") group.append(okRow);
      else group.append(radios[Number(item)]);
    }
    dialog.append(head, prompt, group);
    dialog.addEventListener("keydown", (event) => {
      if (event.key === "Escape") {
        event.preventDefault();
        this.events.dismiss(fighter, modeDialog);
      }
    });
    dialog.addEventListener("pointerdown", () => raise(dialog));
    return dialog;
  }

  // Shows dialog `form` and brings it to the front, its chosen mode (or first) focused.
  bringToFront(form: number): void {
    const dialog = this.dialog(form - 2);
    if (dialog === undefined) return;
    if (!dialog.open) dialog.show();
    raise(dialog);
    const target = dialog.querySelector<HTMLInputElement>("input:checked") ??
      dialog.querySelector<HTMLElement>(".modes input, .modes button");
    target?.focus();
  }

  render(view: View): void {
    view.modeDialogs.forEach((state, i) => {
      // A dialog never shown has nothing to show yet; it takes its choice when it is built.
      const dialog = state.visible ? this.dialog(i) : this.dialogs[i];
      if (dialog === undefined) return;
      for (const radio of dialog.querySelectorAll<HTMLInputElement>("input[type=radio]")) {
        const checked = state.selected !== null && Number(radio.value) === state.selected;
        if (radio.checked !== checked) radio.checked = checked;
      }
      if (state.visible && !dialog.open) {
        dialog.show();
        raise(dialog);
      } else if (!state.visible && dialog.open) {
        const hadFocus = dialog.contains(document.activeElement);
        dialog.close();
        // The fighter's "Werte übernehmen" opened it; the focus goes back there.
        if (hadFocus) byId(`f${this.catalogue.modeDialogs[i].fighter}-apply`).focus();
      }
    });
  }
}
