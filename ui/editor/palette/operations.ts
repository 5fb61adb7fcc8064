// The editor's palette operations: every change to the palette from the
// strip, the colour panel and the commands goes through here, each as one
// undo step with its own label, through the document's palette commands.
import type { Rgb } from "../../base/vocabulary";
import {
  addPaletteEntry,
  clearObjectLayers,
  deepEqual,
  hasObjects,
  paletteKey,
  removePaletteEntry,
  reorderPalette,
  replaceColor,
  rgbToLab,
  updatePaletteEntry,
  type PaletteEntry,
  type PaletteEntryPatch,
  type PaletteKey,
} from "../../document";
import { normalizeShadeCode, type YarnLibrary, type YarnLine, type YarnShade } from "../../document/yarn-library";
import { NearestShadeSearch } from "../../yarn";
import { isAutoColorName } from "../../photo/import";
import type { EditorCore } from "../core/core";
import type { EditorUiState } from "../core/ui-state";
import { orderedPalette } from "../core/palette";
import { setBackground } from "../chart/editor-settings";
import { canEdit } from "../gateway/editability";
import { showToast } from "../gateway/notices";
import { runAction } from "../gateway/run";
import { undoToast } from "../gateway/undo";
import { assignShade, cellsCount } from "../helpers";
import { clearKey, selectColor } from "../tools/colors";
import { colorUses, newColorEntry, type NewColorEntry } from "./entries";

const k = (key: number): PaletteKey => paletteKey(key);

function cells(core: EditorCore, count: number): string {
  return cellsCount(core.t, core.pattern.craft, count);
}

/**
 * Puts a new entry into the palette right after the current colour (at the
 * end when the current colour is not in the palette); the new key. Runs
 * inside the caller's transaction.
 */
function insertColor(core: EditorCore, entry: NewColorEntry): number {
  const before = new Set(core.pattern.palette.map((e) => e.key));
  core.doc.execute(addPaletteEntry(entry));
  const key = core.pattern.palette.find((e) => !before.has(e.key))!.key;
  const order: number[] = orderedPalette(core.pattern)
    .map((e) => e.key)
    .filter((x) => x !== key);
  const at = order.indexOf(core.ui.currentKey);
  order.splice(at < 0 ? order.length : at + 1, 0, key);
  core.doc.execute(reorderPalette(order.map(k)));
  return key;
}

/** Adds a colour (named automatically unless a name is given) and makes it current; its key, or null when nothing was added. */
export function addColor(core: EditorCore, rgb: Rgb, name?: string): number | null {
  const entry = newColorEntry(core.t, core.pattern, rgb, name);
  let key = 0;
  const done = runAction(core, core.t("history.colorAdd", { color: entry.name }), "addPaletteEntry", () => {
    key = insertColor(core, entry);
  });
  if (!done) return null;
  selectColor(core, key);
  return key;
}

/** Changes fields of a colour under the given history label. */
export function updateColor(
  core: EditorCore,
  key: number,
  patch: PaletteEntryPatch,
  labelKey = "history.colorEdit",
): boolean {
  const entry = core.entry(key);
  if (!entry) return false;
  return runAction(core, core.t(labelKey, { color: entry.name }), "updatePaletteEntry", () => {
    core.doc.execute(updatePaletteEntry(k(key), patch));
  });
}

/** A trimmed, non-empty, different name, which is then the user's own. */
export function renameColor(core: EditorCore, key: number, name: string): boolean {
  const entry = core.entry(key);
  const next = name.trim();
  if (!entry || next === "" || next === entry.name) return false;
  return runAction(core, core.t("history.colorRename", { old: entry.name, new: next }), "updatePaletteEntry", () => {
    core.doc.execute(updatePaletteEntry(k(key), { name: next, nameAuto: false }));
  });
}

/** The colour removal writes in place of a colour: the clear colour, or no stitch when the colour is the clear colour itself. */
function replacementFor(core: EditorCore, key: number): number {
  const clear = clearKey(core);
  return clear === key ? 0 : clear;
}

/**
 * The current colour and the open colour panel go from a merged colour to
 * the one it became. `ui` is the view state from before the step: by its
 * end the document's reactions have already moved them off the removed
 * colour.
 */
function follow(core: EditorCore, ui: EditorUiState, from: number, to: number): void {
  core.store.set({
    ...(ui.currentKey === from ? { currentKey: to } : {}),
    ...(ui.lastKey === from ? { lastKey: null } : {}),
    ...(ui.colorOpenKey === from ? { colorOpenKey: to } : {}),
    ...(ui.highlightKey === from ? { highlightKey: null } : {}),
    replaceFor: null,
    mergeFor: null,
  });
}

