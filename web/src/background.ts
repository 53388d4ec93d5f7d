// The page's side of the worker: each question has a key ("forecast", "comparison 1", …), and
// only the answer to the newest question of a key is given back; older ones are dropped.
import type { Job } from "./worker.js";

export class Background {
  // Started with the first question, so that its own copy of the core is not compiled while
  // the page starts.
  private started?: Worker;
  private asked = 0;
  private readonly newest = new Map<string, number>();
  private readonly waiting = new Map<number, (answer: unknown) => void>();

  private get worker(): Worker {
    if (this.started === undefined) {
      this.started = new Worker(new URL("worker.js", import.meta.url), { type: "module" });
      this.started.addEventListener("message", (event: MessageEvent<{ asked: number; answer: unknown }>) => {
        this.waiting.get(event.data.asked)?.(event.data.answer);
        this.waiting.delete(event.data.asked);
      });
    }
    return this.started;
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
