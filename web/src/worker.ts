// The forecast's own thread: a second instance of the rules core computes the odds, so that
// no click on the page waits for them.
import { Core } from "./core.js";

const core = Core.load();
const scope = self as unknown as { postMessage(message: unknown): void };

self.addEventListener("message", (event: MessageEvent<{ asked: number; input: object }>) => {
  void core.then((loaded) => {
    const answer = loaded.forecast(event.data.input);
    scope.postMessage({ asked: event.data.asked, answer });
  });
});
