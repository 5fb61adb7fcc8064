// Turns what the chart-file readers read into chart records: only the
// colours in use are kept, part stitches and outline lines become the
// chart's feature records.
import type { FractionalCell } from "../../base/vocabulary";
import {
  BackstitchLines,
  FractionalStitches,
  createPattern,
  writeBackstitch,
  writeFractional,
  type ImportWarning,
  type PaletteEntry,
  type PaletteKey,
  type Pattern,
  type PcStitchChart,
  type PcStitchThread,
  type SkippedSection,
  type YarnChart,
  type YarnChartColor,
} from "../../document/index";
import { letterLabel } from "../../render/index";

export interface ConvertedChart {
  readonly pattern: Pattern;
  readonly unusedColorsDropped: number;
  readonly backstitchLines: number;
  readonly fractionalCells: number;
  readonly warnings: readonly ImportWarning[];
  readonly skippedSections: readonly SkippedSection[];
}

const plural = (n: number, one: string, many: string): string => (n === 1 ? one : many);

/** Keeps the used palette positions (from 1) in order: entries and a position-to-key map. */
function keepUsed<T>(
  palette: readonly T[],
  used: ReadonlySet<number>,
  entry: (item: T, place: number, position: number) => PaletteEntry,
): { entries: PaletteEntry[]; keyOf: Map<number, number> } {
  const entries: PaletteEntry[] = [];
  const keyOf = new Map<number, number>();
  palette.forEach((item, i) => {
    if (!used.has(i + 1)) return;
    keyOf.set(i + 1, entries.length + 1);
    entries.push(entry(item, entries.length, i + 1));
  });
  return { entries, keyOf };
}

const baseEntry = (name: string, code: string, place: number, position: number, rgb: PaletteEntry["rgb"]) => ({
  key: (place + 1) as PaletteKey,
  name: name || code || `Colour ${position}`,
  abbrev: letterLabel(place),
  rgb: { ...rgb },
  symbolId: "",
  order: place,
});

function threadEntry(t: PcStitchThread, place: number, position: number): PaletteEntry {
  const base = baseEntry(t.name, t.code, place, position, t.rgb);
  return t.brand || t.brandCode || t.code || t.name
    ? { ...base, thread: { brand: t.brand || t.brandCode, code: t.code, name: t.name } }
    : base;
}

function yarnEntry(c: YarnChartColor, place: number, position: number): PaletteEntry {
  const base = baseEntry(c.name, c.code, place, position, c.rgb);
  const words = c.code.split(/\s+/).filter(Boolean);
  const yarn = {
    ...(words.length === 2 ? { line: words[0], colorCode: words[1] } : c.code ? { colorCode: c.code } : {}),
    ...(c.name ? { colorName: c.name } : {}),
  };
  return Object.keys(yarn).length > 0 ? { ...base, yarn } : base;
}

/** Slot of a half stitch's diagonal: top-left and bottom-right lie on slot 1, the others on slot 0. */
const slotOf = (corner: number): 0 | 1 => (corner === 31 || corner === 34 ? 1 : 0);

