// Fight files: the browser's file chooser to open, and to save the File System Access API where
// the browser has it (a name asked for, the same file written again) or else a download. Only a
// write the browser confirms goes back to the desk as written.
import { Core } from "./core.js";
import { byId, download } from "./dom.js";

type Send = (request: { op: string; [key: string]: unknown }, bytes?: Uint8Array) => Promise<void>;

interface Writable { write(data: string): Promise<void>; close(): Promise<void> }
interface FileHandle { name: string; createWritable(): Promise<Writable> }
type SavePicker = (options: object) => Promise<FileHandle>;

function savePicker(): SavePicker | undefined {
  return (window as unknown as { showSaveFilePicker?: SavePicker }).showSaveFilePicker;
}

function baseName(name: string): string {
  return name.slice(Math.max(name.lastIndexOf("/"), name.lastIndexOf("\\")) + 1);
}

interface LaunchParams { files: readonly { kind: string; getFile(): Promise<File> }[] }
interface LaunchQueue { setConsumer(consumer: (params: LaunchParams) => void): void }

// The queue of files the installed page was opened with (its manifest's file handlers), where
// the browser has one.
function launchQueue(): LaunchQueue | undefined {
  return (window as unknown as { launchQueue?: LaunchQueue }).launchQueue;
}

function modalOpen(): boolean {
  return document.querySelector("dialog:modal") !== null;
}

function reasonOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export class FightFiles {
  private readonly input = byId<HTMLInputElement>("openFile");
  // The files chosen in the save dialog, by the name the desk knows them under.
  private readonly handles = new Map<string, FileHandle>();
  private writing: Promise<void> = Promise.resolve();

  constructor(private readonly core: Core, private readonly send: Send) {
    this.input.addEventListener("change", () => {
      const file = this.input.files?.[0];
      this.input.value = "";
      if (file !== undefined) void this.open(file);
    });
    // A file dropped onto the page, or one the installed page is opened with, is opened as a
    // file chosen under "Kampf öffnen…". While a box waits for an answer the page takes none.
    document.addEventListener("dragover", (event) => {
      if (!event.dataTransfer?.types.includes("Files")) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = modalOpen() ? "none" : "copy";
    });
    document.addEventListener("drop", (event) => {
      if (!event.dataTransfer?.types.includes("Files")) return;
      event.preventDefault();
      const files = event.dataTransfer.files;
      if (files.length === 1 && !modalOpen()) void this.open(files[0]);
    });
  }

  // The files the installed page is opened with: from now on, each opened as a dropped one.
  openLaunchedFiles(): void {
    launchQueue()?.setConsumer(async (launch) => {
      const handle = launch.files[0];
      if (launch.files.length === 1 && handle.kind === "file") await this.open(await handle.getFile());
    });
  }

  chooseToOpen(): void {
    this.input.click();
  }

  private async open(file: File): Promise<void> {
    let bytes: Uint8Array;
    try {
      bytes = new Uint8Array(await file.slice(0, this.core.fileReadLimit()).arrayBuffer());
    } catch (error) {
      await this.send({ op: "openFailed", name: file.name, reason: reasonOf(error) });
      return;
    }
    await this.send({ op: "openFile", name: file.name }, bytes);
  }

  // "Kampf speichern unter…", or "Kampf speichern" for a fight without a file.
  async chooseToSave(suggested: string): Promise<void> {
    const name = suggested !== "" ? baseName(suggested) : this.core.fightFileName(new Date().toISOString().slice(0, 10));
    const picker = savePicker();
    if (picker === undefined) {
      await this.send({ op: "saveFileChosen", name });
      return;
    }
    const handle = await this.pick(picker, name);
    if (handle === null) return;
    this.handles.set(handle.name, handle);
    await this.send({ op: "saveFileChosen", name: handle.name });
  }

  private async pick(picker: SavePicker, name: string): Promise<FileHandle | null> {
    try {
      return await picker({ suggestedName: name, types: [{ description: "Kampf", accept: { "application/json": [".kampf"] } }] });
    } catch {
      return null; // cancelled
    }
  }

  // One write after the other: two saves in quick succession must not race to the same file,
  // where the older text could land last.
  write(name: string, text: string): Promise<void> {
    const written = this.writing.then(() => this.writeOne(name, text));
    this.writing = written.catch(() => undefined);
    return written;
  }

  private async writeOne(name: string, text: string): Promise<void> {
    const picker = savePicker();
    if (picker === undefined) {
      // A download cannot be confirmed: the fight stays unsaved and its copy stays.
      download(text, baseName(name), "application/json");
      return;
    }
    let handle = this.handles.get(name);
    if (handle === undefined) {
      // A file that was opened, or recovered, is known by its name only: the browser must be
      // told once where it is.
      const picked = await this.pick(picker, baseName(name));
      if (picked === null) return;
      handle = picked;
      this.handles.set(handle.name, handle);
      name = handle.name;
    }
    try {
      const writable = await handle.createWritable();
      await writable.write(text);
      await writable.close();
    } catch (error) {
      await this.send({ op: "fileWriteFailed", name, reason: reasonOf(error) });
      return;
    }
    await this.send({ op: "fileWritten", name });
  }
}
