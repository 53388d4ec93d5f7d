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

function reasonOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export class FightFiles {
  private readonly input = byId<HTMLInputElement>("openFile");
  // The files chosen in the save dialog, by the name the desk knows them under.
  private readonly handles = new Map<string, FileHandle>();
  private writing: Promise<void> = Promise.resolve();

  constructor(private readonly core: Core, private readonly send: Send) {
    this.input.addEventListener("change", () => void this.opened());
  }

  chooseToOpen(): void {
    this.input.click();
  }

  private async opened(): Promise<void> {
    const file = this.input.files?.[0];
    this.input.value = "";
    if (file === undefined) return;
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
