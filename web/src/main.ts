// The page: shows what the rules core answers and passes the user's input to it.
import { Box, Catalogue, Core, Effect, ForecastAnswer, ModeDialogText, Panel, View } from "./core.js";
import { MenuBar } from "./menu.js";

const RECOVERY_KEY = "kampfgenerator.wiederherstellung";

type Fighter = 1 | 2;
const FIGHTERS: Fighter[] = [1, 2];

function byId<T extends HTMLElement>(id: string): T {
  const element = document.getElementById(id);
  if (element === null) throw new Error(`#${id} fehlt`);
  return element as T;
}

function selectPosition(select: HTMLSelectElement, hasPrompt: boolean): number | null {
  const index = select.selectedIndex - (hasPrompt ? 1 : 0);
  return index >= 0 ? index : null;
}

function setSelectPosition(select: HTMLSelectElement, hasPrompt: boolean, index: number | null): void {
  select.selectedIndex = index === null ? (hasPrompt ? 0 : -1) : index + (hasPrompt ? 1 : 0);
}

function fillOptions(select: HTMLSelectElement, items: string[]): void {
  for (const item of items) select.add(new Option(item));
}

// ---------- message boxes: modal alert dialogs, one after the other ----------

class Boxes {
  private readonly dialog = byId<HTMLDialogElement>("alert");
  private readonly yes = byId<HTMLButtonElement>("alert-yes");
  private readonly no = byId<HTMLButtonElement>("alert-no");
  private queue: Promise<boolean> = Promise.resolve(true);
  private resolve: ((yes: boolean) => void) | null = null;

  constructor() {
    this.yes.addEventListener("click", () => this.close(true));
    this.no.addEventListener("click", () => this.close(false));
    this.dialog.addEventListener("cancel", (event) => {
      event.preventDefault();
      this.close(false);
    });
  }

  get open(): boolean { return this.dialog.open; }

  // Shows the box once those before it are closed; true when "OK" or "Ja" was pressed.
  show(box: Box): Promise<boolean> {
    this.queue = this.queue.then(() => this.showNow(box));
    return this.queue;
  }

  private showNow(box: Box): Promise<boolean> {
    const buttons = box.buttons;
    byId("alert-caption").textContent = box.caption;
    byId("alert-text").textContent = box.text;
    this.dialog.classList.toggle("error", box.icon === "error");
    this.yes.textContent = buttons === "yesNo" ? "Ja" : "OK";
    this.no.textContent = buttons === "yesNo" ? "Nein" : "Abbrechen";
    this.no.hidden = buttons === "ok";
    return new Promise((resolve) => {
      this.resolve = resolve;
      this.dialog.showModal();
      this.yes.focus();
    });
  }

  private close(yes: boolean): void {
    if (!this.dialog.open) return;
    this.dialog.close();
    const resolve = this.resolve;
    this.resolve = null;
    resolve?.(yes);
  }
}

// ---------- the attack-mode dialogs: not modal, one per fighter and weapon ----------

class ModeDialogs {
  private readonly dialogs = new Map<string, HTMLDialogElement>();
  private front = 10;

  constructor(catalogue: Catalogue, private readonly onSelect: (fighter: Fighter, dialog: number, mode: number) => void,
    private readonly onConfirm: (fighter: Fighter, dialog: number) => void) {
    const host = byId("modeDialogs");
    for (const text of catalogue.modeDialogs) {
      const element = this.build(text);
      host.append(element);
      this.dialogs.set(`${text.fighter}-${text.modeDialog}`, element);
    }
  }

