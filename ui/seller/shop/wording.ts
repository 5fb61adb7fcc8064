// The words drawn on shop pictures, and their English defaults.
import type { Craft } from "../../base/vocabulary";

export interface ShopWording {
  readonly digitalPreview: string;
  readonly colorsHeading: string;
  readonly colorsApproximate: string;
  /** With {n}: the colours left out. */
  readonly moreColors: string;
  /** With {n} and {unit}. */
  readonly count: string;
  readonly unitSingular: string;
  readonly unitPlural: string;
  readonly formatNumber: (n: number) => string;
}

/** The singular and plural name of a craft's cells. */
export function cellNouns(craft: Craft): { readonly singular: string; readonly plural: string } {
  switch (craft) {
    case "c2c":
      return { singular: "tile", plural: "tiles" };
    case "beadLoom":
    case "beadPeyote":
    case "beadBrick":
      return { singular: "bead", plural: "beads" };
    case "diamondPainting":
      return { singular: "drill", plural: "drills" };
    case "grannyPixel":
      return { singular: "square", plural: "squares" };
    case "filet":
      return { singular: "block", plural: "blocks" };
    default:
      return { singular: "stitch", plural: "stitches" };
  }
}

const EN_NUMBER = new Intl.NumberFormat("en-US");

/** The English wording of a craft's pictures. */
export function englishShopWording(craft: Craft): ShopWording {
  const nouns = cellNouns(craft);
  return {
    digitalPreview: "Digital preview",
    colorsHeading: "Colors",
    colorsApproximate: "Colors are approximate.",
    moreColors: "+{n} more",
    count: "{n} {unit}",
    unitSingular: nouns.singular,
    unitPlural: nouns.plural,
    formatNumber: (n) => EN_NUMBER.format(n),
  };
}

/** A wording template with its {name} places filled. */
export const fillWording = (template: string, values: Readonly<Record<string, string>>): string =>
  template.replace(/\{(\w+)\}/g, (whole, name: string) => values[name] ?? whole);
