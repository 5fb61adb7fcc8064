// A men's varsity jacket saved in M and decorated as a user decorates one,
// for the grading tests, the printed graded documents and the bench: a gold
// heart on the Back, the user's own note line on every piece.
import { GARMENT_PIECE_KEY, paletteKey, type PaletteEntry, type Pattern } from "../../document";
import { pieceIdOf, savedGarment } from "./saved-garment";

export const JACKET = "varsity-jacket-mens";

/** The user's own note line, kept on every piece in every size. */
export const USER_NOTE = "Use the gold yarn from the stash.";

/** The heart, row by row from the top: "#" is drawn in the artwork colour. */
export const HEART = [".##.##.", "#######", "#######", ".#####.", "..###..", "...#..."];

/** The artwork colour's palette key: the first after the drafted colours. */
export const GOLD = paletteKey(9);

export const byPiece = (charts: readonly Pattern[], id: string): Pattern =>
  charts.find((chart) => pieceIdOf(chart) === id)!;

/** The chart with the artwork colour in its palette. */
export function withGold(chart: Pattern): Pattern {
  if (chart.palette.some((entry) => entry.key === GOLD)) return chart;
  const order = Math.max(...chart.palette.map((entry) => entry.order)) + 1;
  const gold: PaletteEntry = {
    key: GOLD,
    name: "Gold",
    abbrev: "G",
    rgb: { r: 222, g: 170, b: 40 },
    symbolId: "",
    order,
  };
  return { ...chart, palette: [...chart.palette, gold] };
}

/** Draws the picture's "#" cells in gold with its top-left cell at (x, y). */
export function draw(chart: Pattern, picture: readonly string[], x: number, y: number): Pattern {
  const out = withGold(chart);
  picture.forEach((line, r) =>
    [...line].forEach((mark, c) => {
      if (mark === "#") out.cells[(y + r) * out.grid.cols + x + c] = GOLD;
    }),
  );
  return out;
}

/** Replaces the chart of one piece in the list by an edit of it. */
export function editPiece(charts: Pattern[], id: string, edit: (chart: Pattern) => Pattern): Pattern[] {
  const at = charts.findIndex((chart) => pieceIdOf(chart) === id);
  charts[at] = edit(charts[at]);
  return charts;
}

/** The jacket in M as the pattern maker saves it, every piece with the user's own note line added. */
export function noteJacket(): Pattern[] {
  return savedGarment(JACKET, { size: "M" }).map((chart) => ({
    ...chart,
    meta: { ...chart.meta, notes: `${chart.meta.notes}\n${USER_NOTE}` },
  }));
}

/** The heart's top-left cell when centred across the Back, at the height of the chest. */
export const heartAt = (back: Pattern) => ({ x: Math.floor((back.grid.cols - 7) / 2), y: 30 });

/** The decorated jacket: the heart centred on the Back's chest. */
export function decoratedJacket(): Pattern[] {
  return editPiece(noteJacket(), "back", (back) => {
    const { x, y } = heartAt(back);
    return draw(back, HEART, x, y);
  });
}

/** The record of a chart, as grading leaves it. */
export const pieceRecord = (chart: Pattern) => chart.extensions[GARMENT_PIECE_KEY] as Record<string, unknown>;