/** The colour a replace or merge goes to: a palette key, or a new entry added in the same step. */
export type ColorTarget = number | NewColorEntry;

const targetEntry = (core: EditorCore, target: ColorTarget): { readonly name: string } | undefined =>
  typeof target === "number" ? core.entry(target) : target;

/** The target's key, inserting a new entry (inside the caller's transaction). */
const resolveTarget = (core: EditorCore, target: ColorTarget): number =>
  typeof target === "number" ? target : insertColor(core, target);

/**
 * Replaces or merges a colour with a colour picked in the chooser: the
 * palette colour with exactly that colour, else a new entry added in the
 * same step. The key the colour went to, or null.
 */
export function changeColorToPicked(core: EditorCore, key: number, mode: "replace" | "merge", rgb: Rgb): number | null {
  if (!core.entry(key)) return null;
  const same = core.pattern.palette.find((e) => e.rgb.r === rgb.r && e.rgb.g === rgb.g && e.rgb.b === rgb.b);
  if (same?.key === key) return key;
  const target: ColorTarget = same?.key ?? newColorEntry(core.t, core.pattern, rgb);
  const before = new Set(core.pattern.palette.map((e) => e.key));
  const done = mode === "merge" ? mergeColors(core, key, target) : replaceColorWith(core, key, target);
  if (!done) return null;
  return same?.key ?? core.pattern.palette.find((e) => !before.has(e.key))?.key ?? null;
}

/**
 * Merges a colour into another: every use of it becomes the target, and it
 * leaves the palette unless part stitches or backstitch lines keep it (their
 * records are not recoloured). On a craft with a background colour the
 * target becomes the background when the merged colour was.
 */
export function mergeColors(core: EditorCore, key: number, into: ColorTarget): boolean {
  const from = core.entry(key);
  const to = targetEntry(core, into);
  if (!from || !to || key === into) return false;
  const count = core.countOf(key);
  const label = core.t("history.colorMerge", { old: from.name, new: to.name });
  const wasBackground = core.pattern.craft !== "crossStitch" && core.backgroundKey() === key;
  let target = 0;
  const before = core.ui;
  const done = runAction(core, label, "mergeColors", () => {
    target = resolveTarget(core, into);
    core.doc.execute(replaceColor(k(key), k(target)));
    if (hasObjects(core.pattern)) return;
    if (wasBackground) core.doc.execute(setBackground(target, label));
    core.doc.execute(removePaletteEntry(k(key)));
  });
  if (!done) return false;
  follow(core, before, key, target);
  undoToast(
    core,
    count > 0 ? core.t("toast.colorMerged", { old: from.name, new: to.name, cells: cells(core, count) }) : label,
  );
  return true;
}

/** Deletes a colour: its cells take the clear colour, its part stitches and backstitch lines go, and so does the entry. */
export function deleteColor(core: EditorCore, key: number): boolean {
  const entry = core.entry(key);
  if (!entry) return false;
  const count = core.countOf(key);
  const to = replacementFor(core, key);
  const done = runAction(core, core.t("history.colorDelete", { color: entry.name }), "removePaletteEntry", () => {
    if (count > 0 && to !== 0) core.doc.execute(replaceColor(k(key), k(to)));
    core.doc.execute(clearObjectLayers(k(key)));
    core.doc.execute(removePaletteEntry(k(key), { clearCells: true }));
  });
  if (!done) return false;
  core.store.set({ replaceFor: null, mergeFor: null });
  if (count > 0)
    undoToast(
      core,
      core.t("toast.colorDeleted", {
        color: entry.name,
        cells: cells(core, count),
        background: to === 0 ? core.t("noun.noStitch") : core.colorName(to),
      }),
    );
  return true;
}

/** Takes a colour off the chart (cells to the clear colour, its part stitches and lines removed); the entry stays. */
export function removeFromChart(core: EditorCore, key: number): boolean {
  const entry = core.entry(key);
  if (!entry) return false;
  const to = replacementFor(core, key);
  return runAction(core, core.t("history.colorRemove", { color: entry.name }), "replaceColor", () => {
    core.doc.execute(replaceColor(k(key), k(to)));
    core.doc.execute(clearObjectLayers(k(key)));
  });
}

