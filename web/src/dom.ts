// Small helpers over the page's DOM.

export function byId<T extends HTMLElement>(id: string): T {
  const element = document.getElementById(id);
  if (element === null) throw new Error(`#${id} fehlt`);
  return element as T;
}

export function paragraphs(lines: string[]): HTMLParagraphElement[] {
  return lines.map((line) => {
    const p = document.createElement("p");
    p.textContent = line;
    return p;
  });
}

// A table's head row of column headings.
export function tableHead(headings: string[]): HTMLTableSectionElement {
  const head = document.createElement("thead");
  const headRow = head.insertRow();
  for (const heading of headings) {
    const th = document.createElement("th");
    th.scope = "col";
    th.textContent = heading;
    headRow.append(th);
  }
  return head;
}

// A table's head and body from texts.
export function fillTable(table: HTMLTableElement, headings: string[], rows: string[][]): void {
  const head = tableHead(headings);
  const body = document.createElement("tbody");
  for (const row of rows) {
    const tr = body.insertRow();
    for (const cell of row) tr.insertCell().textContent = cell;
  }
  table.replaceChildren(head, body);
}

// A table cell that chooses its row: a radio button of the group `group`, named by `caption`,
// as a screen reader reads it. `chosen` runs when the user picks it.
export function choosingCell(cell: HTMLTableCellElement, group: string, caption: string, checked: boolean,
  chosen: () => void): void {
  const label = document.createElement("label");
  label.className = "check";
  const radio = document.createElement("input");
  radio.type = "radio";
  radio.name = group;
  radio.checked = checked;
  radio.addEventListener("change", chosen);
  label.append(radio, ` ${caption}`);
  cell.append(label);
}

// Offers `text` as a downloaded file named `name`.
export function download(text: string, name: string, type: string): void {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10_000);
}

// A control a stray key cannot harm, for the focus when the one it was on is gone or disabled.
export function focusSafely(previous: Element | null): void {
  const usable = previous instanceof HTMLElement && previous.isConnected && !(previous as HTMLButtonElement).disabled &&
    previous.getClientRects().length > 0 && previous !== document.body;
  if (usable) {
    previous.focus();
    return;
  }
  // Within a dialog that is still open, its first control that can take the focus.
  const dialog = previous instanceof Element ? previous.closest("dialog[open]") : null;
  const inDialog = dialog?.querySelector<HTMLElement>("input:not([disabled]), button:not([disabled]), [tabindex='0']");
  (inDialog ?? byId("events")).focus();
}

// A non-modal dialog that closes with Escape and its close button.
export function closable(dialog: HTMLDialogElement, onClose: () => void = () => dialog.close()): void {
  dialog.addEventListener("keydown", (event) => {
    if (event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      onClose();
    }
  });
  dialog.addEventListener("cancel", (event) => {
    event.preventDefault();
    onClose();
  });
  for (const close of dialog.querySelectorAll<HTMLButtonElement>("[data-close]")) close.addEventListener("click", onClose);
}

// Raises a non-modal dialog above the others.
let front = 10;
export function raise(dialog: HTMLElement): void {
  dialog.style.zIndex = String(++front);
}
