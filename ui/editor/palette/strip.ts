// The palette strip's texts and rules, apart from its view: swatch names and
// tooltips, the colour menu, the summary and where a dragged swatch lands.
import type { PaletteEntry } from "../../document";
import type { EditorCore } from "../core/core";
import type { ContextMenuItem } from "../core/ui-state";
import type { StashEntry } from "../../yarn";
import { chartTools } from "../chart-tools";
import { cellsCount, cellsNoun, entryYarnCode } from "../helpers";
import { isLibraryColour, isToBuy } from "./stash";

/** "{name}, color {letter}, used in {cells}", then the code, background and current marks. */
export function swatchLabel(core: EditorCore, entry: PaletteEntry): string {
  const t = core.t;
  const parts = [
    t("palette.swatch.label", {
      name: entry.name,
      letter: entry.abbrev,
      cells: cellsCount(t, core.pattern.craft, core.countOf(entry.key)),
    }),
  ];
  const code = entryYarnCode(entry);
  if (code) parts.push(code);
  if (core.pattern.craft !== "crossStitch" && core.backgroundKey() === entry.key)
    parts.push(t("palette.swatch.background"));
  if (core.ui.currentKey === entry.key) parts.push(t("palette.swatch.current"));
  return parts.join(", ");
}

/** A library colour's code and line: "Item # {code}" for an item number. */
function libraryFacts(core: EditorCore, entry: PaletteEntry): string[] {
  const library = chartTools(core).colorCheck.library;
  const lineId = entry.yarn?.lineId ?? "";
  const shade = library.findShade(lineId, entry.yarn?.colorCode);
  const code = shade?.codeKind === "item" ? core.t("palette.swatch.itemNumber", { code: shade.code }) : shade?.code;
  return [code ?? "", library.findLine(lineId)?.fullName ?? ""];
}

/**
 * The swatch's tooltip, joined by " · ". In a yarn chart with colours of the
 * yarn library: letter, name, then the code and line of a library shade
 * (with "to buy" when the user's stash lacks it) or "your own color".
 * Otherwise letter and name, the code and the brand. Last the background mark.
 */
export function swatchTooltip(
  core: EditorCore,
  entry: PaletteEntry,
  stash: readonly StashEntry[] | null = null,
): string {
  const t = core.t;
  const parts = [`${entry.abbrev} · ${entry.name}`];
  if (core.pattern.palette.some((colour) => isLibraryColour(core, colour))) {
    if (!isLibraryColour(core, entry)) parts.push(t("palette.swatch.ownColor"));
    else parts.push(...libraryFacts(core, entry), isToBuy(core, entry, stash) ? t("palette.swatch.toBuy") : "");
  } else parts.push(entryYarnCode(entry), entry.yarn?.brand?.trim() ?? "");
  if (core.pattern.craft !== "crossStitch" && core.backgroundKey() === entry.key) parts.push(t("palette.background"));
  return parts.filter(Boolean).join(" · ");
}

/** "4 colors · 70 stitches": the colours, and the chart's cells that are not empty. */
export function stripSummary(core: EditorCore): string {
  const { cols, rows } = core.pattern.grid;
  const filled = cols * rows - core.countOf(0);
  return core.t("palette.summary", {
    colors: core.pattern.palette.length,
    cells: cellsCount(core.t, core.pattern.craft, filled),
  });
}

/** The colour menu of a swatch, each item a command with the colour's key. */
export function colorMenu(core: EditorCore, key: number): ContextMenuItem[] {
  const args = { key };
  const item = (commandId: string, labelKey: string, extra: Partial<ContextMenuItem> = {}): ContextMenuItem => ({
    commandId,
    args,
    labelKey,
    ...extra,
  });
  return [
    item("color.edit", "cmd.editColor"),
    item("color.whereUsed", "colorPanel.whereUsed"),
    item("color.selectAll", "palette.menu.selectAll", {
      labelVars: { cellsPlural: cellsNoun(core.t, core.pattern.craft) },
    }),
    item("color.replace", "palette.menu.replace", { separatorBefore: true }),
    item("color.merge", "palette.menu.merge"),
    item("color.removeFromChart", "palette.menu.removeFromChart"),
    ...(core.pattern.craft !== "crossStitch" ? [item("color.makeBackground", "cmd.makeBackground")] : []),
    item("color.moveLeft", "palette.menu.moveLeft", { separatorBefore: true }),
    item("color.moveRight", "palette.menu.moveRight"),
    item("color.delete", "palette.menu.delete", { separatorBefore: true, danger: true }),
  ];
}

/** The drop slot under a pointer: the first swatch whose middle lies right of it, else the end. */
export function dropSlot(middles: readonly number[], x: number): number {
  const at = middles.findIndex((middle) => middle > x);
  return at < 0 ? middles.length : at;
}

/** Movement shorter than this is a click, not a drag. */
export const DRAG_THRESHOLD_PX = 6;
