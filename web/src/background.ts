// The page's side of the worker: each question has a key ("forecast", "comparison 1", …), and
// only the answer to the newest question of a key is given back; older ones are dropped.
import type { Job } from "./worker.js";

export class Background {
  private readonly worker = new Worker(new URL("worker.js", import.meta.url), { type: "module" });
  private asked = 0;
  private readonly newest = new Map<string, number>();
  private readonly waiting = new Map<number, (answer: unknown) => void>();

  constructor() {
    this.worker.addEventListener("message", (event: MessageEvent<{ asked: number; answer: unknown }>) => {
      this.waiting.get(event.data.asked)?.(event.data.answer);
      this.waiting.delete(event.data.asked);
    });
  }

  // Resolves with the answer, or never when a newer question of the same key came meanwhile.
  ask<T>(key: string, job: Job): Promise<T> {
    const asked = ++this.asked;
    const before = this.newest.get(key);
    if (before !== undefined) this.waiting.delete(before);
    this.newest.set(key, asked);
    return new Promise((resolve) => {
      this.waiting.set(asked, (answer) => resolve(answer as T));
      this.worker.postMessage({ asked, job });
    });
  }
}
