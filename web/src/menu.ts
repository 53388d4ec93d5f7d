// The menu bar: menus that open on click, Enter, Space or the arrow keys, as in a window.

export class MenuBar {
  private readonly tops: HTMLButtonElement[];

  constructor(bar: HTMLElement, private readonly run: (command: string) => void) {
    this.tops = [...bar.querySelectorAll<HTMLButtonElement>(":scope > li > button")];
    this.tops[0].tabIndex = 0;
    this.tops.forEach((top, index) => {
      top.addEventListener("click", () => (this.isOpen(top) ? this.closeAll() : this.open(index, false)));
      top.addEventListener("keydown", (event) => this.topKey(event, index));
      top.addEventListener("pointerenter", () => {
        if (this.tops.some((other) => this.isOpen(other)) && !this.isOpen(top)) this.open(index, false);
      });
      for (const item of this.items(top)) {
        item.addEventListener("click", () => this.choose(item));
        item.addEventListener("keydown", (event) => this.itemKey(event, index, item));
      }
    });
    document.addEventListener("pointerdown", (event) => {
      if (!bar.contains(event.target as Node)) this.closeAll();
    });
    bar.addEventListener("focusout", (event) => {
      if (!bar.contains(event.relatedTarget as Node | null)) this.closeAll();
    });
  }

  private list(top: HTMLButtonElement): HTMLElement {
    return top.nextElementSibling as HTMLElement;
  }

  private items(top: HTMLButtonElement): HTMLButtonElement[] {
    return [...this.list(top).querySelectorAll<HTMLButtonElement>("button")];
  }

  private isOpen(top: HTMLButtonElement): boolean {
    return top.getAttribute("aria-expanded") === "true";
  }

  private open(index: number, focusItem: boolean | "last"): void {
    this.closeAll();
    const top = this.tops[index];
    top.setAttribute("aria-expanded", "true");
    this.list(top).hidden = false;
    this.focusTop(index);
    if (focusItem !== false) {
      const items = this.items(top);
      items[focusItem === "last" ? items.length - 1 : 0]?.focus();
    }
  }

  private focusTop(index: number): void {
    this.tops.forEach((top, i) => (top.tabIndex = i === index ? 0 : -1));
    this.tops[index].focus();
  }

  closeAll(): void {
    for (const top of this.tops) {
      top.setAttribute("aria-expanded", "false");
      this.list(top).hidden = true;
    }
  }

  private choose(item: HTMLButtonElement): void {
    if (item.getAttribute("aria-disabled") === "true") return;
    const top = this.tops.find((t) => this.list(t).contains(item));
    this.closeAll();
    if (top !== undefined) top.focus();
    this.run(item.dataset.command ?? "");
  }

  private topKey(event: KeyboardEvent, index: number): void {
    const count = this.tops.length;
    switch (event.key) {
      case "ArrowRight": event.preventDefault(); this.move(index, (index + 1) % count); break;
      case "ArrowLeft": event.preventDefault(); this.move(index, (index + count - 1) % count); break;
      case "ArrowDown": case "Enter": case " ": event.preventDefault(); this.open(index, true); break;
      case "ArrowUp": event.preventDefault(); this.open(index, "last"); break;
      case "Escape": this.closeAll(); break;
    }
  }

  private move(from: number, to: number): void {
    if (this.isOpen(this.tops[from])) this.open(to, true);
    else this.focusTop(to);
  }

  private itemKey(event: KeyboardEvent, index: number, item: HTMLButtonElement): void {
    const items = this.items(this.tops[index]);
    const at = items.indexOf(item);
    const count = this.tops.length;
    switch (event.key) {
      case "ArrowDown": event.preventDefault(); items[(at + 1) % items.length].focus(); break;
      case "ArrowUp": event.preventDefault(); items[(at + items.length - 1) % items.length].focus(); break;
      case "Home": event.preventDefault(); items[0].focus(); break;
      case "End": event.preventDefault(); items[items.length - 1].focus(); break;
      case "ArrowRight": event.preventDefault(); this.open((index + 1) % count, true); break;
      case "ArrowLeft": event.preventDefault(); this.open((index + count - 1) % count, true); break;
      case "Escape": event.preventDefault(); this.closeAll(); this.tops[index].focus(); break;
      case "Tab": this.closeAll(); break;
    }
  }
}
