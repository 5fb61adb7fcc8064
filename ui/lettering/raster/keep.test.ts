import { describe, expect, it } from "vitest";
import type { GridOffset } from "../../base/vocabulary";
import { textLayoutMap } from "../caret/layout-map";
import { applyTextEffects } from "../effects/apply";
import { defaultTextSpec, rasterizeObject } from "../objects/rasterize";
import { builtinOutline } from "../testing/pictures";
import { offsetGeometry } from "./geometry";
import { LetteringKeep } from "./keep";
import type { RasterContext, TextSpec } from "./types";

const EFFECTS = {
  shadow: { enabled: true, key: 2, direction: "se", distance: 2, soft: false },
  outline: { enabled: true, key: 3, width: 3, position: "outside", corners: "square" },
  fill: {
    kind: "gradient",
    gradient: { type: "linear", blend: "dither" },
    swatchKeys: [4, 5, 6],
    start: { col: 0, row: 4 },
    end: { col: 60, row: 4 },
    fallbackKey: 1,
  },
};

/** The words typed letter by letter, three taken off the end, one put in the middle and the first taken away. */
function edits(words: string): string[] {
  const out = Array.from({ length: words.length }, (_, k) => words.slice(0, k + 1));
  const full = words.slice(0, -3);
  out.push(words.slice(0, -1), words.slice(0, -2), full);
  const middle = Math.floor(full.length / 2);
  out.push(`${full.slice(0, middle)}Q${full.slice(middle)}`, `${full.slice(1, middle)}Q${full.slice(middle)}`);
  return out;
}

describe("drawing outline text with a keep", () => {
  it.each([
    ["Archivo Black at 12 rows with effects", "google:archivoblack", { sizeRows: 12, effects: EFFECTS }, 1, "none", 0],
    ["Archivo Black at 20 rows on wide staggered rows", "google:archivoblack", { sizeRows: 20 }, 2, "rows", 0],
    ["Fredoka in two lines on staggered columns", "google:fredoka", { sizeRows: 9, align: "center" }, 1, "columns", 1],
    ["Archivo Black turned 30°", "google:archivoblack", { sizeRows: 12, angle: 30 }, 1, "none", 2],
    ["Tiny5 on its own squares turned 20°", "google:tiny5", { sizeRows: 10, angle: 20 }, 1, "none", 2],
  ] as const)(
    "%s: every keystroke draws the cells and carets of drawing afresh",
    (_name, id, fields, cellAspect, offset, which) => {
      const font = builtinOutline(id);
      const anchor = { col: 3, row: 5 };
      const ctx: RasterContext = {
        cols: 2000,
        rows: 400,
        anchor,
        selection: null,
        outline: font,
        cellAspect,
        offset: offset as GridOffset | "none",
        effects: applyTextEffects,
      };
      const keep = new LetteringKeep();
      const g = offsetGeometry(cellAspect, offset as GridOffset | "none", anchor);
      const words = ["Sphinx of black quartz", "Sphinx of\nblack quartz", "judge my vow"][which]!;
      for (const text of edits(words)) {
        const spec = defaultTextSpec({ key: 1, ...(fields as Partial<TextSpec>), text });
        const kept = rasterizeObject(spec, { ...ctx, keep });
        const fresh = rasterizeObject(spec, ctx);
        expect(kept, text).toEqual(fresh);
        const map = (k?: LetteringKeep) => textLayoutMap({ outline: font }, spec, g, k).lines;
        expect(map(keep), text).toEqual(map());
      }
    },
  );
});
