// The page: shows what the rules core answers and passes the user's input to it.
import { Box, Core, ForecastAnswer, ModeDialogText, Panel, State, StoredPanel, Texts } from "./core.js";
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
    const buttons = box.buttons ?? "okCancel";
    byId("alert-caption").textContent = box.caption;
    byId("alert-text").textContent = box.text;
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

  constructor(texts: Texts, private readonly onConfirm: (fighter: Fighter, dialog: number, mode: number | null) => void) {
    const host = byId("modeDialogs");
    for (const fighter of FIGHTERS) {
      texts.dialogs[fighter - 1].forEach((text, index) => {
        const element = this.build(fighter, index, text);
        host.append(element);
        this.dialogs.set(`${fighter}-${index}`, element);
      });
    }
  }

  private build(fighter: Fighter, index: number, text: ModeDialogText): HTMLDialogElement {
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
      label.append(radio, ` ${caption}`);
      return label;
    });
    const ok = document.createElement("button");
    ok.type = "button";
    ok.textContent = "OK";
    ok.addEventListener("click", () => {
      this.onConfirm(fighter, index, this.selected(fighter, index));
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

  selected(fighter: Fighter, index: number): number | null {
    const checked = this.dialogs.get(`${fighter}-${index}`)?.querySelector<HTMLInputElement>("input:checked");
    return checked ? Number(checked.value) : null;
  }

  choices(fighter: Fighter): (number | null)[] {
    const result: (number | null)[] = [];
    for (let index = 0; this.dialogs.has(`${fighter}-${index}`); ++index) result.push(this.selected(fighter, index));
    return result;
  }

  setChoices(fighter: Fighter, choices: (number | null)[]): void {
    choices.forEach((choice, index) => {
      const dialog = this.dialogs.get(`${fighter}-${index}`);
      for (const radio of dialog?.querySelectorAll<HTMLInputElement>("input[type=radio]") ?? [])
        radio.checked = choice !== null && Number(radio.value) === choice;
    });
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
  private state: State;

  constructor(private readonly core: Core, private readonly texts: Texts) {
    for (const fighter of FIGHTERS) {
      const weapons = this.weaponList(fighter);
      fillOptions(weapons, texts.weapons);
      weapons.selectedIndex = -1;
      fillOptions(this.armourClass(fighter), texts.armourClasses);
      fillOptions(this.protection(fighter), texts.protections);
      byId(`f${fighter}-apply`).addEventListener("click", () => this.apply(fighter));
      const alternative = byId<HTMLInputElement>(`f${fighter}-alt`);
      alternative.addEventListener("change", () => this.showArmourList(fighter));
      byId(`fighter${fighter}`).addEventListener("change", () => this.keepCopy());
      byId(`fighter${fighter}`).addEventListener("input", () => this.keepCopy());
    }
    this.modes = new ModeDialogs(texts, (fighter, dialog, mode) => this.confirmMode(fighter, dialog, mode));
    byId("modeDialogs").addEventListener("change", () => this.keepCopy());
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

    this.state = core.state();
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
      numberTexts: this.numberFields(f).map((field) => field.value),
      weaponIndex: selectPosition(this.weaponList(f), false),
      armourClassIndex: selectPosition(this.armourClass(f), true),
      protectionIndex: selectPosition(this.protection(f), true),
      alternative: byId<HTMLInputElement>(`f${f}-alt`).checked,
    };
  }

  private storedPanel(f: Fighter): StoredPanel {
    return { ...this.panel(f), damageText: this.state.panels[f - 1].damageText, modeChoices: this.modes.choices(f) };
  }

  private showPanel(f: Fighter, panel: StoredPanel): void {
    this.numberFields(f).forEach((field, i) => (field.value = panel.numberTexts[i] ?? ""));
    setSelectPosition(this.weaponList(f), false, panel.weaponIndex);
    setSelectPosition(this.armourClass(f), true, panel.armourClassIndex);
    setSelectPosition(this.protection(f), true, panel.protectionIndex);
    byId<HTMLInputElement>(`f${f}-alt`).checked = panel.alternative;
    this.showArmourList(f);
    this.modes.setChoices(f, panel.modeChoices);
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
    this.update(answer.state);
    if (answer.openDialog !== null) this.modes.show(f, answer.openDialog);
    if (answer.message !== null) void this.boxes.show(answer.message);
  }

  private confirmMode(f: Fighter, dialog: number, mode: number | null): void {
    this.update(this.core.confirmMode(f, dialog, mode));
  }

  private round(): void {
    if (!this.state.roundEnabled) return;
    const answer = this.core.round();
    this.update(answer.state);
    byId("announce").textContent = answer.announcement;
    for (const message of answer.messages) void this.boxes.show(message);
  }

  private undo(): void {
    if (this.state.canUndo) this.update(this.core.undo());
  }

  private command(command: string): void {
    switch (command) {
      case "new": this.update(this.core.newFight()); this.showFileName(null); break;
      case "open": byId<HTMLInputElement>("openFile").click(); break;
      case "save": case "saveAs": this.saveFight(); break;
      case "undo": this.undo(); break;
      case "log": this.showLog(); break;
      case "forecast": this.toggleForecast(); break;
      case "limits": void this.boxes.show(this.texts.notices.limits); break;
      case "copyright": void this.boxes.show(this.texts.notices.copyright); break;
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

  // --- showing the state ---
  private update(state: State): void {
    this.state = state;
    this.render();
    this.keepCopy();
  }

  private render(): void {
    const state = this.state;
    for (const cell of document.querySelectorAll<HTMLElement>("#events td[data-n]")) {
      cell.textContent = state.numbers[Number(cell.dataset.n)] ?? "";
    }
    byId("roundLine").textContent = state.roundLine;
    byId<HTMLButtonElement>("round").disabled = !state.roundEnabled;
    for (const f of FIGHTERS) byId(`f${f}-damage`).textContent = state.panels[f - 1].damageText;
    const undo = document.querySelector<HTMLElement>('[data-command="undo"]');
    undo?.setAttribute("aria-disabled", String(!state.canUndo));
    if (byId<HTMLDialogElement>("log").open) this.fillLog();
    this.askForecast();
  }

  // --- forecast, in the worker so that no click waits for it ---
  private askForecast(): void {
    if (!this.forecastShown) return;
    const asked = ++this.forecastAsked;
    byId("forecast").setAttribute("aria-busy", "true");
    this.worker.postMessage({ asked, input: this.core.forecastInput() });
  }

  private showForecast(answer: ForecastAnswer): void {
    const section = byId("forecast");
    section.setAttribute("aria-busy", "false");
    const lines = byId("forecastLines");
    lines.replaceChildren(...[...(answer.message !== null ? [answer.message] : []), ...answer.lines].map((line) => {
      const p = document.createElement("p");
      p.textContent = line;
      return p;
    }));
    const chart = byId("forecastChart");
    chart.hidden = answer.chart === null || answer.chart.bars.length === 0;
    if (answer.chart !== null) {
      byId("chartCaption").textContent = answer.chart.caption;
      const largest = Math.max(...answer.chart.bars.map((bar) => bar.share), 0);
      byId("chartBars").replaceChildren(...answer.chart.bars.map((bar) => {
        const item = document.createElement("li");
        const label = document.createElement("span");
        label.textContent = bar.label;
        const track = document.createElement("span");
        const fill = document.createElement("span");
        fill.className = "bar";
        fill.style.display = "block";
        fill.style.width = `${largest > 0 ? (100 * bar.share) / largest : 0}%`;
        track.append(fill);
        track.setAttribute("aria-hidden", "true");
        const value = document.createElement("span");
        value.className = "value";
        value.textContent = bar.text;
        item.append(label, track, value);
        return item;
      }));
    }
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
    for (const header of log.headers) {
      const th = document.createElement("th");
      th.scope = "col";
      th.textContent = header;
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
    const text = this.core.logTabSeparated();
    try {
      await navigator.clipboard.writeText(text);
    } catch {
      // Without the clipboard permission there is nothing to copy into; the table stays.
    }
  }

  private saveLog(): void {
    download(this.core.logCsv(), "kampfverlauf.csv", "text/csv");
  }

  // --- fight files and the recovery copy ---
  private fightText(): string {
    return this.core.save([this.storedPanel(1), this.storedPanel(2)]);
  }

  // The line naming the fight's file, as the window shows it.
  private fileName: string | null = null;

  private showFileName(name: string | null): void {
    this.fileName = name;
    byId("fileLine").textContent = name === null ? "" : `Datei: ${name}`;
  }

  private saveFight(): void {
    const name = this.fileName ?? "kampf.kampf";
    download(this.fightText(), name, "application/json");
    this.showFileName(name);
    localStorage.removeItem(RECOVERY_KEY);
  }

  private async openChosenFile(): Promise<void> {
    const input = byId<HTMLInputElement>("openFile");
    const file = input.files?.[0];
    input.value = "";
    if (file === undefined) return;
    if (this.openText(await file.text())) this.showFileName(file.name);
  }

  private openText(text: string): boolean {
    const answer = this.core.open(text);
    if (answer.error !== null) {
      void this.boxes.show(answer.error);
      return false;
    }
    this.modes.closeAll();
    for (const f of FIGHTERS) this.showPanel(f, answer.state.panels[f - 1]);
    this.update(answer.state);
    return true;
  }

  private keepCopy(): void {
    try {
      localStorage.setItem(RECOVERY_KEY, this.fightText());
    } catch {
      // Storage full or switched off: the page goes on without a copy.
    }
  }

  async offerRecovery(copy: string | null): Promise<void> {
    // A copy of the untouched page is nothing to offer.
    if (copy === null || copy === this.fightText()) return;
    if (await this.boxes.show(this.texts.recoveryQuestion)) {
      if (!this.openText(copy)) localStorage.removeItem(RECOVERY_KEY);
    } else {
      localStorage.removeItem(RECOVERY_KEY);
    }
  }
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
  const page = new Page(core, core.texts());
  byId("main").setAttribute("aria-busy", "false");
  document.documentElement.dataset.ready = "true";
  await page.offerRecovery(copy);
}

if ("serviceWorker" in navigator && location.protocol !== "file:") {
  navigator.serviceWorker.register("sw.js").catch(() => undefined);
}
void start();
