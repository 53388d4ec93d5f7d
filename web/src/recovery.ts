// The recovery copy: each tab keeps the copy of its unsaved fight under its own key, written
// when the desk says so. At start a tab offers only the copy of a tab that is no longer open;
// a live tab's copy is never offered nor deleted.
import { Core } from "./core.js";
import { Copy, Storage, holdTabLock, openTabs } from "./storage.js";

type Send = () => Promise<void>;

export class RecoveryCopies {
  readonly tab = crypto.randomUUID();
  private isDue = false;
  // How long the last copy took to make and hand over, in ms.
  private cost = 0;
  private offered: Copy | null = null;

  constructor(private readonly core: Core, readonly storage: Storage | null) {}

  // The desk decided about the copy. The copy is the whole fight as text, which grows with
  // every round: it is written right after the change has been painted, not inside the click.
  // A copy that takes long to make (a fight of many thousand rounds) waits until the clicks
  // pause, so that it never stands between a click and its frame; leaving the page writes it.
  due(): void {
    if (this.isDue) return;
    this.isDue = true;
    const pause = this.cost > 50 ? Math.min(5000, 10 * this.cost) : 0;
    requestAnimationFrame(() => setTimeout(() => this.writeNow(), pause));
  }

  writeNow(): void {
    if (!this.isDue || this.storage === null) return;
    this.isDue = false;
    const start = performance.now();
    const copy = this.core.recoveryCopy();
    this.cost = performance.now() - start;
    // Storage full or switched off: the page goes on without a copy.
    const written = copy.keep
      ? this.storage.putCopy({ tab: this.tab, text: copy.text, fileName: copy.fileName, time: Date.now() })
      : this.storage.deleteCopy(this.tab);
    written.catch(() => undefined);
  }

  // At start: the newest copy of a closed tab, offered with the window's question.
  async offer(send: (request: { op: string; [key: string]: unknown }) => Promise<void>): Promise<void> {
    if (this.storage === null) return;
    await this.storage.takeOldCopy().catch(() => undefined);
    await holdTabLock(this.tab);
    const open = await openTabs();
    const closed = (await this.storage.copies().catch(() => [] as Copy[]))
      .filter((copy) => copy.tab !== this.tab && (open === null || !open.has(copy.tab)))
      .sort((a, b) => b.time - a.time);
    if (closed.length === 0) return;
    this.offered = closed[0];
    await send({ op: "offerRecovery", copyName: closed[0].fileName, text: closed[0].text, fileName: closed[0].fileName });
  }

  // The recovery question was answered: "Ja" makes the copy this tab's, "Nein" deletes it, and
  // a box closed without an answer leaves it for the next start.
  async answered(yes: boolean | null, send: Send): Promise<void> {
    const offered = this.offered;
    this.offered = null;
    if (offered !== null && this.storage !== null) {
      if (yes === true) await this.storage.putCopy({ ...offered, tab: this.tab }).catch(() => undefined);
      if (yes !== null) await this.storage.deleteCopy(offered.tab).catch(() => undefined);
    }
    await send();
  }
}