  private build(text: ModeDialogText): HTMLDialogElement {
    const { fighter, modeDialog: index } = text;
    const dialog = document.createElement("dialog");
    dialog.className = "mode-dialog";
    dialog.dataset.fighter = String(fighter);
    dialog.dataset.dialog = String(index);
    const id = `mode-${fighter}-${index}`;
    dialog.setAttribute("aria-labelledby", `${id}-title`);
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
    close.addEventListener("click", () => dialog.close());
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
      radio.addEventListener("change", () => { if (radio.checked) this.onSelect(fighter, index, mode); });
      label.append(radio, ` ${caption}`);
      return label;
    });
    const ok = document.createElement("button");
    ok.type = "button";
    ok.textContent = text.okCaption;
    ok.addEventListener("click", () => {
      this.onConfirm(fighter, index);
      dialog.close();
    });
    const okRow = document.createElement("div");
    okRow.className = "ok-row";
    okRow.append(ok);
    const order = text.tabOrder ?? [...text.modes.map((_, mode) => String(mode)), "ok"];
    // The dialog's keyboard order is its order in the page.
    for (const item of order) {
      if (item === "ok") group.append(okRow);
      else group.append(radios[Number(item)]);
    }
    dialog.append(head, prompt, group);
    dialog.addEventListener("keydown", (event) => {
      if (event.key === "Escape") {
        event.preventDefault();
        dialog.close();
      }
    });
    dialog.addEventListener("pointerdown", () => this.raise(dialog));
    return dialog;
  }

  private raise(dialog: HTMLDialogElement): void {
    dialog.style.zIndex = String(++this.front);
  }

  show(fighter: Fighter, index: number): void {
    const dialog = this.dialogs.get(`${fighter}-${index}`);
    if (dialog === undefined) return;
    if (!dialog.open) dialog.show();
    this.raise(dialog);
    const target = dialog.querySelector<HTMLInputElement>("input:checked") ??
      dialog.querySelector<HTMLElement>(".modes input, .modes button");
    target?.focus();
  }

  // The modes the core holds as chosen, one list per fighter.
  showChoices(choices: [(number | null)[], (number | null)[]]): void {
    for (const fighter of FIGHTERS) {
      choices[fighter - 1].forEach((choice, index) => {
        const dialog = this.dialogs.get(`${fighter}-${index}`);
        for (const radio of dialog?.querySelectorAll<HTMLInputElement>("input[type=radio]") ?? []) {
          const checked = choice !== null && Number(radio.value) === choice;
          if (radio.checked !== checked) radio.checked = checked;
        }
      });
    }
  }

  closeAll(): void {
    for (const dialog of this.dialogs.values()) dialog.close();
  }
}

// ---------- the page ----------

class Page {
  private readonly boxes = new Boxes();
  private readonly modes: ModeDialogs;
  private readonly worker: Worker;
  private forecastAsked = 0;
  private forecastShown = true;
  private forecastSlow: number | undefined;
  private fileName: string | null = null;
  private view: View;

  constructor(private readonly core: Core, private readonly catalogue: Catalogue) {
    for (const fighter of FIGHTERS) {
      const weapons = this.weaponList(fighter);
      fillOptions(weapons, catalogue.weapons);
      weapons.selectedIndex = -1;
      fillOptions(this.armourClass(fighter), catalogue.armourClasses);
      fillOptions(this.protection(fighter), catalogue.protections);
      byId(`f${fighter}-apply`).addEventListener("click", () => this.apply(fighter));
      const alternative = byId<HTMLInputElement>(`f${fighter}-alt`);
      alternative.addEventListener("change", () => this.showArmourList(fighter));
      byId(`fighter${fighter}`).addEventListener("change", () => this.keepCopy());
      byId(`fighter${fighter}`).addEventListener("input", () => this.keepCopy());
      weapons.addEventListener("change", () => this.askForecast());
    }
    this.modes = new ModeDialogs(catalogue,
      (fighter, dialog, mode) => this.update(this.core.selectMode(fighter, dialog, mode)),
      (fighter, dialog) => this.update(this.core.confirmMode(fighter, dialog)));
    byId("round").addEventListener("click", () => this.round());
    new MenuBar(byId("menubar"), (command) => this.command(command));
    document.addEventListener("keydown", (event) => this.shortcut(event));
    byId("logCopy").addEventListener("click", () => void this.copyLog());
    byId("logSave").addEventListener("click", () => this.saveLog());
    byId<HTMLDialogElement>("log").querySelector("[data-close]")?.addEventListener("click", () => byId<HTMLDialogElement>("log").close());
    byId("openFile").addEventListener("change", () => void this.openChosenFile());

    this.worker = new Worker(new URL("worker.js", import.meta.url), { type: "module" });
    this.worker.addEventListener("message", (event: MessageEvent<{ asked: number; answer: ForecastAnswer }>) => {
      if (event.data.asked === this.forecastAsked) this.showForecast(event.data.answer);
    });

    this.view = core.view();
    this.render();
  }

