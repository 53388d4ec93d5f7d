// The forecast "Prognose": computed in the worker whenever the fight changes, while it is shown
// here or in the viewer.
import { Catalogue, Core, ForecastAnswer } from "./core.js";
import { byId, paragraphs } from "./dom.js";
import { Background } from "./background.js";

export class Forecast {
  private shown = true;
  private slow: number | undefined;
  // The answer for the fight as it stands; null while it is being computed or nobody wants it.
  answer: ForecastAnswer | null = null;

  constructor(private readonly core: Core, private readonly catalogue: Catalogue, private readonly background: Background,
    private readonly viewerWants: () => boolean, private readonly arrived: () => void) {}

  get isShown(): boolean { return this.shown; }

  refresh(): void {
    this.answer = null;
    if (!this.shown && !this.viewerWants()) return;
    byId("forecast").setAttribute("aria-busy", "true");
    // As in the window, a forecast that takes a while says so.
    clearTimeout(this.slow);
    this.slow = window.setTimeout(() => byId("forecastLines").replaceChildren(...paragraphs([this.catalogue.forecast.computing])), 250);
    void this.background.ask<ForecastAnswer>("forecast", { kind: "forecast", input: this.core.forecastInput() })
      .then((answer) => {
        this.answer = answer;
        this.show(answer);
        this.arrived();
      });
  }

  private show(answer: ForecastAnswer): void {
    clearTimeout(this.slow);
    byId("forecast").setAttribute("aria-busy", "false");
    byId("forecastLines").replaceChildren(...paragraphs(answer.message !== undefined ? [answer.message] : [...(answer.lines ?? []), ...(answer.notes ?? [])]));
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

  toggle(): void {
    this.shown = !this.shown;
    byId("forecast").hidden = !this.shown;
    document.querySelector('[data-command="forecast"]')?.setAttribute("aria-checked", String(this.shown));
    if (this.shown) this.refresh();
  }
}
