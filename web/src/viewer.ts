// "Zuschaueransicht": a second tab or window on this device (tisch.html in its local mode) that
// follows the fight as a viewer at the shared table sees it, through a channel of this page's
// own. The core composes every frame; this only carries them.
import { Core, ForecastAnswer, ViewerOptions } from "./core.js";

// The viewer's channel and options for this tab, so that a reload or a recovered tab finds the
// viewer still open beside it and shows it what it showed before.
const KEY = "kampfgenerator.zuschauer";
interface Kept { name: string; open: boolean; options: ViewerOptions }

function read(): Kept | null {
  try {
    const kept = JSON.parse(sessionStorage.getItem(KEY) ?? "null") as Kept | null;
    if (kept !== null && /^kampfgenerator-zuschauer-[0-9a-f]{32}$/.test(kept.name)) return kept;
  } catch {
    // Nothing kept, or storage is off: a viewer of its own.
  }
  return null;
}

export class Viewer {
  // Each page has its own channel, so that two fights in two tabs never mix.
  private readonly name: string;
  private channel: BroadcastChannel | null = null;
  // As in the window "Spieltisch", the viewer sees neither until the game master allows it.
  readonly options: ViewerOptions = { opponentValues: false, forecast: false };

  constructor(private readonly core: Core, private readonly forecast: () => ForecastAnswer | null) {
    const kept = read();
    this.name = kept?.name ?? `kampfgenerator-zuschauer-${[...crypto.getRandomValues(new Uint8Array(16))]
      .map((byte) => byte.toString(16).padStart(2, "0")).join("")}`;
    if (kept !== null) {
      this.options.opponentValues = kept.options.opponentValues === true;
      this.options.forecast = kept.options.forecast === true;
      // The viewer opened before the reload listens still: frames go out again from now on.
      if (kept.open) this.listen();
    }
  }

  // Opens the viewer, or brings the one already open to the front. Frames go out from now on.
  open(): void {
    this.listen();
    this.keep();
    window.open(`tisch.html#lokal:${this.name}`, this.name)?.focus();
  }

  // "Werte des Gegners zeigen" or "Prognose zeigen" switched; the viewer gets the new frame.
  toggle(option: keyof ViewerOptions): void {
    this.options[option] = !this.options[option];
    this.keep();
    this.post();
  }

  // The view changed: the viewer gets the new frame.
  post(): void {
    this.channel?.postMessage(this.core.tableFrame(this.options, this.options.forecast ? this.forecast() : null));
  }

  // The page goes away: the viewer says that it follows nothing any more, until it is back.
  closing(): void {
    this.channel?.postMessage("ende");
  }

  private listen(): void {
    if (this.channel !== null) return;
    this.channel = new BroadcastChannel(this.name);
    // A viewer that opens or comes to the front asks for the frame of now.
    this.channel.addEventListener("message", (event: MessageEvent<unknown>) => { if (event.data === "frage") this.post(); });
  }

  private keep(): void {
    try {
      sessionStorage.setItem(KEY, JSON.stringify({ name: this.name, open: this.channel !== null, options: this.options }));
    } catch {
      // Without storage the viewer lasts as long as the page.
    }
  }
}
