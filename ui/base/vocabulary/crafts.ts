/** The crafts a chart is made for, in the order the program lists them. */
export const CRAFTS = [
  "crossStitch",
  "c2c",
  "graphghan",
  "tapestry",
  "mosaicOverlay",
  "mosaicInset",
  "filet",
  "tunisian",
  "grannyPixel",
  "knitStranded",
  "knitIntarsia",
  "diamondPainting",
  "beadLoom",
  "beadPeyote",
  "beadBrick",
  "weaving",
] as const;

export type Craft = (typeof CRAFTS)[number];
