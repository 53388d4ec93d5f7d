// The page's own thread for what takes long: a second instance of the rules core computes the
// forecast and the weapon comparison, so that no click on the page waits for them.
import { ComparisonFight, Core, Fighter } from "./core.js";

export type Job = { kind: "forecast"; input: object } | { kind: "comparison"; fighter: Fighter; fight: ComparisonFight };

const core = Core.load();
const scope = self as unknown as { postMessage(message: unknown): void };

self.addEventListener("message", (event: MessageEvent<{ asked: number; job: Job }>) => {
  void core.then((loaded) => {
    const { asked, job } = event.data;
    const answer = job.kind === "forecast" ? loaded.forecast(job.input) : loaded.comparison(job.fighter, job.fight);
    scope.postMessage({ asked, answer });
  });
});