export function pcStitchToPattern(chart: PcStitchChart): ConvertedChart {
  const { cols, rows, palette } = chart;
  const inPalette = (i: number) => i >= 1 && i <= palette.length;
  const used = new Set<number>();
  for (const r of chart.runs) if (r.type !== 255 && inPalette(r.index)) used.add(r.index);
  for (const l of chart.backstitch) if (inPalette(l.index)) used.add(l.index);
  for (const h of chart.fractional) if (inPalette(h.index)) used.add(h.index);
  const { entries, keyOf } = keepUsed(palette, used, threadEntry);

  const count = Number.isInteger(chart.countX) && chart.countX >= 1 && chart.countX <= 400 ? chart.countX : 14;
  const created = createPattern({
    craft: "crossStitch",
    cols,
    rows,
    palette: entries.length > 0 ? entries : undefined,
    fabric: { count, color: { ...chart.fabricColor } },
    title: chart.title,
  });
  const credits = {
    notes: chart.notes,
    ...(chart.designer ? { designer: chart.designer } : {}),
    ...(chart.copyright ? { copyright: chart.copyright } : {}),
  };
  const pattern: Pattern = { ...created, meta: { ...created.meta, ...credits } };

  for (const run of chart.runs) {
    const key = run.type === 255 ? 0 : (keyOf.get(run.index) ?? 0);
    for (let n = run.at; n < run.at + run.length; n++) pattern.cells[(n % rows) * cols + Math.floor(n / rows)] = key;
  }

  const warnings: ImportWarning[] = [...chart.warnings];
  const byCell = new Map<number, { corner: number; key: number }[]>();
  for (const h of chart.fractional) {
    const key = keyOf.get(h.index);
    if (key === undefined) continue;
    const cell = h.row * cols + h.col;
    byCell.set(cell, [...(byCell.get(cell) ?? []), { corner: h.corner, key }]);
  }
  const fractional = new FractionalStitches();
  let merged = 0;
  let side = 0;
  let dropped = 0;
  for (const [cell, halves] of byCell) {
    const [a, b] = halves;
    if (halves.length === 2 && a.corner !== b.corner && slotOf(a.corner) === slotOf(b.corner) && a.key === b.key) {
      pattern.cells[cell] = a.key;
      merged++;
      continue;
    }
    const slots: [number, number] = [0, 0];
    for (const h of halves) {
      const slot = slotOf(h.corner);
      if (slots[slot] !== 0) dropped++;
      slots[slot] = h.key;
      if (h.corner === 33 || h.corner === 34) side++;
    }
    const record: FractionalCell = { quarters: [0, 0, 0, 0], halves: slots };
    fractional.set(cell, record);
  }
  if (merged > 0) {
    warnings.push({
      kind: "partStitchesMerged",
      detail: `${merged} ${plural(merged, "square", "squares")} held two part-stitches that together fill it; ${plural(merged, "it came in as a whole stitch", "they came in as whole stitches")}.`,
    });
  }
  if (side > 0) {
    warnings.push({
      kind: "halfStitchSide",
      detail: `${side} half ${plural(side, "stitch", "stitches")} sit on the right diagonal but on the side of it our charts do not record, so ${plural(side, "it", "they")} may appear mirrored.`,
    });
  }
  if (dropped > 0) {
    warnings.push({
      kind: "partStitchDropped",
      detail: `${dropped} half ${plural(dropped, "stitch", "stitches")} shared a diagonal with another of a different colour in the same square, which a chart of ours holds only one of; the last was kept and the other was dropped.`,
    });
  }
  writeFractional(pattern, fractional);

  const lines = new BackstitchLines();
  for (const l of chart.backstitch) {
    const key = keyOf.get(l.index);
    if (key !== undefined) lines.add({ x0: l.x0, y0: l.y0, x1: l.x1, y1: l.y1, key });
  }
  writeBackstitch(pattern, lines);

  return {
    pattern,
    unusedColorsDropped: palette.length - entries.length,
    backstitchLines: lines.size,
    fractionalCells: fractional.size,
    warnings,
    skippedSections: chart.skippedSections,
  };
}

export function yarnChartToPattern(chart: YarnChart): ConvertedChart {
  const used = new Set<number>();
  for (const v of chart.cells) if (v >= 1 && v <= chart.palette.length) used.add(v);
  const { entries, keyOf } = keepUsed(chart.palette, used, yarnEntry);
  const pattern = createPattern({
    craft: "graphghan",
    cols: chart.cols,
    rows: chart.rows,
    palette: entries.length > 0 ? entries : undefined,
    title: chart.title,
  });
  chart.cells.forEach((v, i) => {
    pattern.cells[i] = keyOf.get(v) ?? 0;
  });
  return {
    pattern,
    unusedColorsDropped: chart.palette.length - entries.length,
    backstitchLines: 0,
    fractionalCells: 0,
    warnings: chart.warnings,
    skippedSections: chart.skippedSections,
  };
}
