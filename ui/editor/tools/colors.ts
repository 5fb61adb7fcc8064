import { readLayers } from "../../document";
import type { EditorCore } from "../core/core";
import { orderedPalette } from "../core/palette";
import type { MirrorMode } from "../core/ui-state";
import type { ToolId } from "../core/tool-state";

const TOOLS_LEFT_BY_A_COLOR: ReadonlySet<ToolId> = new Set(["erase", "pick", "noStitch"]);

/**
 * Makes a palette colour the current one (the old one becomes the previous
 * colour); choosing a colour with a tool that does not paint returns to the
 * last paint tool. A key no entry holds changes nothing.
 */
export function selectColor(core: EditorCore, key: number): void {
  if (!core.entry(key)) return;
  const ui = core.ui;
  const leaves =
    TOOLS_LEFT_BY_A_COLOR.has(ui.tool) || (ui.tool === "select" && !core.doc.selection && !core.live.float);
  if (leaves) core.commitFloat();
  core.store.set((s) => ({
    ...(key !== s.currentKey ? { currentKey: key, lastKey: s.currentKey !== 0 ? s.currentKey : s.lastKey } : {}),
    ...(leaves ? { tool: s.lastPaintTool } : {}),
  }));
}

/** The current and previous colours change places when the previous one still exists. */
export function swapColors(core: EditorCore): void {
  const { currentKey, lastKey } = core.ui;
  if (lastKey === null || !core.entry(lastKey)) return;
  core.store.set({ currentKey: lastKey, lastKey: currentKey });
}

/** The colour at a position of the palette order, if there is one. */
export function selectColorAt(core: EditorCore, position: number): void {
  const entry = orderedPalette(core.pattern)[position];
  if (entry) selectColor(core, entry.key);
}

/** The next or previous colour in palette order, wrapping around at both ends. */
export function stepColor(core: EditorCore, step: 1 | -1): void {
  const ordered = orderedPalette(core.pattern);
  if (ordered.length === 0) return;
  const at = Math.max(
    0,
    ordered.findIndex((e) => e.key === core.ui.currentKey),
  );
  selectColor(core, ordered[(at + step + ordered.length) % ordered.length].key);
}

/** Mirror painting off, or back to the mirror used last. */
export function toggleMirror(core: EditorCore): void {
  const { mirror, lastMirror } = core.ui;
  core.store.set({ mirror: mirror === "off" ? lastMirror : "off" });
}

export function setMirror(core: EditorCore, mode: MirrorMode): void {
  core.store.set(mode === "off" ? { mirror: mode } : { mirror: mode, lastMirror: mode });
}

/** More than one layer, and the active one is not the bottom stitch layer. */
export function onUpperLayer(core: EditorCore): boolean {
  const stack = readLayers(core.pattern);
  if (!stack || stack.layers.length < 2) return false;
  const bottom = stack.layers.find((l) => l.kind === "stitch");
  return core.doc.activeLayerId !== bottom?.id;
}

/** What removal writes on cut, clear, resize, insert and the cells a move leaves: 0 on an upper layer, else the background. */
export function clearKey(core: EditorCore): number {
  return onUpperLayer(core) ? 0 : core.backgroundKey();
}

/** What the eraser writes: as the clear colour, but no stitch when the advanced mode asks for it. */
export function eraseKey(core: EditorCore): number {
  if (core.isAdvanced() && core.ui.eraseTo === "noStitch") return 0;
  return clearKey(core);
}

/** Shows a colour's panel with the focus on its skein-length field. */
export function openColourAtSkeinSize(core: EditorCore, key: number): void {
  openColor(core, key);
  core.store.set({ colorFocusSkein: true });
}

/** Shows a colour's panel (the inspector opens), or closes it. */
export function openColor(core: EditorCore, key: number | null): void {
  core.store.set(
    key === null
      ? { colorOpenKey: null, replaceFor: null, mergeFor: null, shadePickFor: null }
      : {
          colorOpenKey: key,
          inspectorOpen: true,
          inspectorHidden: false,
          instructionsOpen: false,
          replaceFor: null,
          mergeFor: null,
          shadePickFor: null,
        },
  );
}
