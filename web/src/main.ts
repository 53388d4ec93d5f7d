// The page: a front end of the fight desk. Each user action is one request to the core; the
// page shows the answer's view, then carries out its effects in order. It keeps no fight state.
import { Answer, Box, Catalogue, Core, Effect, View } from "./core.js";
import { Boxes, NamePrompt } from "./boxes.js";
import { Background } from "./background.js";
import { WeaponComparison } from "./comparison.js";
import { byId, closable, download, focusSafely, paragraphs, raise } from "./dom.js";
import { FightFiles } from "./files.js";
import { Forecast } from "./forecast.js";
import { FightLog } from "./log.js";
import { MenuBar } from "./menu.js";
import { ModeDialogs } from "./modes.js";
import { Panels } from "./panels.js";
import { RecoveryCopies } from "./recovery.js";
import { RosterList } from "./roster.js";
import { Storage } from "./storage.js";
import { TableDiceDialog } from "./tabledice.js";
import { Viewer } from "./viewer.js";

type Request = { op: string; [key: string]: unknown };

class Page {
  private readonly boxes = new Boxes();
  private readonly names: NamePrompt;
  private readonly background = new Background();
  private readonly panels: Panels;
  private readonly modes: ModeDialogs;
  private readonly tableDice: TableDiceDialog;
  private readonly files: FightFiles;
  private readonly forecast: Forecast;
  private readonly log: FightLog;
  private readonly roster: RosterList;
  private readonly comparison: WeaponComparison;
  readonly viewer: Viewer;
  readonly copies: RecoveryCopies;
  private view: View;
  // What the page last drew, to draw only what changed.
  private shownRevision = -1;
  private shownRound: string | null = null;
  private shownFrame = "";

  constructor(private readonly core: Core, private readonly catalogue: Catalogue, storage: Storage | null) {
    const send = (request: Request, bytes?: Uint8Array) => this.send(request, bytes);
    this.names = new NamePrompt(catalogue.roster.namePrompt);
    this.panels = new Panels(catalogue,
      (fighter, panel) => void send({ op: "editPanel", fighter, panel }),
      (fighter) => void send({ op: "takeOver", fighter, panel: this.panels.panel(fighter) }));
    this.modes = new ModeDialogs(catalogue, {
      select: (fighter, modeDialog, mode) => void send({ op: "selectMode", fighter, modeDialog, mode }),
      confirm: (fighter, modeDialog, mode) => void send({ op: "confirmMode", fighter, modeDialog, mode }),
      dismiss: (fighter, modeDialog) => void send({ op: "dismissMode", fighter, modeDialog }),
    });
    this.tableDice = new TableDiceDialog(catalogue,
      (faces) => void send({ op: "playTableRound", faces }), () => void send({ op: "cancelTableRound" }));
    this.files = new FightFiles(core, send);
    this.forecast = new Forecast(core, catalogue, this.background,
      () => this.viewer.options.forecast, () => { if (this.viewer.options.forecast) this.viewer.post(); });
    this.viewer = new Viewer(core, () => this.forecast.answer);
    // The viewer's two options as this tab left them before a reload.
    for (const [command, on] of [["viewerValues", this.viewer.options.opponentValues], ["viewerForecast", this.viewer.options.forecast]] as const)
      document.querySelector(`[data-command="${command}"]`)?.setAttribute("aria-checked", String(on));
    this.log = new FightLog(core, catalogue);
    this.roster = new RosterList(catalogue, send);
    this.comparison = new WeaponComparison(core, catalogue, this.background, send);
    this.copies = new RecoveryCopies(core, storage);
    const guide = byId<HTMLDialogElement>("guide");
    closable(guide);

    byId("round").addEventListener("click", () => void send({ op: "playRound" }));
    new MenuBar(byId("menubar"), (item) => this.command(item));
    document.addEventListener("keydown", (event) => this.shortcut(event));
    this.view = this.core.send({ op: "view" }).view;
    this.render(this.view);
  }