/** Every cell of one colour (inside the selection, when there is one) becomes another. */
export function replaceColorWith(core: EditorCore, key: number, other: ColorTarget): boolean {
  const from = core.entry(key);
  const to = targetEntry(core, other);
  if (!from || !to || key === other) return false;
  const selection = core.doc.selection;
  const done = runAction(core, core.t("history.colorReplace", { old: from.name, new: to.name }), "replaceColor", () => {
    core.doc.execute(replaceColor(k(key), k(resolveTarget(core, other)), selection ? { selection } : {}));
  });
  if (done) core.store.set({ replaceFor: null, mergeFor: null });
  return done;
}

/**
 * Removes every colour nothing uses. A use is any use: cells, part stitches,
 * backstitch lines and layers, hidden and text layers included; the clear
 * colour stays even when unused.
 */
export function clearUnusedColors(core: EditorCore): boolean {
  if (!canEdit(core)) return false;
  const keep = clearKey(core);
  const unused = core.pattern.palette
    .filter((e) => e.key !== keep && colorUses(core.pattern, e.key) === 0)
    .map((e) => e.key);
  if (unused.length === 0) {
    showToast(core, core.t("toast.nothingUnused"));
    return false;
  }
  const done = runAction(core, core.t("history.clearUnused"), "removePaletteEntry", () => {
    for (const key of unused) core.doc.execute(removePaletteEntry(k(key)));
  });
  if (!done) return false;
  undoToast(core, core.t("toast.removedUnused", { count: unused.length }));
  return true;
}

/** Moves a colour to a position of the palette order, clamped to the list. */
export function moveColorTo(core: EditorCore, key: number, position: number): boolean {
  const order: number[] = orderedPalette(core.pattern).map((e) => e.key);
  const from = order.indexOf(key);
  if (from < 0) return false;
  const to = Math.max(0, Math.min(order.length - 1, Math.round(position)));
  if (to === from) return false;
  order.splice(from, 1);
  order.splice(to, 0, key);
  return runAction(core, core.t("history.colorReorder"), "reorderPalette", () => {
    core.doc.execute(reorderPalette(order.map(k)));
  });
}

/** Moves a colour a step along the palette order when the new place is inside the list. */
export function moveColor(core: EditorCore, key: number, step: number): boolean {
  const order: number[] = orderedPalette(core.pattern).map((e) => e.key);
  const from = order.indexOf(key);
  const to = from + step;
  if (from < 0 || to < 0 || to >= order.length) return false;
  return moveColorTo(core, key, to);
}

/** Makes a colour the chart's background (crafts with a background colour only). */
export function makeBackground(core: EditorCore, key: number): boolean {
  const entry = core.entry(key);
  if (!entry || core.pattern.craft === "crossStitch" || core.backgroundKey() === key) return false;
  const label = core.t("history.background", { color: entry.name });
  return runAction(core, label, "setBackground", () => {
    core.doc.execute(setBackground(key, label));
  });
}

/** Live colour editing: one undo step for a whole slider drag. */
export function beginColorDrag(core: EditorCore, key: number): void {
  const entry = core.entry(key);
  if (!entry || !canEdit(core) || core.doc.inTransaction) return;
  core.doc.beginTransaction(core.t("history.colorEdit", { color: entry.name }), "updatePaletteEntry");
}

export function previewColor(core: EditorCore, key: number, rgb: Rgb): void {
  if (!core.doc.inTransaction || !core.entry(key) || core.live.float !== null || core.live.session !== null) return;
  core.doc.rollback();
  core.doc.execute(updatePaletteEntry(k(key), { rgb: { r: rgb.r, g: rgb.g, b: rgb.b } }));
}

export function endColorDrag(core: EditorCore): void {
  if (core.doc.inTransaction) core.doc.commit();
}

/**
 * Links a colour to a library shade: its yarn record, colour and (when the
 * name was automatic or the old shade's name) the shade's name. When another
 * colour already holds that shade, this one is merged into it. The key the
 * colour now lives under, or null.
 */
export function linkShade(core: EditorCore, key: number, line: YarnLine, shade: YarnShade): number | null {
  const entry = core.entry(key);
  if (!entry || !shade.rgb) return null;
  const holder = core.pattern.palette.find(
    (e) => e.key !== key && e.yarn?.lineId === line.id && normalizeShadeCode(e.yarn.colorCode) === shade.code,
  );
  if (holder) return mergeColors(core, key, holder.key) ? holder.key : null;
  const patch = shadePatch(core, entry, line, shade);
  const label = core.t("history.colorMatched", { color: entry.name, shade: shade.name });
  const done = runAction(core, label, "updatePaletteEntry", () => {
    core.doc.execute(updatePaletteEntry(k(key), patch));
  });
  if (done) core.store.set({ shadePickFor: null, shadePickTarget: null });
  return done ? key : null;
}

