// The browser's storage: the recovery copies and the roster in IndexedDB (a long fight's copy
// is megabytes, past what localStorage holds), and a lock per tab so that tabs tell each
// other's copies apart.

export interface Copy {
  tab: string;
  text: string;
  fileName: string;
  time: number;
}

const DATABASE = "kampfgenerator";
const COPIES = "copies";
const SETTINGS = "settings";
const ROSTER_KEY = "roster";
const LOCK_PREFIX = "kampfgenerator-tab-";
// Where an older page kept its one copy.
const OLD_COPY_KEY = "kampfgenerator.wiederherstellung";

function done<T>(request: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

export class Storage {
  private constructor(private readonly db: IDBDatabase) {}

  // The page's database, or null where the browser keeps none (the page then works without).
  static async open(): Promise<Storage | null> {
    try {
      const request = indexedDB.open(DATABASE, 1);
      request.onupgradeneeded = () => {
        request.result.createObjectStore(COPIES, { keyPath: "tab" });
        request.result.createObjectStore(SETTINGS);
      };
      return new Storage(await done(request));
    } catch {
      return null;
    }
  }

  private store(name: string, mode: IDBTransactionMode): IDBObjectStore {
    return this.db.transaction(name, mode).objectStore(name);
  }

  // The copy an older page left in localStorage becomes a copy of a closed tab. Asked before
  // the copies are offered, not while the page starts: the first look into localStorage
  // reads it from disk and holds up the page.
  async takeOldCopy(): Promise<void> {
    const text = localStorage.getItem(OLD_COPY_KEY);
    if (text === null) return;
    await this.putCopy({ tab: "localStorage", text, fileName: "", time: 0 });
    localStorage.removeItem(OLD_COPY_KEY);
  }

  putCopy(copy: Copy): Promise<unknown> { return done(this.store(COPIES, "readwrite").put(copy)); }
  deleteCopy(tab: string): Promise<unknown> { return done(this.store(COPIES, "readwrite").delete(tab)); }
  copies(): Promise<Copy[]> { return done(this.store(COPIES, "readonly").getAll()); }
  async roster(): Promise<string | null> {
    return ((await done(this.store(SETTINGS, "readonly").get(ROSTER_KEY))) as string | undefined) ?? null;
  }
  putRoster(text: string): Promise<unknown> { return done(this.store(SETTINGS, "readwrite").put(text, ROSTER_KEY)); }
}

// Holds this tab's lock for as long as the tab is open; resolves once it is held.
export function holdTabLock(tab: string): Promise<void> {
  if (!("locks" in navigator)) return Promise.resolve();
  return new Promise((held) => {
    void navigator.locks.request(LOCK_PREFIX + tab, () => {
      held();
      return new Promise<void>(() => undefined);
    });
  });
}

// The tabs open now, by their locks; null where the browser has no locks (then every other
// copy counts as a closed tab's).
export async function openTabs(): Promise<Set<string> | null> {
  if (!("locks" in navigator)) return null;
  const state = await navigator.locks.query();
  return new Set((state.held ?? []).map((lock) => (lock.name ?? "").slice(LOCK_PREFIX.length)));
}