  // One event to the desk: its view is shown, then its effects are carried out one by one.
  async send(request: Request, bytes?: Uint8Array): Promise<void> {
    const focused = document.activeElement;
    const answer: Answer = this.core.send(request, bytes);
    this.render(answer.view);
    for (const effect of answer.effects) await this.carry(effect);
    // A control that went off or away took the focus with it: it goes where no key harms.
    // (A field's change event comes while the focus moves on: then nobody had it.)
    const active = document.activeElement;
    const lost = active === null || active === document.body || (active as HTMLButtonElement).disabled === true;
    if (lost && focused !== null && focused !== document.body) focusSafely(focused);
  }

  private async carry(effect: Effect): Promise<void> {
    switch (effect.kind) {
      case "box": {
        const yes = await this.boxes.show(effect);
        if (effect.question !== undefined) await this.answer(effect.question, yes);
        break;
      }
      case "modeDialog": this.modes.bringToFront(effect.form); break;
      case "askTableDice": this.tableDice.open(effect.dice); break;
      case "focusTableDie": this.tableDice.focusField(effect.field); break;
      case "closeTableDice": break; // the view says so
      case "askFileName":
        if (effect.purpose === "open") this.files.chooseToOpen();
        else await this.files.chooseToSave(effect.suggested);
        break;
      case "writeFile": await this.files.write(effect.name, effect.text); break;
      case "fillPanel": this.panels.fill(effect.fighter, effect.panel); break;
      case "recoveryCopy": this.copies.due(); break;
      case "askFighterName": {
        const name = await this.names.ask(effect.title, effect.initial);
        if (name !== null) await this.send({ op: "keepFighterNamed", fighter: effect.fighter, name });
        break;
      }
      case "askNewName": {
        const name = await this.names.ask(effect.title, effect.initial);
        if (name !== null) await this.send({ op: "renameKeptFighter", from: effect.from, to: name });
        break;
      }
      case "writeRoster":
        await this.copies.storage?.putRoster(effect.text).catch(() => undefined);
        break;
      case "exportRoster": download(effect.text, effect.name, "application/json"); break;
      case "rosterFileDamaged":
        // The stored text stays as it was; the list stays as the desk had it.
        await this.boxes.show(notice(this.catalogue.notices.errorCaption, effect.reason));
        break;
    }
  }

  // The stored roster, then the copy of a closed tab's fight.
  async startUp(): Promise<void> {
    const text = await this.copies.storage?.roster().catch(() => null);
    if (text !== null && text !== undefined) await this.send({ op: "rosterFileRead", text });
    await this.copies.offer((request) => this.send(request));
    // A file the installed page was opened with comes after the copy's question, as in the
    // window a file given at start.
    this.files.openLaunchedFiles();
  }

  private async answer(question: string, yes: boolean | null): Promise<void> {
    if (question === "recovery") await this.copies.answered(yes, () => this.send({ op: "answer", question, yes }));
    else await this.send({ op: "answer", question, yes });
  }

  private render(view: View): void {
    this.view = view;
    for (const cell of document.querySelectorAll<HTMLElement>("#events td[data-n]")) {
      const text = String(view.numbers[Number(cell.dataset.n)]);
      if (cell.textContent !== text) cell.textContent = text;
    }
    byId("roundLine").textContent = view.roundLine;
    byId<HTMLButtonElement>("round").disabled = !view.roundEnabled;
    byId("fileLine").textContent = view.fileLine;
    byId("namesLine").textContent = view.namesLine;
    this.panels.render(view);
    this.modes.render(view);
    this.tableDice.render(view);
    this.roster.render(view);
    const takeBack = byId("menu-takeBack");
    takeBack.textContent = view.takeBackText;
    takeBack.setAttribute("aria-disabled", String(!view.canTakeBack));
    byId("menu-round").setAttribute("aria-disabled", String(!view.roundEnabled));
    byId("menu-tableDice").setAttribute("aria-checked", String(view.tableDice));
    // The last round in words, under the round line; the live region reads the round when one
    // is played or taken back.
    const round = `${view.roundLine}\n${view.sentences.join("\n")}`;
    if (round !== this.shownRound) {
      byId("lastRound").replaceChildren(...paragraphs(view.sentences));
      if (this.shownRound !== null) byId("announce").replaceChildren(...paragraphs([view.announcement || view.roundLine]));
      this.shownRound = round;
    }
    if (view.fightRevision !== this.shownRevision) {
      this.shownRevision = view.fightRevision;
      this.forecast.refresh();
      this.log.refresh();
      this.comparison.refresh();
    }
    // The viewer follows what its frame shows: the fight, the round line and the damage texts.
    const frame = `${view.fightRevision}\n${view.roundLine}\n${view.damageTexts.join("\n")}`;
    if (frame !== this.shownFrame) {
      this.shownFrame = frame;
      this.viewer.post();
    }
  }

