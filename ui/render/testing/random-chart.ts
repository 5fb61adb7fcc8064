import type { RenderPaletteEntry, RenderSource } from "../source/types";

/** A seeded chart of `colours` colours with blobs, so pictures show shapes. */
export function randomChart(cols: number, rows: number, colors: number, seed = 5_707_716): RenderSource {
  let s = seed >>> 0;
  const next = (): number => {
    s = (Math.imul(s, 1_664_525) + 1_013_904_223) >>> 0;
    return s / 4_294_967_296;
  };
  const palette: RenderPaletteEntry[] = [];
  for (let k = 1; k <= colors; k++) {
    palette.push({
      key: k,
      rgb: { r: Math.floor(next() * 256), g: Math.floor(next() * 256), b: Math.floor(next() * 256) },
      symbolId: "",
      abbrev: "",
    });
  }
  const cells = new Uint16Array(cols * rows);
  // runs along rows with a changing colour, plus a copy of the row above now and then: a chart, not noise
  for (let r = 0; r < rows; r++) {
    const copy = r > 0 && next() < 0.6;
    let key = 1 + Math.floor(next() * colors);
    for (let c = 0; c < cols; c++) {
      if (copy) cells[r * cols + c] = cells[(r - 1) * cols + c];
      else {
        if (next() < 0.15) key = 1 + Math.floor(next() * colors);
        cells[r * cols + c] = key;
      }
    }
  }
  return { grid: { cols, rows, cellAspect: 1 }, cells, palette };
}