  // --- controls ---
  private weaponList(f: Fighter) { return byId<HTMLSelectElement>(`f${f}-weapon`); }
  private armourClass(f: Fighter) { return byId<HTMLSelectElement>(`f${f}-class`); }
  private protection(f: Fighter) { return byId<HTMLSelectElement>(`f${f}-protection`); }
  private numberFields(f: Fighter): HTMLInputElement[] {
    const fields = [...byId(`fighter${f}`).querySelectorAll<HTMLInputElement>("input[data-field]")];
    return fields.sort((a, b) => Number(a.dataset.field) - Number(b.dataset.field));
  }

  private panel(f: Fighter): Panel {
    return {
      numbers: this.numberFields(f).map((field) => field.value),
      weapon: selectPosition(this.weaponList(f), false),
      armourClass: selectPosition(this.armourClass(f), true),
      protection: selectPosition(this.protection(f), true),
      alternative: byId<HTMLInputElement>(`f${f}-alt`).checked,
    };
  }

  private panels(): [Panel, Panel] {
    return [this.panel(1), this.panel(2)];
  }

  private showPanel(f: Fighter, panel: Panel): void {
    this.numberFields(f).forEach((field, i) => (field.value = panel.numbers[i] ?? ""));
    setSelectPosition(this.weaponList(f), false, panel.weapon);
    setSelectPosition(this.armourClass(f), true, panel.armourClass);
    setSelectPosition(this.protection(f), true, panel.protection);
    byId<HTMLInputElement>(`f${f}-alt`).checked = panel.alternative;
    this.showArmourList(f);
  }

  // "Altenativ": the protection list while ticked, the armour-class list otherwise.
  private showArmourList(f: Fighter): void {
    const ticked = byId<HTMLInputElement>(`f${f}-alt`).checked;
    this.protection(f).hidden = !ticked;
    this.armourClass(f).hidden = ticked;
  }

  // --- what the user does ---
  private apply(f: Fighter): void {
    const answer = this.core.apply(f, this.panel(f));
    this.update(answer);
    this.act(answer.effects);
  }

  private act(effects: Effect[]): void {
    for (const effect of effects) {
      if (effect.kind === "box") void this.boxes.show(effect);
      else this.modes.show(effect.fighter, effect.modeDialog);
    }
  }

  private round(): void {
    if (!this.view.roundButtonEnabled) return;
    const answer = this.core.playRound();
    this.update(answer);
    // The live region says the round line and each attack, as separate sentences.
    byId("announce").replaceChildren(...[answer.roundLine, ...answer.sentences].map((line) => {
      const p = document.createElement("p");
      p.textContent = line;
      return p;
    }));
    this.act(answer.effects);
  }

  private undo(): void {
    if (this.view.canTakeBack) this.update(this.core.takeBack());
  }

  private command(command: string): void {
    const notices = this.catalogue.notices;
    switch (command) {
      case "new": this.update(this.core.newFight()); this.showFileName(null); break;
      case "open": byId<HTMLInputElement>("openFile").click(); break;
      case "save": case "saveAs": this.saveFight(); break;
      case "undo": this.undo(); break;
      case "log": this.showLog(); break;
      case "forecast": this.toggleForecast(); break;
      case "limits": void this.boxes.show(box(notices.knownLimitsCaption, notices.knownLimits)); break;
      case "copyright": void this.boxes.show(box(notices.copyrightCaption, notices.copyright)); break;
    }
  }