  private command(item: HTMLElement): void {
    const notices = this.catalogue.notices;
    const send = (request: Request) => void this.send(request);
    switch (item.dataset.command) {
      case "new": send({ op: "newFight" }); break;
      case "open": send({ op: "requestOpen" }); break;
      case "save": send({ op: "requestSave" }); break;
      case "saveAs": send({ op: "requestSaveAs" }); break;
      case "round": send({ op: "playRound" }); break;
      case "tableDice": send({ op: "setTableDice", on: !this.view.tableDice }); break;
      case "newDice": send({ op: "newDiceSequence", seed: randomSeed() }); break;
      case "undo": send({ op: "takeBack" }); break;
      case "log": this.log.show(); break;
      case "forecast": this.forecast.toggle(); break;
      case "comparison": this.comparison.show(); break;
      case "viewer": this.viewer.open(); break;
      case "viewerValues": case "viewerForecast": {
        const option = item.dataset.command === "viewerValues" ? "opponentValues" : "forecast";
        this.viewer.toggle(option);
        item.setAttribute("aria-checked", String(this.viewer.options[option]));
        if (option === "forecast" && this.viewer.options.forecast && this.forecast.answer === null) this.forecast.refresh();
        break;
      }
      case "keep": send({ op: "requestKeepFighter", fighter: Number(item.dataset.fighter) }); break;
      case "insert": send({ op: "insertFighter", fighter: Number(item.dataset.fighter), name: item.dataset.name }); break;
      case "roster": this.roster.show(); break;
      case "limits": void this.boxes.show(notice(notices.knownLimitsCaption, notices.knownLimits)); break;
      case "copyright": void this.boxes.show(notice(notices.copyrightCaption, notices.copyright)); break;
      case "guide": {
        const guide = byId<HTMLDialogElement>("guide");
        if (!guide.open) guide.show();
        raise(guide);
        byId("guideText").focus();
        break;
      }
    }
  }

  private shortcut(event: KeyboardEvent): void {
    if (!event.ctrlKey || event.altKey || event.metaKey || this.boxes.open || document.querySelector("dialog[open]:modal")) return;
    const target = event.target as HTMLElement | null;
    const inText = target instanceof HTMLInputElement && target.type === "text" || target instanceof HTMLTextAreaElement;
    const key = event.key.toLowerCase();
    const send = (request: Request) => {
      event.preventDefault();
      void this.send(request);
    };
    if (key === "z" && !event.shiftKey && !inText) send({ op: "takeBack" });
    else if (key === "s") send({ op: event.shiftKey ? "requestSaveAs" : "requestSave" });
    else if (key === "o") send({ op: "requestOpen" });
    else if (key === "r") send({ op: "playRound" });
    else if (key === "l") { event.preventDefault(); this.log.show(); }
  }
}

function notice(caption: string, text: string): Box {
  return { kind: "box", caption, text, buttons: "okCancel", icon: "none" };
}

// 64 bits from the browser's secure random source, as a decimal text.
function randomSeed(): string {
  return crypto.getRandomValues(new BigUint64Array(1))[0].toString();
}

// The service worker fetches every file of the page again for use offline; it is registered
// once the page is usable, so that it does not compete with the page's own start.
function registerServiceWorker(): void {
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch(() => undefined);
  }
}

async function start(): Promise<void> {
  const [core, storage] = await Promise.all([Core.load(), Storage.open()]);
  const page = new Page(core, core.catalogue(), storage);
  byId("main").setAttribute("aria-busy", "false");
  document.documentElement.dataset.ready = "true";
  registerServiceWorker();
  // Leaving the page writes a copy that is still due.
  addEventListener("pagehide", () => {
    page.copies.writeNow();
    page.viewer.closing();
  });
  addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") page.copies.writeNow(); });
  await page.startUp();
}

void start();
