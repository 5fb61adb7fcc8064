// What both layouts of cross-stitch chart files share.
import { cleanFieldText, decodeWindows1252 } from "../embroidery/text";
import type { ImportWarning } from "./types";

/** A text field as the file stores it: Windows-1252, cleaned. */
export const threadText = (b: Uint8Array, at: number, size: number): string =>
  cleanFieldText(decodeWindows1252(b, at, size));

export function nonSquareWarning(x: number, y: number): ImportWarning {
  return {
    kind: "nonSquareFabric",
    detail: `The file gives ${x} stitches per inch across and ${y} down; the chart uses ${x}.`,
  };
}
