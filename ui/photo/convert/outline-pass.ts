/**
 * The outline passes of a photo conversion: a dark colour of the drawn
 * lines that mostly lies on edges is the picture's outline. Its small
 * enclosed gaps (letter holes, dots) are held from then on; its corner
 * steps are kept and dark line-like colours beside it join it before the
 * confetti clean-up, and its gaps are closed after it, so that the clean-up
 * neither breaks the outline nor fills its holes.
 */
import type { Rgb } from "../../base/vocabulary";
import { enclosedGapCells, findOutlineColour, luma, planCloseLines, type DiagonalRule } from "../../close-lines";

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
  const dark = Uint8Array.from(palette, (rgb) => (luma(rgb) <= OUTLINE_LUMA ? 1 : 0));
  // The candidates in the order their first cells come, as ties in darkness go to the first.
  const seen = new Uint8Array(palette.length + 1);
  const order: number[] = [];
  for (let i = 0; i < keys.length; i++) {
    const key = keys[i]!;
    if (key > 0 && !seen[key] && work.lineForced[i] && work.opaque[i] && !work.protectedCells[i] && dark[key - 1]) {
      seen[key] = 1;
      order.push(key);
    }
  }
  if (order.length === 0) return null;
  const found = findOutlineColour(
    keys,
    work.cols,
    work.rows,
    order.map((key) => ({ key, rgb: palette[key - 1]! })),
  );
  if (found.key === 0) return null;
  const enclosed = enclosedGapCells(keys, work.cols, work.rows, found.key);
  const editable = new Uint8Array(keys.length);
  for (let i = 0; i < keys.length; i++)
    editable[i] = work.opaque[i] && !work.protectedCells[i] && !work.band[i] && !enclosed[i] ? 1 : 0;
  return { key: found.key, enclosed, editable };
}

export interface CloseOptions {
  readonly diagonal: DiagonalRule;
  readonly closeGaps: boolean;
  /** The outline's enclosed gaps in these keys when they are known (the keys the outline was found on); worked out again otherwise. */
  readonly enclosed?: Uint8Array;
}

/** Closes the outline in place within its editable cells, dark neighbours joining it; answers the cells changed. */
export function closeOutline(
  keys: Uint16Array,
  palette: readonly Rgb[],
  outline: PhotoOutline,
  cols: number,
  rows: number,
  options: CloseOptions,
): number {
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
