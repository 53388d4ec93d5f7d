// The page's one door to the rules core: the WebAssembly module built from the plain-C++
// floors. Every rule, table and text of the game comes through here; the page only shows it.

export interface Box {
  caption: string;
  text: string;
  // "okCancel" (the program's own boxes), "ok" (the conversion error), "yesNo" (a question).
  buttons?: "okCancel" | "ok" | "yesNo";
}

export interface ModeDialogText {
  title: string;
  prompt: string;
  modes: string[];
  // The keyboard order: "ok" and the mode numbers "0", "1", "2".
  tabOrder?: string[];
}

export interface Texts {
  weapons: string[];
  armourClasses: string[];
  protections: string[];
  dialogs: [ModeDialogText[], ModeDialogText[]];
  notices: { limits: Box; copyright: Box };
  recoveryQuestion: Box;
}

// One fighter panel as the user left it; null means nothing is selected.
export interface Panel {
  numberTexts: string[];
  weaponIndex: number | null;
  armourClassIndex: number | null;
  protectionIndex: number | null;
  alternative: boolean;
}

export interface StoredPanel extends Panel {
  damageText: string;
  modeChoices: (number | null)[];
}

export interface State {
  panels: [StoredPanel, StoredPanel];
  numbers: string[];
  roundLine: string;
  roundEnabled: boolean;
  canUndo: boolean;
}

export interface ApplyAnswer {
  message: Box | null;
  openDialog: number | null;
  state: State;
}

export interface RoundAnswer {
  messages: Box[];
  announcement: string;
  state: State;
}

export interface OpenAnswer {
  error: Box | null;
  state: State;
}

export interface LogTable {
  headers: string[];
  rows: string[][];
}

export interface ForecastBar {
  label: string;
  share: number;
  text: string;
}

export interface ForecastAnswer {
  lines: string[];
  message: string | null;
  chart: { caption: string; bars: ForecastBar[] } | null;
}

interface Module {
  ccall(name: string, ret: "string", types: string[], args: unknown[]): string;
}

type Factory = (options?: object) => Promise<Module>;

export class Core {
  private constructor(private readonly module: Module) {}

  static async load(): Promise<Core> {
    const url = new URL("kampfcore.mjs", import.meta.url).href;
    const factory = (await import(/* webpackIgnore: true */ url)).default as Factory;
    return new Core(await factory());
  }

  private call<T>(name: string, ...args: (string | number)[]): T {
    const types = args.map((a) => (typeof a === "number" ? "number" : "string"));
    return JSON.parse(this.module.ccall(name, "string", types, args)) as T;
  }

  texts(): Texts { return this.call("kg_texts"); }
  state(): State { return this.call("kg_state"); }
  apply(fighter: 1 | 2, panel: Panel): ApplyAnswer {
    return this.call("kg_apply", fighter, JSON.stringify(panel));
  }
  confirmMode(fighter: 1 | 2, dialog: number, mode: number | null): State {
    return this.call("kg_confirm_mode", fighter, dialog, mode ?? -1);
  }
  round(): RoundAnswer { return this.call("kg_round"); }
  newFight(): State { return this.call("kg_new_fight"); }
  undo(): State { return this.call("kg_undo"); }
  log(): LogTable { return this.call("kg_log"); }
  logCsv(): string { return this.call<{ text: string }>("kg_log_csv").text; }
  logTabSeparated(): string { return this.call<{ text: string }>("kg_log_copy").text; }
  save(panels: [Panel, Panel]): string {
    return this.call<{ text: string }>("kg_save", JSON.stringify(panels)).text;
  }
  open(text: string): OpenAnswer { return this.call("kg_open", text); }
  forecastInput(): string { return this.call<{ text: string }>("kg_forecast_input").text; }
  forecast(input: string): ForecastAnswer { return this.call("kg_forecast", input); }
}
