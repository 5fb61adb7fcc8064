import { createPattern, NoStitchMask, writeNoStitch, type Pattern } from "../../document";
import { chart, entry } from "../../document/testing/fixtures";
import { CHART_SYMBOLS } from "../../render";
import { COLORWAYS_KEY } from "../legend/colorways";
import { defaultPrintSettings, type PrintSettings } from "../settings/print-settings";
import type { WrittenInstructions } from "../pages/written/types";

/** A chart of rings in `colors` colours, with a title, designer, copyright and notes. */
export function ringChart(cols: number, rows: number, colors: number, craft: Pattern["craft"] = "graphghan"): Pattern {
  const base = chart({ cols, rows, colors, craft });
  const pattern: Pattern = {
    ...base,
    palette: base.palette.map((_, i) =>
      entry(i + 1, {
        name: `Shade ${i + 1}`,
        symbolId: CHART_SYMBOLS[(i * 9) % CHART_SYMBOLS.length].id,
        rgb: { r: (i * 67) % 256, g: (i * 131 + 60) % 256, b: (i * 29 + 120) % 256 },
      }),
    ),
  };
  for (let r = 0; r < rows; r++) {
    for (let c = 0; c < cols; c++)
      pattern.cells[r * cols + c] = (Math.floor(Math.hypot(c - cols / 2, r - rows / 2) / 3) % colors) + 1;
  }
  return pattern;
}

/** The chart with colourways of those names; the first is the active one and the others shift every colour. */
export function withColorways(pattern: Pattern, names: readonly string[]): Pattern {
  const colorways = names.map((name, i) => ({
    id: `cw${i}`,
    name,
    colors:
      i === 0
        ? {}
        : Object.fromEntries(
            pattern.palette.map((p) => [
              String(p.key),
              { rgb: { r: p.rgb.b, g: (p.rgb.r + 40 * i) % 256, b: p.rgb.g } },
            ]),
          ),
  }));
  return { ...pattern, extensions: { ...pattern.extensions, [COLORWAYS_KEY]: { activeId: "cw0", colorways } } };
}

/** Print settings with every section on, cells of `cellMm`, and the given changes. */
export function patternSettings(cellMm: number, changes: Partial<PrintSettings> = {}): PrintSettings {
  const base = defaultPrintSettings("en-US");
  return {
    ...base,
    sizing: "cell",
    cellMm,
    overlap: 0,
    fillChartPages: false,
    sections: { cover: true, notes: true, materials: true, chart: true, instructions: true, terms: true },
    ...changes,
  };
}

/** Written rows as the instruction library hands them over: a header line, a blank, then one line per row. */
export function writtenRows(
  count: number,
  phaseOf: (row: number) => string | undefined = () => undefined,
): WrittenInstructions {
  const lines = ["Start with a chain of 41.", ""];
  const rows = Array.from({ length: count }, (_, i) => {
    const phase = phaseOf(i + 1);
    lines.push(`Row ${i + 1}: 3 Shade 1, 4 Shade 2, 5 Shade 3, 2 Shade 1 (14)`);
    return { number: i + 1, line: lines.length - 1, verified: true, ...(phase ? { phase } : {}) };
  });
  return { state: "included", text: lines.join("\n"), rows };
}

/** The written rows with `extra` more lines under row `number`, so that row runs over several pages. */
export function withLongRow(written: WrittenInstructions, number: number, extra: number): WrittenInstructions {
  const lines = written.text.split("\n");
  const at = written.rows.find((r) => r.number === number)!.line + 1;
  const more = Array.from({ length: extra }, (_, i) => `  then ${i + 1} more stitches of Shade 2`);
  return {
    ...written,
    text: [...lines.slice(0, at), ...more, ...lines.slice(at)].join("\n"),
    rows: written.rows.map((r) => (r.line >= at ? { ...r, line: r.line + extra } : r)),
  };
}

/** A graphghan chart in two colours that divides into a left and a right side `split` rows from the top, with a gap of `gap` columns. */
export function dividedChart(cols: number, rows: number, split: number, gap = 2): Pattern {
  const pattern = createPattern({
    craft: "graphghan",
    cols,
    rows,
    id: "t",
    now: new Date(0),
    palette: [entry(1, { rgb: { r: 40, g: 90, b: 160 } }), entry(2, { rgb: { r: 220, g: 170, b: 40 } })],
  });
  const mask = new Uint8Array(cols * rows);
  const from = Math.floor((cols - gap) / 2);
  for (let r = 0; r < rows; r++) {
    for (let c = 0; c < cols; c++) {
      const hole = r < split && c >= from && c < from + gap;
      mask[r * cols + c] = hole ? 1 : 0;
      pattern.cells[r * cols + c] = hole ? 0 : ((r + c) >> 2) % 2 === 0 ? 1 : 2;
    }
  }
  writeNoStitch(pattern, new NoStitchMask(cols, rows, mask));
  return pattern;
}