  private shortcut(event: KeyboardEvent): void {
    if (!event.ctrlKey || event.altKey || event.metaKey || this.boxes.open) return;
    const target = event.target as HTMLElement | null;
    const inText = target instanceof HTMLInputElement && target.type === "text" || target instanceof HTMLTextAreaElement;
    const key = event.key.toLowerCase();
    if (key === "z" && !event.shiftKey && !inText) { event.preventDefault(); this.undo(); }
    else if (key === "s") { event.preventDefault(); this.saveFight(); }
    else if (key === "o") { event.preventDefault(); byId<HTMLInputElement>("openFile").click(); }
    else if (key === "l") { event.preventDefault(); this.showLog(); }
  }

  // --- showing the fight ---
  private update(view: View): void {
    this.view = view;
    this.render();
    this.keepCopy();
  }

  private render(): void {
    const view = this.view;
    for (const cell of document.querySelectorAll<HTMLElement>("#events td[data-n]")) {
      const text = String(view.numbers[Number(cell.dataset.n)]);
      if (cell.textContent !== text) cell.textContent = text;
    }
    byId("roundLine").textContent = view.roundLine;
    byId<HTMLButtonElement>("round").disabled = !view.roundButtonEnabled;
    for (const f of FIGHTERS) byId(`f${f}-damage`).textContent = view.damageTexts[f - 1];
    this.modes.showChoices(view.modeChoices);
    const undo = document.querySelector<HTMLElement>('[data-command="undo"]');
    undo?.setAttribute("aria-disabled", String(!view.canTakeBack));
    if (byId<HTMLDialogElement>("log").open) this.fillLog();
    this.askForecast();
  }

  // --- forecast, in the worker so that no click waits for it ---
  private askForecast(): void {
    if (!this.forecastShown) return;
    const asked = ++this.forecastAsked;
    byId("forecast").setAttribute("aria-busy", "true");
    // The forecast also says when a fighter has no weapon chosen in the panel.
    const input = { ...this.core.forecastInput(), selectedWeapons: FIGHTERS.map((f) => selectPosition(this.weaponList(f), false)) };
    this.worker.postMessage({ asked, input });
    // As in the window, a forecast that takes a while says so.
    clearTimeout(this.forecastSlow);
    this.forecastSlow = window.setTimeout(() => this.showLines([this.catalogue.forecast.computing]), 250);
  }

  private showLines(lines: string[]): void {
    byId("forecastLines").replaceChildren(...lines.map((line) => {
      const p = document.createElement("p");
      p.textContent = line;
      return p;
    }));
  }

  private showForecast(answer: ForecastAnswer): void {
    clearTimeout(this.forecastSlow);
    byId("forecast").setAttribute("aria-busy", "false");
    this.showLines(answer.message !== undefined ? [answer.message] : [...(answer.lines ?? []), ...(answer.notes ?? [])]);
    const bars = answer.bars ?? [];
    byId("forecastChart").hidden = bars.length === 0;
    if (bars.length === 0) return;
    byId("chartCaption").textContent = answer.chartCaption ?? "";
    byId("chartDescription").textContent = answer.chartDescription ?? "";
    const largest = Math.max(...bars.map((bar) => bar.share));
    byId("chartBars").replaceChildren(...bars.map((bar) => {
      const column = document.createElement("span");
      column.className = "bar";
      column.style.height = `${largest > 0 ? (100 * bar.share) / largest : 0}%`;
      return column;
    }));
    byId("chartFirst").textContent = bars[0].label;
    byId("chartLast").textContent = bars.length > 1 ? bars[bars.length - 1].label : "";
  }

  private toggleForecast(): void {
    this.forecastShown = !this.forecastShown;
    byId("forecast").hidden = !this.forecastShown;
    document.querySelector('[data-command="forecast"]')?.setAttribute("aria-checked", String(this.forecastShown));
    if (this.forecastShown) this.askForecast();
  }

  // --- the fight log ---
  private showLog(): void {
    const dialog = byId<HTMLDialogElement>("log");
    this.fillLog();
    if (!dialog.open) dialog.show();
    byId("logCopy").focus();
  }

