// Letters a chart made by boot-fixtures.ts in web fonts that are not on the
// computer, for the end-to-end test that gets them from the stand-in font
// service:
//   npx tsx e2e/web-font-fixtures.ts <file> <family id>:<words>:<col>:<row> ...
// Each words become a text layer above the chart's cells (kept as its
// background layer), stamped as a solid block of four rows and two cells a
// letter in the fourth colour, as if drawn on a computer that had the font.
import { readFileSync, writeFileSync } from "node:fs";
import { LayerStack, writeLayers, type Layer } from "../document";
import { readChartArchive } from "../document/archive/read";
import { serializeChart } from "../document/serializer";

const [file, ...texts] = process.argv.slice(2);
const { pattern } = readChartArchive(new Uint8Array(readFileSync(file)));
const { cols, rows } = pattern.grid;
const layers: Layer[] = [
  { id: "L1", kind: "stitch", name: "Background", visible: true, locked: false, cells: pattern.cells.slice() },
];
texts.forEach((spec, i) => {
  const [familyId, words, col, row] = spec.split(":");
  const stamp = { cols: words.length * 2, rows: 4, cells: new Uint16Array(words.length * 8).fill(4) };
  layers.push({
    id: `L${i + 2}`,
    kind: "text",
    name: words,
    visible: true,
    locked: false,
    text: {
      font: { id: `google:${familyId}`, source: "google", family: familyId },
      settings: { text: words, sizeRows: 4, key: 4 },
      col: Number(col),
      row: Number(row),
      render: { dx: 0, dy: 0, stamp },
      nameFollowsWords: true,
    },
  });
});
const stack = new LayerStack(cols, rows, layers);
pattern.cells.set(stack.composite());
writeLayers(pattern, stack);
writeFileSync(file, (await serializeChart({ pattern })).bytes);