/** The yarn record, colour and (when the name was automatic or the old shade's name) name a colour takes from a shade. */
function shadePatch(core: EditorCore, entry: PaletteEntry, line: YarnLine, shade: YarnShade): PaletteEntryPatch {
  const renamed = isAutoColorName(core.t, entry, core.pattern.palette) || entry.name === entry.yarn?.colorName;
  const yarn = assignShade(entry.yarn, line, shade);
  return {
    yarn: { ...yarn, weight: String(yarn.weight ?? "") },
    rgb: { ...shade.rgb! },
    ...(renamed ? { name: shade.name, nameAuto: false } : {}),
  };
}

/** Whether the patch leaves the entry as it is. */
const patchKeeps = (entry: PaletteEntry, patch: PaletteEntryPatch): boolean =>
  Object.entries(patch).every(([field, value]) => deepEqual(entry[field as keyof PaletteEntry], value));

export interface YarnLineResult {
  /** Every palette colour. */
  readonly matched: number;
  /** Colours that became another's shade and were merged into it. */
  readonly merged: number;
  /** The line's full name. */
  readonly line: string;
}

/**
 * Matches every colour to its nearest shade of one yarn line, in one undo
 * step. Colours that land on one shade become one: the background colour
 * when it is among them, else the one with the most cells (then the lower
 * order, then the lower key) keeps the shade and the others are replaced by
 * it, and leave the palette unless part stitches or backstitch lines keep
 * them. Null when nothing could be matched or nothing changed.
 */
export function useYarnLine(core: EditorCore, lineId: string, library: YarnLibrary): YarnLineResult | null {
  const line = library.findLine(lineId);
  const shades = line?.matchable.filter((shade) => shade.rgb !== undefined) ?? [];
  const palette = orderedPalette(core.pattern).filter((entry) => entry.key !== 0);
  if (!line || shades.length === 0 || palette.length === 0) return null;
  const search = new NearestShadeSearch(shades.map((shade) => shade.lab ?? rgbToLab(shade.rgb!)));
  const groups = new Map<number, PaletteEntry[]>();
  for (const entry of palette) {
    const index = search.nearest(rgbToLab(entry.rgb))!.index;
    groups.set(index, [...(groups.get(index) ?? []), entry]);
  }
  const background = core.pattern.craft === "crossStitch" ? null : core.backgroundKey();
  const keeps = (a: PaletteEntry, b: PaletteEntry) =>
    core.countOf(b.key) - core.countOf(a.key) || a.order - b.order || a.key - b.key;
  const plan = [...groups].map(([index, entries]) => {
    const keeper = entries.find((entry) => entry.key === background) ?? [...entries].sort(keeps)[0];
    const patch = shadePatch(core, keeper, line, shades[index]);
    return { keeper, patch, others: entries.filter((entry) => entry !== keeper) };
  });
  const merged = plan.reduce((sum, group) => sum + group.others.length, 0);
  if (merged === 0 && plan.every((group) => patchKeeps(group.keeper, group.patch))) {
    if (canEdit(core)) showToast(core, core.t("toast.yarnLineSame", { line: line.fullName }));
    return null;
  }
  const removes = !hasObjects(core.pattern);
  const before = core.ui;
  const done = runAction(core, core.t("history.yarnLine", { line: line.fullName }), "useYarnLine", () => {
    for (const { keeper, patch, others } of plan) {
      if (!patchKeeps(keeper, patch)) core.doc.execute(updatePaletteEntry(k(keeper.key), patch));
      for (const other of others) {
        core.doc.execute(replaceColor(k(other.key), k(keeper.key)));
        if (removes) core.doc.execute(removePaletteEntry(k(other.key)));
      }
    }
  });
  if (!done) return null;
  if (removes)
    for (const { keeper, others } of plan) for (const other of others) follow(core, before, other.key, keeper.key);
  const matchedText = core.t("toast.yarnLine", { count: palette.length, line: line.fullName });
  undoToast(core, merged > 0 ? `${matchedText} ${core.t("toast.yarnLineMerged", { count: merged })}` : matchedText);
  return { matched: palette.length, merged, line: line.fullName };
}