  private fillLog(): void {
    const log = this.core.log();
    const table = byId<HTMLTableElement>("logTable");
    const head = document.createElement("thead");
    const headRow = head.insertRow();
    for (const heading of log.headings) {
      const th = document.createElement("th");
      th.scope = "col";
      th.textContent = heading;
      headRow.append(th);
    }
    const body = document.createElement("tbody");
    for (const row of log.rows) {
      const tr = body.insertRow();
      for (const cell of row) tr.insertCell().textContent = cell;
    }
    table.replaceChildren(head, body);
    const wrap = byId("logTableWrap");
    wrap.scrollTop = wrap.scrollHeight;
  }

  private async copyLog(): Promise<void> {
    try {
      await navigator.clipboard.writeText(this.core.log().tabSeparated);
    } catch {
      // Without the clipboard permission there is nothing to copy into; the table stays.
    }
  }

  private saveLog(): void {
    download(this.core.log().csv, "kampfverlauf.csv", "text/csv");
  }

  // --- fight files and the recovery copy ---
  // The line naming the fight's file, as the window shows it.
  private showFileName(name: string | null): void {
    this.fileName = name;
    byId("fileLine").textContent = name === null ? "" : this.catalogue.fileLinePrefix + name;
  }

  private saveFight(): void {
    const name = this.fileName ?? `kampf${this.catalogue.fightFileSuffix}`;
    download(this.core.save(this.panels()), name, "application/json");
    this.showFileName(name);
    this.keepCopy();
  }

  private async openChosenFile(): Promise<void> {
    const input = byId<HTMLInputElement>("openFile");
    const file = input.files?.[0];
    input.value = "";
    if (file === undefined) return;
    // The bytes as they are: the core refuses a file that is too large or not UTF-8 as the
    // window does.
    const bytes = new Uint8Array(await file.slice(0, this.core.fileReadLimit()).arrayBuffer());
    if (this.openText(bytes, file.name, false)) this.showFileName(file.name);
  }

  private openText(text: Uint8Array | string, fileName: string, recovery: boolean): boolean {
    const answer = this.core.open(text, fileName, recovery);
    if (!answer.ok) {
      this.act(answer.effects);
      return false;
    }
    this.modes.closeAll();
    for (const f of FIGHTERS) this.showPanel(f, answer.panels[f - 1]);
    this.update(answer);
    this.act(answer.effects);
    return true;
  }

  // The copy is the whole fight as text, which grows with every round: it is written right
  // after the change has been painted, not inside the click.
  private copyDue = false;

  private keepCopy(): void {
    if (this.copyDue) return;
    this.copyDue = true;
    requestAnimationFrame(() => setTimeout(() => this.writeCopy(), 0));
  }

  writeCopy(): void {
    if (!this.copyDue) return;
    this.copyDue = false;
    try {
      const copy = this.core.recoveryCopy(this.panels());
      if (copy.keep) localStorage.setItem(RECOVERY_KEY, copy.text);
      else localStorage.removeItem(RECOVERY_KEY);
    } catch {
      // Storage full or switched off: the page goes on without a copy.
    }
  }

  async offerRecovery(copy: string | null): Promise<void> {
    if (copy === null) return;
    const notices = this.catalogue.notices;
    const question: Box = { kind: "box", caption: notices.recoveryCaption, text: notices.recoveryQuestion, buttons: "yesNo" };
    if (!(await this.boxes.show(question)) || !this.openText(copy, "", true)) localStorage.removeItem(RECOVERY_KEY);
  }
}

function box(caption: string, text: string): Box {
  return { kind: "box", caption, text, buttons: "okCancel" };
}

function download(text: string, name: string, type: string): void {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10_000);
}

async function start(): Promise<void> {
  const copy = localStorage.getItem(RECOVERY_KEY);
  const core = await Core.load();
  const page = new Page(core, core.catalogue());
  byId("main").setAttribute("aria-busy", "false");
  document.documentElement.dataset.ready = "true";
  // Leaving the page writes a copy that is still due.
  addEventListener("pagehide", () => page.writeCopy());
  await page.offerRecovery(copy);
}

if ("serviceWorker" in navigator && location.protocol !== "file:") {
  navigator.serviceWorker.register("sw.js").catch(() => undefined);
}
void start();
