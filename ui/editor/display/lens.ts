import { simulateVision, type ColorVisionKind, type PaletteEntry } from "../../document";

/** A colour-vision lens: how weak red, green or blue vision, or a grey photocopy, shows the chart. */
export type ColorLens = ColorVisionKind;

/** The lens choices in menu order; "normal" is no lens. */
export const LENS_CHOICES = ["normal", "protan", "deutan", "tritan", "gray"] as const;
export type LensChoice = (typeof LENS_CHOICES)[number];

export const lensOfChoice = (choice: LensChoice): ColorLens | null => (choice === "normal" ? null : choice);

/**
 * The palette as seen through the lens, for the canvas and the palette
 * strip only: the chart, saving, printing and pictures keep the real
 * colours. Without a lens the palette itself comes back. Each palette and
 * lens is simulated once and the result kept until either changes.
 */
export class LensPalette {
  private palette: readonly PaletteEntry[] | null = null;
  private lens: ColorLens | null = null;
  private seen: readonly PaletteEntry[] = [];

  of(palette: readonly PaletteEntry[], lens: ColorLens | null): readonly PaletteEntry[] {
    if (lens === null) return palette;
    if (palette !== this.palette || lens !== this.lens) {
      this.palette = palette;
      this.lens = lens;
      this.seen = palette.map((entry) => ({
        ...entry,
        rgb: simulateVision(entry.rgb, lens),
        ...(entry.variegated ? { variegated: entry.variegated.map((rgb) => simulateVision(rgb, lens)) } : {}),
      }));
    }
    return this.seen;
  }
}
