// Prints the text layers a chart file holds (name, font, words, stamp size
// and the stamp's cells, with its top-left cell on the chart; its size and fill-in;
// a gradient fill's stops), for the end-to-end tests that place words and
// reads them back:
//   npx tsx e2e/text-read.ts <file>
import { readFileSync } from "node:fs";
import { readChartArchive } from "../document/archive/read";
import { readLayers } from "../document";

/** A gradient fill's stops as settings keep them; null without one. */
function gradientStops(effects: unknown): unknown[] | null {
  const fill = (effects as { fill?: { kind?: string; gradient?: { stops?: unknown[] } } } | undefined)?.fill;
  return fill?.kind === "gradient" ? (fill.gradient?.stops ?? null) : null;
}

const { pattern } = readChartArchive(new Uint8Array(readFileSync(process.argv[2])));
const layers = readLayers(pattern)?.layers ?? [];
console.log(
  JSON.stringify(
    layers.flatMap((l) =>
      l.kind === "text"
        ? [
            {
              name: l.name,
              font: l.text.font.id,
              words: l.text.settings.text,
              col: l.text.col + l.text.render.dx,
              row: l.text.row + l.text.render.dy,
              cols: l.text.render.stamp.cols,
              rows: l.text.render.stamp.rows,
              cells: Array.from(l.text.render.stamp.cells).join(""),
              keys: Array.from(l.text.render.stamp.cells),
              placeholder: l.text.placeholder ?? null,
              size: l.text.settings.sizeRows,
              stops: gradientStops(l.text.settings.effects),
            },
          ]
        : [],
    ),
  ),
);
