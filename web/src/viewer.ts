// "Zuschaueransicht": a second tab or window on this device (tisch.html in its local mode) that
// follows the fight as a viewer at the shared table sees it, through a channel of this page's
// own. The core composes every frame; this only carries them.
import { Core, ForecastAnswer, ViewerOptions } from "./core.js";

export class Viewer {
  // Each page has its own channel, so that two fights in two tabs never mix.
  private readonly name = `kampfgenerator-zuschauer-${[...crypto.getRandomValues(new Uint8Array(16))]
    .map((byte) => byte.toString(16).padStart(2, "0")).join("")}`;
  private channel: BroadcastChannel | null = null;
  // As in the window "Spieltisch", the viewer sees neither until the game master allows it.
  readonly options: ViewerOptions = { opponentValues: false, forecast: false };

  constructor(private readonly core: Core, private readonly forecast: () => ForecastAnswer | null) {}

  // Opens the viewer, or brings the one already open to the front. Frames go out from now on.
  open(): void {
    if (this.channel === null) {
      this.channel = new BroadcastChannel(this.name);
      // A viewer that opens or comes to the front asks for the frame of now.
      this.channel.addEventListener("message", (event: MessageEvent<unknown>) => { if (event.data === "frage") this.post(); });
    }
    window.open(`tisch.html#lokal:${this.name}`, this.name)?.focus();
  }

  // The view changed: the viewer gets the new frame.
  post(): void {
    this.channel?.postMessage(this.core.tableFrame(this.options, this.options.forecast ? this.forecast() : null));
  }

  // The page goes away: the viewer says that it follows nothing any more.
  closing(): void {
    this.channel?.postMessage("ende");
  }
}
