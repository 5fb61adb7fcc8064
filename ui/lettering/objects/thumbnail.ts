// The library panel's pictures of its items, as cells and colours.
import type { Rgb } from "../../base/vocabulary";
import { buildBorder } from "../library/borders";
import type { LibraryItem } from "../library/items";
import { defaultTextSpec, rasterizeObject } from "./rasterize";

/** A picture of squares: cell n > 0 is drawn in colors[n − 1]. */
export interface LibraryPicture {
  readonly cols: number;
  readonly rows: number;
  readonly cells: Uint16Array;
  readonly colors: readonly Rgb[];
}

/**
 * An item's picture: a motif in its swatch colours, an alphabet as "ABC"
 * and a border framing n × n cells, n = max(2 × width + period, 2 × width + 2),
 * both in the text colour given.
 */
export function libraryItemPicture(item: LibraryItem, ink: Rgb): LibraryPicture {
  switch (item.kind) {
    case "motif":
      return {
        cols: item.cols,
        rows: item.rows,
        cells: Uint16Array.from(item.cells),
        colors: item.swatches.map((s) => s.rgb),
      };
    case "alphabet": {
      const spec = defaultTextSpec({ alphabetId: item.alphabet.id, text: "ABC", key: 1, sizeRows: 0 });
      const draft = rasterizeObject(spec, {
        cols: 4096,
        rows: 4096,
        anchor: { col: 0, row: 0 },
        selection: null,
        alphabet: item.alphabet,
      });
      return { ...draft.stamp, colors: [ink] };
    }
    case "border": {
      const { width, period } = item.border;
      const n = Math.max(2 * width + period, 2 * width + 2);
      const { stamp } = buildBorder(item.border, n, n, { key: 1, margin: 0, fit: "pad" });
      return { ...stamp, colors: [ink] };
    }
  }
}
