// What the skein dialog shows of a reading: the colour in use, whether it
// can be used, the side panel's notes in their order and where the tags sit.
import type { Rgb } from "../../../base/vocabulary";
import type { OutlineSegment, SkeinReading } from "../../../vision";

/** What the dialog knows of the photo's reading at one moment. */
export interface SkeinView {
  readonly reading: SkeinReading | null;
  /** A request is waiting for its answer. */
  readonly busy: boolean;
  /** Ignore the correction: use the colour as photographed. */
  readonly useAsIs: boolean;
  /** A colour chosen from the variegated strip or typed by hand. */
  readonly picked: Rgb | null;
}

/** Whether the colour in use is the photo's own, the correction left out. */
export function uncorrected({ reading, useAsIs }: SkeinView): boolean {
  return useAsIs || reading?.result?.correction === "none";
}

/** The picked colour; else the photo's own when the correction is left out; else the corrected one. */
export function colorInUse(view: SkeinView): Rgb | null {
  if (view.picked) return view.picked;
  const result = view.reading?.result;
  if (!result) return null;
  return uncorrected(view) ? result.asPhotographed : result.corrected;
}

/** The colour in use can be set or added: it exists, nothing runs, and the paper is known or the photo is used as it is. */
export function colorUsable(view: SkeinView): boolean {
  return colorInUse(view) !== null && !view.busy && (view.reading?.paper != null || view.useAsIs);
}

/** The label of the colour in use's chip. */
export function correctionLabelKey(view: SkeinView): string {
  if (uncorrected(view)) return "skein.chip.notCorrected";
  return view.reading?.result?.correction === "whiteBalanceOnly" ? "skein.chip.whiteBalance" : "skein.chip.corrected";
}

/** The side panel's notes, in their order, as text keys. */
export function noteKeys(view: SkeinView): string[] {
  const { reading, useAsIs } = view;
  if (!reading) return [];
  const keys: string[] = [];
  if (reading.tapIsPaper) keys.push("skein.note.tapIsPaper");
  if (!reading.paper) keys.push("skein.note.noPaper");
  if (!useAsIs) {
    if (reading.notes.includes("paperBlown"))
      keys.push(reading.result?.correction === "none" ? "skein.note.blownNone" : "skein.note.blown");
    else if (reading.notes.includes("paperShadow")) keys.push("skein.note.shadow");
    if (reading.notes.includes("paperUneven")) keys.push("skein.note.uneven");
  }
  if (!reading.yarn && reading.paper) keys.push("skein.note.noYarn");
  return keys;
}

/** A channel as a whole number 0–255, or null. */
const channel = (value: unknown): number | null =>
  typeof value === "number" && Number.isInteger(value) && value >= 0 && value <= 255 ? value : null;

/** The colour when each channel is a whole number 0–255; null otherwise. Nothing else reaches a command. */
export function checkedRgb(color: Rgb | null): Rgb | null {
  if (!color) return null;
  const [r, g, b] = [channel(color.r), channel(color.g), channel(color.b)];
  return r === null || g === null || b === null ? null : { r, g, b };
}

/** The top-most, then left-most, point of an outline (fractions of the picture); null for an empty one. */
export function tagPoint(outline: readonly OutlineSegment[]): { readonly x: number; readonly y: number } | null {
  let best: { x: number; y: number } | null = null;
  for (const [x1, y1, x2, y2] of outline)
    for (const [x, y] of [
      [x1, y1],
      [x2, y2],
    ])
      if (!best || y < best.y || (y === best.y && x < best.x)) best = { x, y };
  return best;
}
