// Garments saved as piece charts for the checks' tests and bench: drafted
// as the pattern maker drafts them, written to chart text and read back.
import { GARMENT_PIECE_KEY, noStitchOf, readPatternJson, writePatternJson, type Pattern } from "../../document";
import { draftGarment, findGarmentEngine, type GarmentInput } from "../../garments";

/** Every chart of the drafted garment, each piece followed by its bust companion, as saved and opened again. */
export function savedGarment(garmentId: string, input: GarmentInput): Pattern[] {
  const set = draftGarment(findGarmentEngine(garmentId)!, { chartOrientation: "asWorn", ...input });
  return set.patterns.pieces
    .flatMap(({ pattern, bust }) => (bust ? [pattern, bust.pattern] : [pattern]))
    .map((chart) => readPatternJson(writePatternJson(chart)).pattern);
}

export const pieceIdOf = (chart: Pattern): string =>
  (chart.extensions[GARMENT_PIECE_KEY] as { readonly pieceId: string }).pieceId;

/** The chart's record with the given fields changed; a field given as undefined is taken out. */
export function editRecord(chart: Pattern, changes: Readonly<Record<string, unknown>>): void {
  const record: Record<string, unknown> = { ...(chart.extensions[GARMENT_PIECE_KEY] as object) };
  for (const [key, value] of Object.entries(changes)) {
    if (value === undefined) delete record[key];
    else record[key] = value;
  }
  chart.extensions[GARMENT_PIECE_KEY] = record;
}

/** The first stitched cell of the chart marked as no stitch. */
export function markOneMoreNoStitch(chart: Pattern): void {
  const mask = noStitchOf(chart)!;
  const cell = mask.mask.indexOf(0);
  mask.mask[cell] = 1;
  mask.under[cell] = chart.cells[cell];
  chart.cells[cell] = 0;
  mask.marksChanged();
}

/** Every stitched cell of the chart's first stitched row drawn in a new palette colour. */
export function recolourStitches(chart: Pattern): Pattern {
  const key = Math.max(...chart.palette.map((entry) => entry.key)) + 1;
  const mask = noStitchOf(chart)?.mask;
  const first = chart.cells.findIndex((_, i) => !mask || mask[i] === 0);
  const row = Math.floor(first / chart.grid.cols);
  for (let i = row * chart.grid.cols; i < (row + 1) * chart.grid.cols; i++)
    if (!mask || mask[i] === 0) chart.cells[i] = key;
  const artwork = { ...chart.palette[0], key, name: "Gold", abbrev: "G", rgb: { r: 230, g: 160, b: 77 } };
  return { ...chart, palette: [...chart.palette, artwork as Pattern["palette"][number]] };
}

/** The men's varsity jacket in M, its sleeve of quantity 2 saved as a left and a right sleeve of quantity 1. */
export function sidedSleeves(): Pattern[] {
  const charts = savedGarment("varsity-jacket-mens", { size: "M" });
  const at = charts.findIndex((chart) => pieceIdOf(chart) === "sleeve");
  const sleeve = charts[at];
  const sided = (side: "left" | "right", name: string) => {
    const copy = structuredClone(sleeve);
    const record = sleeve.extensions[GARMENT_PIECE_KEY] as Record<string, unknown>;
    const sections = (record.sectionByColumn as string[]).map((s) => (side === "right" ? `${s}_right` : s));
    const notches = (record.notches as { meets?: string }[]).map((n) => ({ ...n, meets: `${n.meets}_${side}` }));
    editRecord(copy, {
      qty: 1,
      sleeveSide: side,
      pieceId: `sleeve_${side}`,
      pieceName: name,
      sectionByColumn: sections,
      notches,
    });
    return { ...copy, id: `sleeve-${side}`, meta: { ...copy.meta, title: `Varsity jacket (M) - ${name}` } };
  };
  charts.splice(at, 1, sided("left", "Left sleeve"), sided("right", "Right sleeve"));
  return charts;
}
