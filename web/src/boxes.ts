// The message boxes: modal alert dialogs, one after the other, and the modal name prompt.
import { Box } from "./core.js";
import { byId, focusSafely } from "./dom.js";

// What closed a box: "OK" or "Ja" (true), "Abbrechen" or "Nein" (false), or Escape (null),
// which answers no question.
export type Answered = boolean | null;

export class Boxes {
  private readonly dialog = byId<HTMLDialogElement>("alert");
  private readonly yes = byId<HTMLButtonElement>("alert-yes");
  private readonly no = byId<HTMLButtonElement>("alert-no");
  private queue: Promise<Answered> = Promise.resolve(true);
  private resolve: ((answer: Answered) => void) | null = null;

  constructor() {
    this.yes.addEventListener("click", () => this.close(true));
    this.no.addEventListener("click", () => this.close(false));
    this.dialog.addEventListener("cancel", (event) => {
      event.preventDefault();
      this.close(null);
    });
  }

  get open(): boolean { return this.dialog.open; }

  // Shows the box once those before it are closed.
  show(box: Box): Promise<Answered> {
    this.queue = this.queue.then(() => this.showNow(box));
    return this.queue;
  }

  private showNow(box: Box): Promise<Answered> {
    const previous = document.activeElement;
    byId("alert-caption").textContent = box.caption;
    byId("alert-text").textContent = box.text;
    // An SVG element has no "hidden" property, only the attribute.
    document.getElementById("alert-icon")?.toggleAttribute("hidden", box.icon !== "error");
    this.yes.textContent = box.buttons === "yesNo" ? "Ja" : "OK";
    this.no.textContent = box.buttons === "yesNo" ? "Nein" : "Abbrechen";
    this.no.hidden = box.buttons === "ok";
    return new Promise((resolve) => {
      this.resolve = (answer) => {
        // The focus goes back where it was, unless that control is gone or off now (the round
        // button after a loss): then to one that no stray key can harm.
        focusSafely(previous);
        resolve(answer);
      };
      this.dialog.showModal();
      this.yes.focus();
    });
  }

  private close(answer: Answered): void {
    if (!this.dialog.open) return;
    this.dialog.close();
    const resolve = this.resolve;
    this.resolve = null;
    resolve?.(answer);
  }
}

// The modal question for a name: its title, the prompt, a field, "OK" and "Abbrechen". Answers
// the typed text, or null when cancelled.
export class NamePrompt {
  private readonly dialog = byId<HTMLDialogElement>("namePrompt");
  private readonly field = byId<HTMLInputElement>("namePrompt-field");
  private resolve: ((name: string | null) => void) | null = null;

  constructor(prompt: string) {
    byId("namePrompt-label").textContent = prompt;
    byId("namePrompt-ok").addEventListener("click", () => this.close(this.field.value));
    byId("namePrompt-cancel").addEventListener("click", () => this.close(null));
    this.field.addEventListener("keydown", (event) => {
      if (event.key === "Enter") {
        event.preventDefault();
        this.close(this.field.value);
      }
    });
    this.dialog.addEventListener("cancel", (event) => {
      event.preventDefault();
      this.close(null);
    });
  }

  ask(title: string, initial: string): Promise<string | null> {
    const previous = document.activeElement;
    byId("namePrompt-title").textContent = title;
    this.field.value = initial;
    return new Promise((resolve) => {
      this.resolve = (name) => {
        focusSafely(previous);
        resolve(name);
      };
      this.dialog.showModal();
      this.field.focus();
      this.field.select();
    });
  }

  private close(name: string | null): void {
    if (!this.dialog.open) return;
    this.dialog.close();
    const resolve = this.resolve;
    this.resolve = null;
    resolve?.(name);
  }
}
