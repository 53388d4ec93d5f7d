// The menu bar: menus and submenus that open on click, Enter, Space or the arrow keys, as in a
// window; Escape closes. While a menu is open, pointing at another title switches to its menu,
// and so does one click on it. Items are found when used, so a menu's items may change (the
// roster's names).

type Item = HTMLButtonElement;

export class MenuBar {
  private readonly tops: Item[];
  // The title whose menu the pointer opened by passing over it, while the pointer stays on it:
  // a click there is the one that chose the menu, and keeps it open.
  private pointedAt: Item | null = null;

  constructor(private readonly bar: HTMLElement, private readonly run: (item: HTMLElement) => void) {
    this.tops = [...bar.querySelectorAll<Item>(":scope > li > button")];
    this.tops[0].tabIndex = 0;
    bar.addEventListener("click", (event) => {
      const item = this.itemOf(event.target);
      if (item === null) return;
      if (this.tops.includes(item)) {
        const chosenByPointing = item === this.pointedAt;
        this.pointedAt = null;
        if (!this.isOpen(item)) this.open(item, false);
        else if (!chosenByPointing) this.closeAll();
      } else if (this.hasSubmenu(item)) this.openSubmenu(item, false);
      else this.choose(item);
    });
    bar.addEventListener("keydown", (event) => {
      const item = this.itemOf(event.target);
      if (item !== null) this.tops.includes(item) ? this.topKey(event, item) : this.itemKey(event, item);
    });
    bar.addEventListener("pointerover", (event) => {
      const item = this.itemOf(event.target);
      if (item === null) return;
      if (this.tops.includes(item)) {
        // A finger does not hover: its tap is a click, and the click switches.
        if (event.pointerType !== "mouse") return;
        if (this.tops.some((top) => this.isOpen(top)) && !this.isOpen(item)) {
          this.open(item, false);
          this.pointedAt = item;
        }
      } else if (this.hasSubmenu(item) && !this.isOpen(item)) {
        this.closeSubmenus(this.listOf(item));
        this.openSubmenu(item, false);
      }
    });
    bar.addEventListener("pointerout", (event) => {
      if (this.pointedAt !== null && !this.pointedAt.contains(event.relatedTarget as Node | null)) this.pointedAt = null;
    });
    document.addEventListener("pointerdown", (event) => {
      if (!bar.contains(event.target as Node)) this.closeAll();
    });
    bar.addEventListener("focusout", (event) => {
      if (!bar.contains(event.relatedTarget as Node | null)) this.closeAll();
    });
  }

  private itemOf(target: EventTarget | null): Item | null {
    const item = (target as Element | null)?.closest?.("button");
    return item instanceof HTMLButtonElement && this.bar.contains(item) ? item : null;
  }

  private hasSubmenu(item: Item): boolean { return item.getAttribute("aria-haspopup") === "menu"; }
  private isOpen(item: Item): boolean { return item.getAttribute("aria-expanded") === "true"; }
  // The menu an opener opens.
  private menuOf(opener: Item): HTMLElement { return opener.nextElementSibling as HTMLElement; }
  // The menu an item stands in.
  private listOf(item: Item): HTMLElement { return item.closest("[role=menu]") as HTMLElement; }
  private items(menu: HTMLElement): Item[] { return [...menu.querySelectorAll<Item>(":scope > li > button")]; }
  private topOf(item: Item): Item | undefined { return this.tops.find((top) => this.menuOf(top).contains(item)); }

  private setOpen(opener: Item, open: boolean): void {
    opener.setAttribute("aria-expanded", String(open));
    this.menuOf(opener).hidden = !open;
  }

  private open(top: Item, focusItem: boolean | "last"): void {
    this.closeAll();
    this.setOpen(top, true);
    this.focusTop(top);
    if (focusItem !== false) {
      const items = this.items(this.menuOf(top));
      items[focusItem === "last" ? items.length - 1 : 0]?.focus();
    }
  }

  private openSubmenu(opener: Item, focusFirst: boolean): void {
    this.setOpen(opener, true);
    if (focusFirst) this.items(this.menuOf(opener))[0]?.focus();
  }

  private closeSubmenu(opener: Item): void {
    this.setOpen(opener, false);
    opener.focus();
  }

  private closeSubmenus(menu: HTMLElement): void {
    for (const opener of this.items(menu)) if (this.hasSubmenu(opener)) this.setOpen(opener, false);
  }

  private focusTop(top: Item): void {
    for (const other of this.tops) other.tabIndex = other === top ? 0 : -1;
    top.focus();
  }

  closeAll(): void {
    this.pointedAt = null;
    for (const opener of this.bar.querySelectorAll<Item>("[aria-haspopup=menu]")) this.setOpen(opener, false);
  }

  private choose(item: Item): void {
    if (item.getAttribute("aria-disabled") === "true") return;
    const top = this.topOf(item);
    this.closeAll();
    top?.focus();
    this.run(item);
  }

  private topKey(event: KeyboardEvent, top: Item): void {
    const index = this.tops.indexOf(top);
    const count = this.tops.length;
    switch (event.key) {
      case "ArrowRight": event.preventDefault(); this.move(top, this.tops[(index + 1) % count]); break;
      case "ArrowLeft": event.preventDefault(); this.move(top, this.tops[(index + count - 1) % count]); break;
      case "ArrowDown": case "Enter": case " ": event.preventDefault(); this.open(top, true); break;
      case "ArrowUp": event.preventDefault(); this.open(top, "last"); break;
      case "Escape": this.closeAll(); break;
    }
  }

  private move(from: Item, to: Item): void {
    if (this.isOpen(from)) this.open(to, true);
    else this.focusTop(to);
  }

  private itemKey(event: KeyboardEvent, item: Item): void {
    const menu = this.listOf(item);
    const items = this.items(menu);
    const at = items.indexOf(item);
    const top = this.topOf(item);
    const inSubmenu = top !== undefined && menu !== this.menuOf(top);
    const opener = inSubmenu ? (menu.previousElementSibling as Item) : null;
    const index = top === undefined ? 0 : this.tops.indexOf(top);
    const count = this.tops.length;
    switch (event.key) {
      case "ArrowDown": event.preventDefault(); items[(at + 1) % items.length].focus(); break;
      case "ArrowUp": event.preventDefault(); items[(at + items.length - 1) % items.length].focus(); break;
      case "Home": event.preventDefault(); items[0].focus(); break;
      case "End": event.preventDefault(); items[items.length - 1].focus(); break;
      case "ArrowRight":
        event.preventDefault();
        if (this.hasSubmenu(item)) this.openSubmenu(item, true);
        else this.open(this.tops[(index + 1) % count], true);
        break;
      case "ArrowLeft":
        event.preventDefault();
        if (opener !== null) this.closeSubmenu(opener);
        else this.open(this.tops[(index + count - 1) % count], true);
        break;
      case "Enter": case " ":
        if (this.hasSubmenu(item)) { event.preventDefault(); this.openSubmenu(item, true); }
        break;
      case "Escape":
        event.preventDefault();
        if (opener !== null) this.closeSubmenu(opener);
        else { this.closeAll(); top?.focus(); }
        break;
      case "Tab": this.closeAll(); break;
    }
  }
}
