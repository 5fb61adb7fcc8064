import { contrastRatio, parseHex } from "../../document";
import { cutToLetters, drawBitmapLayout, fitPlaceholder, layoutBitmapText, type TextRaster } from "../../lettering";
import type { StitchAlphabet } from "../../fonts";
import { PACK_EMPTY_CELL, type PackColour, type PackGraphic, type PackSlot } from "./reader";

export type PackVariant = "full" | "simple";

export type LogoSlotState =
  | { readonly slotId: string; readonly state: "empty" }
  | { readonly slotId: string; readonly state: "tooBig"; readonly maxLetters: number }
  | {
      readonly slotId: string;
      readonly state: "ok";
      readonly scale: number;
      readonly shrunk: boolean;
      /** Characters the lettering lacks, left out of the words. */
      readonly missing: readonly string[];
    };

export interface LetteredLogo {
  readonly cells: Uint8Array;
  readonly palette: readonly PackColour[];
  readonly slots: readonly LogoSlotState[];
  /** No slot's words are too long for it. */
  readonly ready: boolean;
}

/** The block sizes a logo's words are tried at, largest first. */
export const LOGO_BLOCK_SIZES = [6, 5, 4, 3, 2, 1] as const;

/** The words as one line, cut to the slot's letters and trimmed. */
export const slotWords = (slot: PackSlot, words: string): string =>
  cutToLetters({ maxLetters: slot.maxChars }, words.replace(/[\r\n\t]/g, " ")).trim();

/** The palette index that fills most cells of the slot's box (the lowest on a tie), or 0 when none does. */
function backgroundOf(slot: PackSlot, cells: Uint8Array, cols: number): number {
  const counts = new Map<number, number>();
  for (let row = slot.y; row < slot.y + slot.h; row++) {
    for (let col = slot.x; col < slot.x + slot.w; col++) {
      const k = cells[row * cols + col];
      if (k !== PACK_EMPTY_CELL) counts.set(k, (counts.get(k) ?? 0) + 1);
    }
  }
  let best = 0;
  let most = 0;
  for (const [k, n] of counts) if (n > most || (n === most && k < best)) [best, most] = [k, n];
  return best;
}

/** The palette index with the highest contrast against the background (the first on a tie). */
function textColourOf(palette: readonly PackColour[], background: number): number {
  const behind = parseHex(palette[background].hex);
  let best = 0;
  let ratio = -1;
  palette.forEach((c, i) => {
    const r = contrastRatio(parseHex(c.hex), behind);
    if (r > ratio) [best, ratio] = [i, r];
  });
  return best;
}

/** One line of the alphabet's letters at a size in rows, centred, as a raster at the origin. */
function letterLine(alphabet: StitchAlphabet, words: string, size: number): TextRaster {
  const layout = layoutBitmapText(alphabet, words, { size, letterSpacing: 0, lineSpacing: 0, align: "center" });
  const mask = drawBitmapLayout(layout);
  return {
    stamp: { cols: mask.cols, rows: mask.rows, cells: Uint16Array.from(mask.cells) },
    dx: 0,
    dy: 0,
    lettersDx: 0,
    lettersDy: 0,
    missing: layout.missing,
    threshold: null,
    exact: true,
  };
}

/**
 * A logo of a pack with the user's words lettered into the text slots of
 * the chosen size: each slot's words fitted into its box at block sizes 6
 * down to 1 of the alphabet, centred across (and along, for centred
 * slots), in the palette colour that stands out most against the colour
 * filling most of the box. Characters the alphabet lacks are left out.
 * The art is a copy; a slot too small for its words stays as drawn.
 */
export function letterLogo(
  graphic: PackGraphic,
  sizeIndex: number,
  variant: PackVariant,
  words: Readonly<Record<string, string>>,
  alphabet: StitchAlphabet,
): LetteredLogo {
  const size = graphic.sizes[sizeIndex];
  if (!size) throw new RangeError("The graphic has no such size.");
  const art = size[variant];
  const cells = art.cells.slice();
  const slots: LogoSlotState[] = [];
  for (const slot of graphic.logo?.slots ?? []) {
    if (slot.sizeIndex !== sizeIndex) continue;
    let text = slotWords(slot, words[slot.id] ?? "");
    const missing = text ? letterLine(alphabet, text, alphabet.height).missing : [];
    for (const ch of missing) text = text.split(ch).join("");
    text = text.trim();
    if (!text) {
      slots.push({ slotId: slot.id, state: "empty" });
      continue;
    }
    const fit = fitPlaceholder(
      {
        along: slot.w,
        across: slot.h,
        reading: { horizontal: true, forwards: true, align: "center" },
        overflow: "shrink",
      },
      text,
      LOGO_BLOCK_SIZES.map((b) => b * alphabet.height),
      (w, s) => letterLine(alphabet, w, s),
    );
    if (!fit.ok) {
      slots.push({ slotId: slot.id, state: "tooBig", maxLetters: fit.maxLetters });
      continue;
    }
    const { stamp } = fit.raster;
    const ink = textColourOf(art.palette, backgroundOf(slot, art.cells, size.cols));
    const left = slot.align === "center" ? slot.x + Math.floor((slot.w - stamp.cols) / 2) : slot.x;
    const top = slot.y + Math.floor((slot.h - stamp.rows) / 2);
    for (let row = 0; row < stamp.rows; row++) {
      for (let col = 0; col < stamp.cols; col++) {
        if (stamp.cells[row * stamp.cols + col] !== 0) cells[(top + row) * size.cols + left + col] = ink;
      }
    }
    slots.push({ slotId: slot.id, state: "ok", scale: fit.size / alphabet.height, shrunk: fit.shrunk, missing });
  }
  return { cells, palette: art.palette, slots, ready: slots.every((s) => s.state !== "tooBig") };
}
