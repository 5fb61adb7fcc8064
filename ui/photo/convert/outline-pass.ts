/**
 * The outline passes of a photo conversion: a dark colour of the drawn
 * lines that mostly lies on edges is the picture's outline. Its small
 * enclosed gaps (letter holes, dots) are held from then on; its corner
 * steps are kept and dark line-like colours beside it join it before the
 * confetti clean-up, and its gaps are closed after it, so that the clean-up
 * neither breaks the outline nor fills its holes.
 */
import { enclosedGapCells, findOutlineColour, luma, planCloseLines, type DiagonalRule } from "../../close-lines";
import type { Rgb } from "../../document";

/** Line colours darker than this (Rec. 709 luma of the 8-bit values) may be the outline. */
const OUTLINE_LUMA = 110;

export interface OutlineCells {
  readonly cols: number;
  readonly rows: number;
  readonly opaque: Uint8Array;
  readonly protectedCells: Uint8Array;
  readonly lineForced: Uint8Array;
  /** Letterbox band cells. */
  readonly band: Uint8Array;
}

export interface PhotoOutline {
  readonly key: number;
  /** The outline's enclosed gaps: never recoloured. */
  readonly enclosed: Uint8Array;
  /** What the outline passes may change: opaque cells neither protected, band nor enclosed. */
  readonly editable: Uint8Array;
}

/** The outline among the dark colours of unprotected line cells; null when none is confidently one. */
export function findPhotoOutline(keys: Uint16Array, palette: readonly Rgb[], work: OutlineCells): PhotoOutline | null {
  const candidates = new Set<number>();
  for (let i = 0; i < keys.length; i++) {
    const key = keys[i]!;
    if (key > 0 && work.lineForced[i] && work.opaque[i] && !work.protectedCells[i] && luma(palette[key - 1]!) <= OUTLINE_LUMA) candidates.add(key);
  }
  if (candidates.size === 0) return null;
  const found = findOutlineColour(keys, work.cols, work.rows, [...candidates].map((key) => ({ key, rgb: palette[key - 1]! })));
  if (found.key === 0) return null;
  const enclosed = enclosedGapCells(keys, work.cols, work.rows, found.key);
  const editable = Uint8Array.from(keys, (_, i) => (work.opaque[i] && !work.protectedCells[i] && !work.band[i] && !enclosed[i] ? 1 : 0));
  return { key: found.key, enclosed, editable };
}

/** Closes the outline in place within its editable cells, dark neighbours joining it; answers the cells changed. */
export function closeOutline(keys: Uint16Array, palette: readonly Rgb[], outline: PhotoOutline, cols: number, rows: number, options: { readonly diagonal: DiagonalRule; readonly closeGaps: boolean }): number {
  const plan = planCloseLines({
    cols,
    rows,
    cells: keys,
    palette: palette.map((rgb, i) => ({ key: i + 1, rgb })),
    outlineKey: outline.key,
    mergeDarks: true,
    mask: outline.editable,
    ...options,
  });
  for (const { index, to } of plan.changes) keys[index] = to;
  return plan.changes.length;
}
