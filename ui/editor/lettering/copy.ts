// Copying an open text draft: its stamp goes on the chart clipboard as a
// block, so the words can be pasted as stitches anywhere.
import type { CellBlock } from "../../document";
import type { EditorCore } from "../core/core";
import { floatOf } from "../selection/float";
import { setClipboardAndNote } from "../selection/clipboard";
import { letteringOf } from "./state";

/** Whether copy takes the open text draft: one is open and no pasted piece floats (that goes first). */
export function canCopyDraft(core: EditorCore): boolean {
  return letteringOf(core).draft !== null && floatOf(core)?.kind !== "piece";
}

/**
 * The open draft's stamp as a clipboard block with copies of the palette
 * entries it uses; the empty cells around the letters are left out of its
 * shape, so a paste covers only what the words drew.
 */
export function draftBlock(core: EditorCore): CellBlock | undefined {
  const stamp = letteringOf(core).draft?.stamp;
  if (!stamp || stamp.cols === 0 || stamp.rows === 0) return undefined;
  const cells = stamp.cells.slice();
  const mask = new Uint8Array(cells.length);
  const used = new Set<number>();
  for (let i = 0; i < cells.length; i++) {
    if (cells[i] === 0) continue;
    mask[i] = 1;
    used.add(cells[i]);
  }
  if (used.size === 0) return undefined;
  const palette = core.pattern.palette.filter((e) => used.has(e.key)).map((e) => structuredClone(e));
  const full = mask.every((m) => m === 1);
  return { cols: stamp.cols, rows: stamp.rows, cells, palette, ...(full ? {} : { mask }) };
}

/** Puts the open draft's stamp on the clipboard; false when copy should take the chart's cells instead. */
export function copyDraft(core: EditorCore): boolean {
  if (!canCopyDraft(core)) return false;
  const block = draftBlock(core);
  if (!block) return false;
  setClipboardAndNote(core, block);
  return true;
}
