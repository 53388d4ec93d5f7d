// The players' page in "Tisch" mode: joins the game master's shared table by the token in the
// link's fragment (or the short table code), shows the whole view the host sends, and lets a
// device allowed to roll for a fighter send that fighter's dice. Every text of the fight, every
// die's name and every check's message comes from the host; this page only shows them.
// In its local mode ("Zuschaueransicht", #lokal:CHANNEL) the frames come from the web page
// beside it on the same device, through that page's BroadcastChannel: no server, no seat.

interface FighterInfo { nummer: number; titel: string; name: string; lp: number; lpStart: number; ap: number; apStart: number; schaden?: string }
interface NumberRow { titel: string; werte: (number | null)[] }
interface DiceField { name: string; seiten: number }
interface DiceAsked { anfrage: number; felder: DiceField[]; wartet: string; verfallen: string }
interface Forecast { meldung?: string; titel?: string; zeilen?: string[]; hinweise?: string[]; diagramm?: string; balken?: { label: string; anteil: number }[]; beschreibung?: string }
export interface TableView {
  art: "ansicht";
  stand: number;
  rolle: string;
  kaempfer: number;
  kaempferInfo: FighterInfo[];
  runde: number;
  rundenzeile: string;
  letzteRunde: { runde: number; zahlen: NumberRow[]; saetze?: string[] } | null;
  verlauf: { spalten: string[]; zeilen: string[][]; runden: number };
  prognose?: Forecast;
  wuerfel?: DiceAsked;
  ergebnis?: { titel: string; zeilen: string[] };
}
type Reply =
  | TableView
  | { art: "abgelehnt" | "voll" | "fehler" | "bescheid" | "anfrage"; meldung: string }
  | { art: "wuerfe_angenommen"; anfrage: number; meldung: string }
  | { art: "lebt" }
  | { art: "wuerfe_fehler"; anfrage: number; feld: number; meldung: string }
  | { art: "geraet"; token: string; kaempfer: number };

const NAME_KEY = "kampfgenerator.tisch.name";
const WATCH_KEY = "kampfgenerator.tisch.nurZuschauen";
// The host says "lebt" every second; after this long without a word the connection is dead,
// though the browser may not have noticed (a phone that slept, a Wi-Fi gone).
const SILENCE_LIMIT_MS = 3500;
const DEVICE_KEY = `kampfgenerator.tisch.geraet.${location.host}`;
const TOKEN = /^[0-9a-f]{64}$/;
const LOCAL = /^lokal:(kampfgenerator-zuschauer-[0-9a-f]{32})$/;

function byId<T extends HTMLElement>(id: string): T {
  const element = document.getElementById(id);
  if (element === null) throw new Error(`#${id} fehlt`);
  return element as T;
}

function element<K extends keyof HTMLElementTagNameMap>(tag: K, text?: string, className?: string): HTMLElementTagNameMap[K] {
  const made = document.createElement(tag);
  if (text !== undefined) made.textContent = text;
  if (className !== undefined) made.className = className;
  return made;
}

// A bar for LP or AP, read by a screen reader as its number of the start value.
function bar(label: string, value: number, start: number): HTMLElement {
  const row = element("div", undefined, "stat");
  const caption = element("span", label, "stat-name");
  const number = element("span", `${value}`, "stat-value");
  const track = element("div", undefined, "stat-bar");
  track.setAttribute("role", "meter");
  track.setAttribute("aria-label", label);
  track.setAttribute("aria-valuemin", "0");
  track.setAttribute("aria-valuemax", String(Math.max(start, value, 1)));
  track.setAttribute("aria-valuenow", String(value));
  const fill = element("div", undefined, "stat-fill");
  fill.style.width = `${Math.max(0, Math.min(100, (100 * value) / Math.max(start, value, 1)))}%`;
  track.append(fill);
  row.append(caption, number, track);
  return row;
}

