import type { CellStamp, TextEffects } from "../raster/types";
import type { GridOffset } from "../../base/vocabulary";
import { effectLayers } from "./layers";
import type { TextEffectsSpec } from "./types";

/** Room the effects may grow into on every side of the letters. */
export const EFFECTS_PADDING = 10;

/** The smallest box holding every non-zero cell (`right` −1 when there is none). */
function drawnBox(cells: Uint16Array, cols: number, rows: number) {
  let [left, top, right, bottom] = [cols, rows, -1, -1];
  for (let r = 0; r < rows; r++) {
    const row = cells.subarray(r * cols, (r + 1) * cols);
    let first = 0;
    while (first < cols && !row[first]) first++;
    if (first === cols) continue;
    let last = cols - 1;
    while (!row[last]) last--;
    left = Math.min(left, first);
    right = Math.max(right, last);
    top = Math.min(top, r);
    bottom = r;
  }
  return { left, top, right, bottom };
}

/**
 * Draws a text's effects onto its stamp: the stamp padded by 10 cells (a
 * gradient's ends move with it), shadows first, the letters over them, then
 * the fill, highlight, shade and outline; trimmed to what was drawn. `dx`
 * and `dy` are how far the result's top-left cell is from the stamp's.
 */
export function applyTextEffects(
  stamp: CellStamp,
  effects: TextEffects,
  geometry: { readonly cellAspect: number; readonly offset: GridOffset | "none" },
): { stamp: CellStamp; dx: number; dy: number } {
  const p = EFFECTS_PADDING;
  const cols = stamp.cols + 2 * p;
  const rows = stamp.rows + 2 * p;
  const letters = new Uint16Array(cols * rows);
  for (let r = 0; r < stamp.rows; r++)
    letters.set(stamp.cells.subarray(r * stamp.cols, (r + 1) * stamp.cols), (r + p) * cols + p);
  const spec = effects as TextEffectsSpec;
  const fill =
    spec.fill?.kind === "gradient" && spec.fill.start && spec.fill.end
      ? {
          ...spec.fill,
          start: { col: spec.fill.start.col + p, row: spec.fill.start.row + p },
          end: { col: spec.fill.end.col + p, row: spec.fill.end.row + p },
        }
      : spec.fill;
  const layers = effectLayers(letters, cols, rows, { ...spec, fill }, geometry);
  const out = new Uint16Array(cols * rows);
  const draw = (mask: Uint8Array, key: number): void => {
    for (let i = 0; i < mask.length; i++) if (mask[i]) out[i] = key;
  };
  for (const l of layers) if (l.name === "shadow" || l.name === "shadowSoft") draw(l.mask, l.key);
  for (let i = 0; i < letters.length; i++) if (letters[i]) out[i] = letters[i]!;
  for (const l of layers) if (l.name !== "shadow" && l.name !== "shadowSoft") draw(l.mask, l.key);
  const { left, top, right, bottom } = drawnBox(out, cols, rows);
  if (right < 0) return { stamp, dx: 0, dy: 0 };
  const w = right - left + 1;
  const h = bottom - top + 1;
  const cells = new Uint16Array(w * h);
  for (let r = 0; r < h; r++) cells.set(out.subarray((top + r) * cols + left, (top + r) * cols + left + w), r * w);
  return { stamp: { cols: w, rows: h, cells }, dx: left - p, dy: top - p };
}
