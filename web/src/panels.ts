// The two fighter panels: their controls, what they hold, and filling them from the desk.
import { Catalogue, Fighter, Panel, View } from "./core.js";
import { byId } from "./dom.js";

export const FIGHTERS: Fighter[] = [1, 2];

function selectPosition(select: HTMLSelectElement, hasPrompt: boolean): number | null {
  const index = select.selectedIndex - (hasPrompt ? 1 : 0);
  return index >= 0 ? index : null;
}

function setSelectPosition(select: HTMLSelectElement, hasPrompt: boolean, index: number | null): void {
  select.selectedIndex = index === null ? (hasPrompt ? 0 : -1) : index + (hasPrompt ? 1 : 0);
}

function fillOptions(select: HTMLSelectElement, items: string[]): void {
  for (const item of items) select.add(new Option(item));
}

export class Panels {
  constructor(catalogue: Catalogue, edited: (fighter: Fighter, panel: Panel) => void, takeOver: (fighter: Fighter) => void) {
    for (const f of FIGHTERS) {
      const weapons = this.weaponList(f);
      fillOptions(weapons, catalogue.weapons);
      weapons.selectedIndex = -1;
      fillOptions(this.armourClass(f), catalogue.armourClasses);
      fillOptions(this.protection(f), catalogue.protections);
      byId(`f${f}-apply`).addEventListener("click", () => takeOver(f));
      byId(`f${f}-alt`).addEventListener("change", () => this.showArmourList(f));
      const region = byId(`fighter${f}`);
      // Every change of a field, list or switch goes to the desk as the panel now stands.
      for (const kind of ["input", "change"]) region.addEventListener(kind, () => edited(f, this.panel(f)));
    }
  }

  private weaponList(f: Fighter) { return byId<HTMLSelectElement>(`f${f}-weapon`); }
  private armourClass(f: Fighter) { return byId<HTMLSelectElement>(`f${f}-class`); }
  private protection(f: Fighter) { return byId<HTMLSelectElement>(`f${f}-protection`); }
  private alternative(f: Fighter) { return byId<HTMLInputElement>(`f${f}-alt`); }
  private numberFields(f: Fighter): HTMLInputElement[] {
    const fields = [...byId(`fighter${f}`).querySelectorAll<HTMLInputElement>("input[data-field]")];
    return fields.sort((a, b) => Number(a.dataset.field) - Number(b.dataset.field));
  }

  panel(f: Fighter): Panel {
    return {
      numbers: this.numberFields(f).map((field) => field.value),
      weapon: selectPosition(this.weaponList(f), false),
      armourClass: selectPosition(this.armourClass(f), true),
      protection: selectPosition(this.protection(f), true),
      alternative: this.alternative(f).checked,
    };
  }

  fill(f: Fighter, panel: Panel): void {
    this.numberFields(f).forEach((field, i) => (field.value = panel.numbers[i] ?? ""));
    setSelectPosition(this.weaponList(f), false, panel.weapon);
    setSelectPosition(this.armourClass(f), true, panel.armourClass);
    setSelectPosition(this.protection(f), true, panel.protection);
    this.alternative(f).checked = panel.alternative;
    this.showArmourList(f);
  }

  // "Altenativ": the protection list while ticked, the armour-class list otherwise.
  private showArmourList(f: Fighter): void {
    const ticked = this.alternative(f).checked;
    this.protection(f).hidden = !ticked;
    this.armourClass(f).hidden = ticked;
  }

  render(view: View): void {
    for (const f of FIGHTERS) {
      const damage = byId(`f${f}-damage`);
      if (damage.textContent !== view.damageTexts[f - 1]) damage.textContent = view.damageTexts[f - 1];
    }
  }
}
