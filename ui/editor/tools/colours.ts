import { readLayers } from "../../document";
import type { EditorController } from "../controller/controller";
import { orderedPalette } from "../controller/palette";
import type { MirrorMode } from "../controller/ui-state";

const TOOLS_LEFT_BY_A_COLOUR: ReadonlySet<string> = new Set(["erase", "pick", "noStitch"]);

/**
 * Makes a palette colour the current one (the old one becomes the previous
 * colour); choosing a colour with a tool that does not paint returns to the
 * last paint tool. A key no entry holds changes nothing.
 */
export function selectColor(ctl: EditorController, key: number): void {
  if (!ctl.entry(key)) return;
  const ui = ctl.ui;
  const leaves = TOOLS_LEFT_BY_A_COLOUR.has(ui.tool) || (ui.tool === "select" && !ctl.doc.selection && !ctl.float);
  if (leaves) ctl.commitFloat();
  ctl.store.set((s) => ({
    ...(key !== s.currentKey ? { currentKey: key, lastKey: s.currentKey !== 0 ? s.currentKey : s.lastKey } : {}),
    ...(leaves ? { tool: s.lastPaintTool } : {}),
  }));
}

/** The current and previous colours change places when the previous one still exists. */
export function swapColors(ctl: EditorController): void {
  const { currentKey, lastKey } = ctl.ui;
  if (lastKey === null || !ctl.entry(lastKey)) return;
  ctl.store.set({ currentKey: lastKey, lastKey: currentKey });
}

/** The colour at a position of the palette order, if there is one. */
export function selectColorAt(ctl: EditorController, position: number): void {
  const entry = orderedPalette(ctl.pattern)[position];
  if (entry) selectColor(ctl, entry.key);
}

/** The next or previous colour in palette order, wrapping around at both ends. */
export function stepColor(ctl: EditorController, step: 1 | -1): void {
  const ordered = orderedPalette(ctl.pattern);
  if (ordered.length === 0) return;
  const at = Math.max(0, ordered.findIndex((e) => e.key === ctl.ui.currentKey));
  selectColor(ctl, ordered[(at + step + ordered.length) % ordered.length].key);
}

/** Mirror painting off, or back to the mirror used last. */
export function toggleMirror(ctl: EditorController): void {
  const { mirror, lastMirror } = ctl.ui;
  ctl.store.set({ mirror: mirror === "off" ? lastMirror : "off" });
}

export function setMirror(ctl: EditorController, mode: MirrorMode): void {
  ctl.store.set(mode === "off" ? { mirror: mode } : { mirror: mode, lastMirror: mode });
}

/** More than one layer, and the active one is not the bottom stitch layer. */
export function onUpperLayer(ctl: EditorController): boolean {
  const stack = readLayers(ctl.pattern);
  if (!stack || stack.layers.length < 2) return false;
  const bottom = stack.layers.find((l) => l.kind === "stitch");
  return ctl.doc.activeLayerId !== bottom?.id;
}

/** What removal writes on cut, clear, resize, insert and the cells a move leaves: 0 on an upper layer, else the background. */
export function clearKey(ctl: EditorController): number {
  return onUpperLayer(ctl) ? 0 : ctl.backgroundKey();
}

/** What the eraser writes: as the clear colour, but no stitch when the advanced mode asks for it. */
export function eraseKey(ctl: EditorController): number {
  if (ctl.isAdvanced() && ctl.ui.eraseTo === "noStitch") return 0;
  return clearKey(ctl);
}
