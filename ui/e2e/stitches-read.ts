// Prints what a chart file holds besides its cells, for the end-to-end
// tests that save part stitches, backstitch, no-stitch marks and gradient
// layers and read them back:
//   npx tsx e2e/stitches-read.ts <file>
import { readFileSync } from "node:fs";
import { readChartArchive } from "../document/archive/read";
import { noStitchOf, readBackstitch, readFractional, readLayers } from "../document";

const { pattern, readOnly } = readChartArchive(new Uint8Array(readFileSync(process.argv[2])));
const layers = readLayers(pattern)?.layers ?? [];
console.log(
  JSON.stringify({
    readOnly,
    fractional: [...readFractional(pattern).entries()].map(([index, cell]) => ({
      index,
      quarters: cell.quarters,
      halves: cell.halves,
    })),
    backstitch: readBackstitch(pattern).lines(),
    noStitch: Array.from(noStitchOf(pattern)?.marked() ?? []),
    gradients: layers.filter((l) => "gradient" in l && l.gradient).map((l) => l.name),
    gradientLines: layers.flatMap((l) =>
      "gradient" in l && l.gradient ? [{ start: l.gradient.start, end: l.gradient.end }] : [],
    ),
    gradientStops: layers.flatMap((l) =>
      "gradient" in l && l.gradient ? [l.gradient.stops.map((s) => s.location)] : [],
    ),
    palette: pattern.palette.length,
  }),
);
