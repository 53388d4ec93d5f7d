// The page's one door to the rules core: the WebAssembly module built from the plain-C++
// floors (web/core). Each request is one JSON object with an "op"; each answer is JSON. Every
// rule, table and text of the game comes through here; the page only shows it.

export interface Box {
  kind: "box";
  caption: string;
  text: string;
  // "okCancel": the program's own boxes; "ok": the conversion error; "yesNo": a question.
  buttons: "okCancel" | "ok" | "yesNo";
  icon?: "none" | "error";
}

export interface ModeDialogEffect {
  kind: "modeDialog";
  fighter: 1 | 2;
  modeDialog: number;
  form: number;
}

export type Effect = Box | ModeDialogEffect;

export interface ModeDialogText {
  form: number;
  fighter: 1 | 2;
  modeDialog: number;
  title: string;
  prompt: string;
  okCaption: string;
  modes: string[];
  // The dialog's keyboard order, "ok" and mode numbers, where the core gives it.
  tabOrder?: string[];
}

export interface Catalogue {
  weapons: string[];
  armourClasses: string[];
  protections: string[];
  modeDialogs: ModeDialogText[];
  notices: {
    knownLimitsCaption: string;
    knownLimits: string;
    copyrightCaption: string;
    copyright: string;
    recoveryCaption: string;
    recoveryQuestion: string;
  };
  forecast: { title: string; chartCaption: string; computing: string };
  fightFileSuffix: string;
  fileLinePrefix: string;
}

// What the window shows of the fight.
export interface View {
  numbers: number[];
  roundLine: string;
  roundButtonEnabled: boolean;
  damageTexts: [string, string];
  // The round's attacks in German sentences, for the live region.
  sentences: string[];
  canTakeBack: boolean;
  roundCount: number;
  modeChoices: [(number | null)[], (number | null)[]];
  unsaved: boolean;
}

// One fighter panel as the user left it; null means nothing is selected.
export interface Panel {
  numbers: string[];
  weapon: number | null;
  armourClass: number | null;
  protection: number | null;
  alternative: boolean;
}

export interface WithEffects extends View {
  effects: Effect[];
}

export type Opened = { ok: false; effects: Effect[] } | (WithEffects & { ok: true; panels: [Panel, Panel] });

export interface Log {
  headings: string[];
  rows: string[][];
  csv: string;
  tabSeparated: string;
}

export interface ForecastAnswer {
  message?: string;
  lines?: string[];
  notes?: string[];
  chartCaption?: string;
  bars?: { label: string; share: number }[];
  chartDescription?: string;
}

// The module's doorway (web/core/call.js): the request, and a file's bytes as they are, go
// through the module's heap, so that no size but memory's is too large.
interface Module {
  kampfCall(request: string, text?: Uint8Array): string;
  kampfFileSizeLimit(): number;
}

type Factory = (options?: object) => Promise<Module>;

export class Core {
  private constructor(private readonly module: Module) {}

  static async load(): Promise<Core> {
    const url = new URL("kampfcore.mjs", import.meta.url).href;
    const factory = (await import(url)).default as Factory;
    return new Core(await factory());
  }

  private call<T>(request: object, text?: Uint8Array): T {
    const answer = JSON.parse(this.module.kampfCall(JSON.stringify(request), text));
    if (typeof answer.error === "string") throw new Error(`Kern: ${answer.error}`);
    return answer as T;
  }

  catalogue(): Catalogue { return this.call({ op: "catalogue" }); }
  view(): View { return this.call({ op: "view" }); }
  apply(fighter: 1 | 2, panel: Panel): WithEffects { return this.call({ op: "apply", fighter, panel }); }
  selectMode(fighter: 1 | 2, modeDialog: number, mode: number): View {
    return this.call({ op: "selectMode", fighter, modeDialog, mode });
  }
  confirmMode(fighter: 1 | 2, modeDialog: number): View { return this.call({ op: "confirmMode", fighter, modeDialog }); }
  playRound(): WithEffects { return this.call({ op: "playRound" }); }
  takeBack(): View { return this.call({ op: "takeBack" }); }
  newFight(): View { return this.call({ op: "newFight" }); }
  save(panels: [Panel, Panel]): string { return this.call<{ text: string }>({ op: "save", panels }).text; }
  recoveryCopy(panels: [Panel, Panel]): { keep: boolean; text: string } { return this.call({ op: "recoveryCopy", panels }); }
  // `text` is a file's bytes as read (the core judges their UTF-8, as the window does) or a kept
  // copy's text.
  open(text: Uint8Array | string, fileName: string, recovery = false): Opened {
    const bytes = typeof text === "string" ? new TextEncoder().encode(text) : text;
    return this.call({ op: "open", fileName, recovery }, bytes);
  }
  // How much of a file to read: the core refuses a larger file in its own words, so one byte
  // beyond its limit is enough to tell.
  fileReadLimit(): number { return this.module.kampfFileSizeLimit() + 1; }
  log(): Log { return this.call({ op: "log" }); }
  forecastInput(): object { return this.call({ op: "forecastInput" }); }
  forecast(input: object): ForecastAnswer { return this.call({ op: "forecast", input }); }
}