class TablePage {
  private socket: WebSocket | null = null;
  private retry = 0;
  private retryTimer: number | undefined;
  private viewerKey: string;
  private deviceToken: string | null;
  private name: string;
  private view: TableView | null = null;
  private diceRequest = 0;
  private closedForGood = false;
  private local = false;
  private watchOnly: boolean;
  private lastHeard = 0;
  // Faces sent (or to be sent) for a request, until the host has answered them; `socket` is
  // the connection they went out on, null while they wait for one.
  private pendingDice: { anfrage: number; felder: string[]; socket: WebSocket | null } | null = null;
  private diceAsked: DiceAsked | null = null;
  // The fighter this device asked to roll for, until the game master answers; asked again on
  // a new connection, since the host forgets a viewer that went away.
  private askingFor = 0;
  private seatAskedOn: WebSocket | null = null;

  constructor() {
    const fragment = decodeURIComponent(location.hash.slice(1));
    this.viewerKey = TOKEN.test(fragment) ? fragment : "";
    this.deviceToken = localStorage.getItem(DEVICE_KEY);
    this.name = localStorage.getItem(NAME_KEY) ?? "";
    this.watchOnly = localStorage.getItem(WATCH_KEY) === "1";
    const local = LOCAL.exec(fragment);
    if (local !== null) {
      this.followLocally(local[1]);
      return;
    }
    byId<HTMLFormElement>("join").addEventListener("submit", (event) => { event.preventDefault(); this.joinFromForm(); });
    byId<HTMLFormElement>("diceForm").addEventListener("submit", (event) => { event.preventDefault(); this.sendDice(); });
    for (const button of byId("seat").querySelectorAll<HTMLButtonElement>("button[data-fighter]"))
      button.addEventListener("click", () => this.askForSeat(Number(button.dataset.fighter)));
    window.setInterval(() => this.checkSilence(), 500);
    // A phone that wakes up or finds its Wi-Fi again joins at once instead of waiting.
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "visible") { this.checkSilence(); this.reconnectNow(); }
    });
    window.addEventListener("online", () => this.reconnectNow());
    window.addEventListener("pageshow", () => this.reconnectNow());
    if (this.name === "" || (this.viewerKey === "" && this.deviceToken === null)) this.showJoinForm();
    else this.connect();
  }

  // The game master's page sends each new frame; the viewer asks for the one of now when it
  // opens and whenever it comes to the front again.
  private followLocally(channelName: string): void {
    this.local = true;
    document.title = "Zuschaueransicht – Korvath Kampfgenerator";
    byId("title").textContent = "Zuschaueransicht";
    this.status("Wartet auf den Kampf …");
    const channel = new BroadcastChannel(channelName);
    channel.addEventListener("message", (event: MessageEvent<unknown>) => {
      if (event.data === "ende") this.status("Die Seite des Kampfes ist geschlossen.");
      else if (typeof event.data === "string") this.receive(JSON.parse(event.data) as Reply);
    });
    const ask = () => channel.postMessage("frage");
    document.addEventListener("visibilitychange", () => { if (document.visibilityState === "visible") ask(); });
    window.addEventListener("pageshow", ask);
    ask();
  }

  private showJoinForm(message?: string): void {
    byId("join").hidden = false;
    byId<HTMLInputElement>("joinName").value = this.name;
    byId<HTMLInputElement>("joinWatch").checked = this.watchOnly;
    const needsCode = this.viewerKey === "" && this.deviceToken === null;
    byId("joinCode").hidden = !needsCode;
    byId("joinCodeLabel").hidden = !needsCode;
    this.status(message ?? "Nicht verbunden");
    byId<HTMLInputElement>(this.name === "" ? "joinName" : "joinCode").focus();
  }

  private joinFromForm(): void {
    const name = byId<HTMLInputElement>("joinName").value.trim();
    if (name === "") return;
    const code = byId<HTMLInputElement>("joinCode").value.toUpperCase().replace(/[\s-]/g, "");
    if (code !== "") this.viewerKey = code;
    if (this.viewerKey === "" && this.deviceToken === null) return;
    this.name = name;
    localStorage.setItem(NAME_KEY, name);
    this.watchOnly = byId<HTMLInputElement>("joinWatch").checked;
    localStorage.setItem(WATCH_KEY, this.watchOnly ? "1" : "0");
    byId("join").hidden = true;
    this.closedForGood = false;
    this.connect();
  }

  private status(text: string): void {
    const status = byId("status");
    if (status.textContent !== text) status.textContent = text;
  }

  private connect(): void {
    if (this.socket !== null && this.socket.readyState <= WebSocket.OPEN) return;
    clearTimeout(this.retryTimer);
    const scheme = location.protocol === "https:" ? "wss" : "ws";
    const socket = new WebSocket(`${scheme}://${location.host}/tisch`);
    this.socket = socket;
    this.status("Verbindet …");
    socket.addEventListener("open", () => {
      this.retry = 0;
      this.lastHeard = Date.now();
      if (this.deviceToken !== null) this.send({ art: "zurueckkehren", geraet: this.deviceToken, name: this.name });
      else this.send({ art: "beitreten", tisch: this.viewerKey, name: this.name });
    });
    socket.addEventListener("message", (event: MessageEvent<string>) => {
      if (this.socket !== socket) return;
      this.lastHeard = Date.now();
      this.receive(JSON.parse(event.data) as Reply);
    });
    socket.addEventListener("close", () => {
      if (this.socket !== socket) return;
      this.lost();
    });
  }

  // The connection is gone: faces on their way wait for the next one, which is tried soon.
  private lost(): void {
    this.socket = null;
    if (this.pendingDice !== null) this.pendingDice.socket = null;
    if (this.closedForGood) return;
    this.status("Verbindung unterbrochen – verbindet neu …");
    const delay = Math.min(5000, 500 * 2 ** this.retry++);
    clearTimeout(this.retryTimer);
    this.retryTimer = window.setTimeout(() => this.connect(), delay);
  }

  // An open connection that has not heard the host for a while is dead: it is given up at
  // once and a new one tried, instead of waiting for the browser to notice.
  private checkSilence(): void {
    const socket = this.socket;
    if (socket === null || socket.readyState !== WebSocket.OPEN || Date.now() - this.lastHeard < SILENCE_LIMIT_MS) return;
    this.socket = null;
    socket.close();
    this.retry = 0;
    this.lost();
  }

  private reconnectNow(): void {
    if (this.closedForGood || this.name === "") return;
    if (this.socket === null) { this.retry = 0; this.connect(); }
  }

  // False when there is no connection to send on.
  private send(message: object): boolean {
    if (this.socket?.readyState !== WebSocket.OPEN) return false;
    this.socket.send(JSON.stringify(message));
    return true;
  }

  private askForSeat(fighter: number): void {
    this.askingFor = fighter;
    if (this.send({ art: "wuerfeln", kaempfer: fighter })) this.seatAskedOn = this.socket;
  }

  private receive(reply: Reply): void {
    switch (reply.art) {
      case "ansicht": this.show(reply); break;
      case "geraet":
        this.deviceToken = reply.token;
        localStorage.setItem(DEVICE_KEY, reply.token);
        byId("seatMessage").textContent = "";
        this.askingFor = 0;
        break;
      case "anfrage": byId("seatMessage").textContent = reply.meldung; break;
      case "bescheid":
        byId("seatMessage").textContent = reply.meldung;
        this.askingFor = 0;
        break;
      case "fehler":
        this.pendingDice = null;
        byId("diceMessage").textContent = reply.meldung;
        break;
      case "wuerfe_angenommen":
        if (this.pendingDice?.anfrage === reply.anfrage) this.pendingDice = null;
        byId("diceMessage").textContent = reply.meldung;
        break;
      case "lebt": break;
      case "wuerfe_fehler": {
        this.pendingDice = null;
        byId("diceMessage").textContent = reply.meldung;
        const field = byId("diceFields").querySelectorAll<HTMLInputElement>("input")[reply.feld];
        field?.focus();
        field?.select();
        break;
      }
      case "abgelehnt": this.refused(reply.meldung); break;
      // No room at the table: the link is good, so only the reason shows, until a reload.
      case "voll": this.closedForGood = true; this.status(reply.meldung); break;
    }
  }

  private refused(message: string): void {
    if (this.deviceToken !== null && this.view === null) {
      // The seat is gone (removed, or a new session): on as a viewer, if the link allows.
      this.deviceToken = null;
      localStorage.removeItem(DEVICE_KEY);
      if (this.viewerKey !== "") { this.status(message); return; }
    }
    // The key did not open the table (an old link, a mistyped code): the form asks for a code.
    this.viewerKey = "";
    this.closedForGood = true;
    this.socket?.close();
    this.showJoinForm(message);
  }

  private show(view: TableView): void {
    // One channel keeps its frames in order; a page reloaded beside the viewer counts anew.
    if (!this.local && this.view !== null && view.stand < this.view.stand && view.kaempfer === this.view.kaempfer) return;
    this.view = view;
    this.status("Verbunden");
    if (view.kaempfer !== 0) this.askingFor = 0;
    // The host forgot the request with the old connection: this one asks again.
    if (this.askingFor !== 0 && this.seatAskedOn !== this.socket && this.send({ art: "wuerfeln", kaempfer: this.askingFor }))
      this.seatAskedOn = this.socket;
    const over = view.ergebnis !== undefined;
    document.body.classList.toggle("decided", over);
    byId("result").hidden = !over;
    byId("resultTitle").textContent = view.ergebnis?.titel ?? "";
    byId("resultLines").replaceChildren(...(view.ergebnis?.zeilen ?? []).map((line) => element("p", line)));
    byId("role").textContent = this.local ? view.rolle : `${this.name}: ${view.rolle}`;
    this.showFighters(view);
    this.showRound(view);
    this.showDice(view);
    // No roll is asked for once the fight is decided, nor on a device that only watches.
    byId("seat").hidden = this.local || this.watchOnly || view.kaempfer !== 0 || over;
    this.showForecast(view.prognose);
    this.showLog(view);
    document.body.dataset.stand = String(view.stand);
  }

  private showFighters(view: TableView): void {
    const cards = view.kaempferInfo.map((fighter) => {
      const card = element("article", undefined, "fighter");
      const title = fighter.name === "" ? fighter.titel : `${fighter.name} (${fighter.titel})`;
      const heading = element("h2", title);
      heading.id = `fighter${fighter.nummer}-title`;
      card.setAttribute("aria-labelledby", heading.id);
      card.append(heading, bar(`${fighter.titel}: LP`, fighter.lp, fighter.lpStart), bar(`${fighter.titel}: AP`, fighter.ap, fighter.apStart));
      const statNames = card.querySelectorAll(".stat-name");
      statNames[0].textContent = "LP";
      statNames[1].textContent = "AP";
      if (fighter.schaden !== undefined) card.append(element("p", `Schaden: ${fighter.schaden}`, "damage"));
      return card;
    });
    byId("fighters").replaceChildren(...cards);
  }

  private showRound(view: TableView): void {
    byId("roundLine").textContent = view.rundenzeile;
    const last = view.letzteRunde;
    const table = element("table", undefined, "numbers");
    if (last !== null) {
      const head = element("tr");
      head.append(element("td"), ...view.kaempferInfo.map((f) => {
        const th = element("th", f.name === "" ? f.titel : f.name);
        th.scope = "col";
        return th;
      }));
      table.append(element("thead"));
      table.tHead?.append(head);
      const body = element("tbody");
      for (const row of last.zahlen) {
        const tr = element("tr");
        const th = element("th", row.titel);
        th.scope = "row";
        tr.append(th, ...row.werte.map((value) => {
          const td = element("td", value === null ? "–" : String(value));
          if (value === null) td.setAttribute("aria-label", "verborgen");
          return td;
        }));
        body.append(tr);
      }
      table.append(body);
    }
    byId("roundNumbers").replaceChildren(...(last === null ? [] : [table]));
    byId("sentences").replaceChildren(...(last?.saetze ?? []).map((s) => element("p", s)));
  }

  private showDice(view: TableView): void {
    const dice = view.wuerfel;
    const pending = this.pendingDice;
    if (pending !== null && dice?.anfrage !== pending.anfrage) {
      // The round went on without these faces: the player hears so, where he looks.
      byId("notice").textContent = this.diceAsked?.verfallen ?? "";
      this.pendingDice = null;
    } else if (pending !== null && pending.socket !== this.socket && this.send({ art: "wuerfe", anfrage: pending.anfrage, felder: pending.felder })) {
      pending.socket = this.socket; // back: the kept faces go out now
    }
    if (dice !== undefined) this.diceAsked = dice;
    byId("dice").hidden = dice === undefined;
    if (dice === undefined) { this.diceRequest = 0; return; }
    if (dice.anfrage === this.diceRequest) return; // what was typed stays
    byId("notice").textContent = "";
    this.diceRequest = dice.anfrage;
    byId("diceMessage").textContent = "";
    byId("diceFields").replaceChildren(...dice.felder.map((field, i) => {
      const row = element("div", undefined, "die");
      const input = element("input");
      input.id = `die${i}`;
      input.type = "text";
      input.inputMode = "numeric";
      input.autocomplete = "off";
      input.maxLength = 12;
      const label = element("label", `${field.name}:`);
      label.htmlFor = input.id;
      row.append(label, input);
      return row;
    }));
    byId("diceFields").querySelector<HTMLInputElement>("input")?.focus();
  }

  private sendDice(): void {
    const texts = [...byId("diceFields").querySelectorAll<HTMLInputElement>("input")].map((input) => input.value);
    if (this.diceRequest === 0 || texts.length === 0) return;
    const sent = this.send({ art: "wuerfe", anfrage: this.diceRequest, felder: texts });
    this.pendingDice = { anfrage: this.diceRequest, felder: texts, socket: sent ? this.socket : null };
    // Nothing to send on: the form says so at once, and the faces wait for the connection.
    byId("diceMessage").textContent = sent ? "" : this.diceAsked?.wartet ?? "";
  }

  private showForecast(forecast: Forecast | undefined): void {
    byId("forecast").hidden = forecast === undefined;
    if (forecast === undefined) return;
    const lines = forecast.meldung !== undefined ? [forecast.meldung] : [...(forecast.zeilen ?? []), ...(forecast.hinweise ?? [])];
    byId("forecastLines").replaceChildren(...lines.map((line) => element("p", line)));
    const bars = forecast.balken ?? [];
    byId("forecastChart").hidden = bars.length === 0;
    byId("forecastCaption").textContent = forecast.diagramm ?? "";
    byId("forecastDescription").textContent = forecast.beschreibung ?? "";
    // The rounds axis: its first and its last bar.
    byId("forecastFirst").textContent = bars[0]?.label ?? "";
    byId("forecastLast").textContent = bars.length > 1 ? bars[bars.length - 1].label : "";
    const top = Math.max(...bars.map((b) => b.anteil), 0.0001);
    byId("forecastBars").replaceChildren(...bars.map((b) => {
      const column = element("div", undefined, "bar");
      column.style.height = `${(100 * b.anteil) / top}%`;
      column.title = b.label;
      return column;
    }));
  }

  private showLog(view: TableView): void {
    const table = byId<HTMLTableElement>("logTable");
    const head = element("thead");
    const headRow = element("tr");
    headRow.append(...view.verlauf.spalten.map((heading) => {
      const th = element("th", heading);
      th.scope = "col";
      return th;
    }));
    head.append(headRow);
    const body = element("tbody");
    for (const row of [...view.verlauf.zeilen].reverse()) {
      const tr = element("tr");
      tr.append(...row.map((cell) => element("td", cell)));
      body.append(tr);
    }
    table.replaceChildren(head, body);
    // The sentence columns, when the frame has them, are the last two and get room to wrap.
    table.classList.toggle("with-sentences", view.letzteRunde?.saetze !== undefined);
  }
}

new TablePage();
