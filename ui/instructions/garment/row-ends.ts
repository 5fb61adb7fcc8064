// What a garment row says around its stitches: the mark before it (the bust
// row, where a pocket opening starts and closes), how its piece ends, the
// landmarks it reaches in inches, and what a dividing row leaves for the
// pieces worked after it.
import type { InstructionRow, PieceLead, PieceRecord } from "../model/types";
import type { GarmentContext } from "./context";
import { half } from "./header";
import type { GarmentRowKey } from "./row-wording";

/** The record's landmarks a row can reach, each with its sentence. */
const LANDMARKS: Readonly<Record<string, GarmentRowKey>> = {
  underarm: "landmark.underarm",
  armholeTop: "landmark.armholeTop",
  knee: "landmark.knee",
  fork: "landmark.fork",
  seat: "landmark.seat",
  backRise: "landmark.backRise",
  scarfZoneEnd: "landmark.scarfZoneEnd",
};

const lowerFirst = (name: string) => name.charAt(0).toLowerCase() + name.slice(1);

export const piecesOf = (ctx: GarmentContext): readonly PieceRecord[] => ctx.result.header.pieces ?? [];

/** A piece's name as it stands inside a sentence: first letter lower-cased, escaped or masked. */
export function pieceWord(ctx: GarmentContext, index: number): string {
  return ctx.name(lowerFirst(piecesOf(ctx)[index]?.name ?? ""));
}

/** How a piece's first row starts. */
export function leadOf(ctx: GarmentContext, index: number): PieceLead | undefined {
  const piece = piecesOf(ctx)[index];
  return piece ? ctx.result.rows[piece.rowStart]?.lead : undefined;
}

/** The merge that starts the piece after `piece`, when it joins this one. */
function mergeAfter(ctx: GarmentContext, piece: number | undefined) {
  if (piece === undefined) return undefined;
  const lead = leadOf(ctx, piece + 1);
  return lead?.kind === "merge" && lead.parents.includes(piece) ? lead : undefined;
}

/** The side a row is worked on, as the wording names it; the right side when the row has none. */
export const sideWord = (ctx: GarmentContext, row: InstructionRow) => ctx.wording.side[row.side ?? "RS"];

/** The words before a row's colon: the bust row, and the rows a pocket opening starts and closes on. */
export function rowMark(ctx: GarmentContext, row: InstructionRow): string {
  const { bust, slitRows } = ctx.garment;
  if (bust && !bust.passes && row.number === bust.row) return ctx.say("mark.bust");
  if (slitRows) {
    if (row.number === slitRows[0] && row.lead?.kind === "continue" && row.divide) return ctx.say("mark.pocketOpens");
    if (row.number === slitRows[1] + 1 && row.lead?.kind === "merge") return ctx.say("mark.pocketCloses");
  }
  return "";
}

/**
 * How a piece ends on this row: fastened off, or kept on the hook when the
 * piece after it starts by working across this one first.
 */
export function endText(ctx: GarmentContext, row: InstructionRow): string {
  if (row.end === "fastenOff") return ctx.say("end.fasten");
  if (row.end !== "hold") return "";
  return mergeAfter(ctx, row.piece)?.parents[0] === row.piece ? ctx.say("end.keep") : ctx.say("end.fasten");
}

/** The row's height in inches, to the nearest half, when the gauge says how tall a row is. */
export function inchesAt(ctx: GarmentContext, number: number): string | undefined {
  const rows = ctx.garment.gauge?.rowsPer4in ?? 0;
  return rows > 0 ? half((number * 4) / rows) : undefined;
}

/**
 * The landmarks a row reaches, with the side it ends on: the record's own
 * (not on the parts of a split), the top of a pocket opening, and the last
 * row of the chart. None without a gauge.
 */
export function landmarkTexts(ctx: GarmentContext, row: InstructionRow): string[] {
  const piece = row.piece === undefined ? undefined : piecesOf(ctx)[row.piece];
  const keys: GarmentRowKey[] = [];
  if (piece?.parents.length !== 1) {
    for (const mark of ctx.garment.landmarks ?? []) {
      const key = Object.prototype.hasOwnProperty.call(LANDMARKS, mark.id) ? LANDMARKS[mark.id] : undefined;
      if (key && mark.row === row.number) keys.push(key);
    }
  }
  const slit = ctx.garment.slitRows;
  if (slit && row.number === slit[1] && row.end === "hold" && mergeAfter(ctx, row.piece))
    keys.push("landmark.pocketTop");
  if (row.end === "fastenOff" && row.number === ctx.result.header.chartRows) keys.push("landmark.last");
  const inches = keys.length > 0 ? inchesAt(ctx, row.number) : undefined;
  if (inches === undefined) return [];
  const alternating = ctx.result.header.settings.rowOrder === "alternating";
  const ending = alternating && row.side ? ctx.say("landmark.ending", { side: sideWord(ctx, row) }) : "";
  return keys.map((key) => ctx.say(key, { inches, ending }));
}

/**
 * What a dividing row says of the stitches it leaves: a marker where the
 * next piece joins right after it, else the pieces made from them, and for
 * a shoulder across a neck how many of them are the neck.
 */
export function divideTail(ctx: GarmentContext, row: InstructionRow): string {
  const { leave, later } = row.divide!;
  const marked = later.some((q) => {
    const lead = leadOf(ctx, q);
    return lead?.kind === "join" && lead.after === row.piece && lead.skip === 0;
  });
  if (marked) return ctx.say("tail.divideMarker", { count: leave });
  const names = later.map((q) => pieceWord(ctx, q)).join(" and the ");
  const pieces = piecesOf(ctx);
  const only = later.length === 1 ? pieces[later[0]] : undefined;
  if (only && /shoulder/i.test(only.name)) {
    const s = ctx.result.rows[only.rowStart]?.shaping;
    const shoulder = only.firstTotal + (s ? s.startDec + s.endDec - s.startInc - s.endInc : 0);
    const neck = leave - shoulder;
    if (neck > 0) return ctx.say("tail.divideNeck", { count: leave, neck, names, shoulder });
  }
  return ctx.say(later.length === 1 ? "tail.divideOne" : "tail.divideMany", { count: leave, names });
}
