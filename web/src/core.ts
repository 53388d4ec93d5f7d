// The page's one door to the rules core: the WebAssembly module built from the plain-C++ desk
// and floors (web/core). Each request is one JSON object with an "op"; each answer is JSON.
// Every rule, table, text and order of steps comes through here; the page only shows it.

export type Fighter = 1 | 2;

export interface Box {
  kind: "box";
  caption: string;
  text: string;
  // "okCancel": the program's own boxes; "ok": the conversion error; "yesNo": a question.
  buttons: "okCancel" | "ok" | "yesNo";
  icon: "none" | "error";
  question?: string;
}

// One fighter panel as the user left it; null means nothing is selected.
export interface Panel {
  numbers: string[];
  weapon: number | null;
  armourClass: number | null;
  protection: number | null;
  alternative: boolean;
}

export type Effect =
  | Box
  | { kind: "modeDialog"; fighter: Fighter; modeDialog: number; form: number }
  | { kind: "askTableDice"; dice: { name: string; sides: number }[] }
  | { kind: "focusTableDie"; field: number }
  | { kind: "closeTableDice" }
  | { kind: "askFileName"; purpose: "open" | "save"; suggested: string }
  | { kind: "writeFile"; name: string; text: string }
  | { kind: "fillPanel"; fighter: Fighter; panel: Panel }
  | { kind: "recoveryCopy"; keep: boolean }
  | { kind: "askFighterName"; fighter: Fighter; title: string; initial: string }
  | { kind: "askNewName"; from: string; title: string; initial: string }
  | { kind: "writeRoster"; text: string }
  | { kind: "exportRoster"; name: string; text: string }
  | { kind: "rosterFileDamaged"; reason: string };

// Everything the page shows of the fight, as the desk answers it.
export interface View {
  numbers: number[];
  roundLine: string;
  roundEnabled: boolean;
  damageTexts: [string, string];
  sentences: string[];
  announcement: string;
  takeBackText: string;
  canTakeBack: boolean;
  roundCount: number;
  modeDialogs: { selected: number | null; visible: boolean }[];
  takenOver: [boolean, boolean];
  unsaved: boolean;
  fileName: string;
  fileLine: string;
  // Which kept fighter stands in which panel; empty for neither.
  namesLine: string;
  tableDice: boolean;
  askingTableDice: boolean;
  // The kept fighters' rows in the desk's order (the catalogue's roster headings, the name
  // first), and a count of the roster's changes.
  roster: string[][];
  rosterRevision: number;
  fightRevision: number;
}

export interface Answer {
  view: View;
  effects: Effect[];
}

export interface ModeDialogText {
  form: number;
  fighter: Fighter;
  modeDialog: number;
  title: string;
  prompt: string;
  okCaption: string;
  modes: string[];
  // The dialog's keyboard order: "ok" and mode numbers.
  tabOrder: string[];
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
    errorCaption: string;
  };
  forecast: { title: string; chartCaption: string; computing: string };
  fightFileSuffix: string;
  tableDice: { title: string; hint: string };
  roster: { caption: string; namePrompt: string; empty: string; tableName: string; headings: string[]; exportName: string };
  comparison: {
    title: string; fromNow: string; fromNowHint: string; take: string; takeHint: string;
    headings: string[]; refusedHeading: string; refusedHeadings: string[];
  };
  logCopied: string;
  logNotCopied: string;
}

// What changed in an open log: it keeps its first `keep` rows, and `rows` follow them.
export interface LogRows {
  keep: number;
  rows: string[][];
  headings?: string[];
}

export interface Log {
  headings: string[];
  rows: string[][];
  csv: string;
  tabSeparated: string;
}

// What the game master lets the viewer see ("Werte des Gegners zeigen", "Prognose zeigen").
export interface ViewerOptions {
  opponentValues: boolean;
  forecast: boolean;
}

export interface ForecastAnswer {
  message?: string;
  lines?: string[];
  notes?: string[];
  chartCaption?: string;
  bars?: { label: string; share: number }[];
  chartDescription?: string;
}

// The fight the weapon comparison weighs, or why there is none.
export type ComparisonFight = { fighters: object[] } | { reason: string };

export interface Comparison {
  reason?: string;
  rows: { cells: string[]; share: number; bar: string; barDescription: string; weapon: number; mode: number | null }[];
  refused: [string, string][];
}

// The module's doorway (web/core/call.js): the request, and a file's bytes as they are, go
// through the module's heap, so that no size but memory's is too large, and bytes that are no
// UTF-8 reach the core, which refuses them in the window's words.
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

  private call<T>(request: object, bytes?: Uint8Array): T {
    const answer = JSON.parse(this.module.kampfCall(JSON.stringify(request), bytes));
    if (typeof answer.error === "string") throw new Error(`Kern: ${answer.error}`);
    return answer as T;
  }

  // One of the desk's events: its view and the effects to carry out in order.
  send(request: { op: string; [key: string]: unknown }, bytes?: Uint8Array): Answer {
    return this.call(request, bytes);
  }

  catalogue(): Catalogue { return this.call({ op: "catalogue" }); }
  // How much of a file to read: the core refuses a larger file in its own words, so one byte
  // beyond its limit is enough to tell.
  fileReadLimit(): number { return this.module.kampfFileSizeLimit() + 1; }
  log(): Log { return this.call({ op: "log" }); }
  logRows(fresh: boolean): LogRows { return this.call({ op: "logRows", fresh }); }
  forecastInput(): object { return this.call({ op: "forecastInput" }); }
  forecast(input: object): ForecastAnswer { return this.call({ op: "forecast", input }); }
  recoveryCopy(): { keep: boolean; text: string; fileName: string } { return this.call({ op: "recoveryCopy" }); }
  fightFileName(date: string): string { return this.call<{ name: string }>({ op: "fightFileName", date }).name; }
  comparisonFight(fighter: Fighter, fromNow: boolean): ComparisonFight {
    return this.call({ op: "comparisonFight", fighter, fromNow });
  }
  comparison(fighter: Fighter, fight: ComparisonFight): Comparison { return this.call({ op: "comparison", fighter, fight }); }
  // The viewer's frame (tisch.html) as JSON text: the fight as it stands, filtered by `options`,
  // with the worker's forecast for it (null while it is being computed).
  tableFrame(options: ViewerOptions, forecast: ForecastAnswer | null): string {
    return this.call<{ frame: string }>({ op: "tableFrame", options, forecast }).frame;
  }
}
