import type { FontKey } from "../core/target";
import { TrueTypeFont } from "./true-type";

/** The font set of a print document: one parsed font per key. */
export type PrintFontSet = Readonly<Record<FontKey, TrueTypeFont>>;

/** The four print fonts: key and asset file name. */
export const printFonts: Readonly<Record<FontKey, string>> = {
  sans: "SchibstedGrotesk-Regular.ttf",
  sansBold: "SchibstedGrotesk-SemiBold.ttf",
  mono: "IBMPlexMono-Regular.ttf",
  monoBold: "IBMPlexMono-Bold.ttf",
};

/**
 * Parses the four print font files into a font set. A worker that receives
 * the files' bytes with its request builds its own set with this.
 */
export function printFontSetFromBytes(files: Readonly<Record<FontKey, Uint8Array>>): PrintFontSet {
  return {
    sans: new TrueTypeFont(files.sans),
    sansBold: new TrueTypeFont(files.sansBold),
    mono: new TrueTypeFont(files.mono),
    monoBold: new TrueTypeFont(files.monoBold),
  };
}
