// Garment sets: the piece charts made together, found by their records'
// set id or, without one, by garment and size; and the drafted piece list
// of a set with each piece named in the garment wording.
import { garmentPieceRecordOf, ownField, type Pattern } from "../../document";
import { pieceNameKey } from "../charts";
import { englishGarmentWording, type GarmentWording } from "../wording";
import { rebuildDraft } from "./draft";
import type { GarmentSet, SetPiece } from "./types";

/** The most members a stored record or list may hold, as the drafting input checks allow a map. */
export const MAX_STORED_KEYS = 64;
/** The most elements of a stored list (a closure's snap positions go up to 1,000). */
const MAX_STORED_LIST = 1000;
const MAX_STORED_DEPTH = 3;
const RESERVED = new Set(["__proto__", "constructor", "prototype"]);

/** A chart's garment piece record: version 1 with a string garment and piece id; else nothing. */
export function pieceRecordOf(chart: Pick<Pattern, "extensions">): Readonly<Record<string, unknown>> | undefined {
  const record = garmentPieceRecordOf(chart.extensions);
  if (!record || ownField(record, "version") !== 1) return undefined;
  return typeof ownField(record, "garmentId") === "string" && typeof ownField(record, "pieceId") === "string"
    ? record
    : undefined;
}

/**
 * A stored value copied into records without a prototype, bounded: at most 64 members a record, 1,000
 * elements a list, three levels; nothing for what lies past a bound or is not plain data.
 */
function boundedCopy(value: unknown, depth: number): unknown {
  if (value === null || typeof value === "string" || typeof value === "number" || typeof value === "boolean")
    return value;
  if (typeof value !== "object" || depth <= 0) return undefined;
  if (Array.isArray(value)) {
    if (value.length > MAX_STORED_LIST) return undefined;
    const out: unknown[] = [];
    for (let i = 0; i < value.length; i++) {
      const copy = boundedCopy(ownField(value, String(i)), depth - 1);
      if (copy === undefined) return undefined;
      out.push(copy);
    }
    return out;
  }
  const keys = Object.keys(value);
  if (keys.length > MAX_STORED_KEYS) return undefined;
  const out: Record<string, unknown> = Object.create(null);
  for (const key of keys) {
    if (RESERVED.has(key)) continue;
    const copy = boundedCopy(ownField(value, key), depth - 1);
    if (copy === undefined) return undefined;
    out[key] = copy;
  }
  return out;
}

/** The set a record belongs to: its set id, else its garment and size joined with "|". */
export function pieceSetOf(record: Readonly<Record<string, unknown>>): GarmentSet {
  const garmentId = String(ownField(record, "garmentId") ?? "");
  const sizeValue = ownField(record, "size");
  const size = typeof sizeValue === "string" ? sizeValue : "";
  const setIdValue = ownField(record, "setId");
  const setId = typeof setIdValue === "string" && setIdValue !== "" ? setIdValue : undefined;
  const stored = ownField(record, "input");
  const input =
    typeof stored === "object" && stored !== null && !Array.isArray(stored)
      ? (boundedCopy(stored, MAX_STORED_DEPTH) as Readonly<Record<string, unknown>> | undefined)
      : undefined;
  return {
    key: setId ?? `${garmentId}|${size}`,
    garmentId,
    size,
    ...(setId !== undefined && { setId }),
    ...(input !== undefined && { input }),
  };
}

/** Whether a chart belongs to a set: the same set id, or without set ids the same garment and size. */
export function inSet(chart: Pick<Pattern, "extensions">, set: GarmentSet): boolean {
  const record = pieceRecordOf(chart);
  if (!record) return false;
  const setId = ownField(record, "setId");
  if (set.setId !== undefined) return setId === set.setId;
  return (
    (typeof setId !== "string" || setId === "") &&
    ownField(record, "garmentId") === set.garmentId &&
    ownField(record, "size") === set.size
  );
}

/** The drafted pieces of a set, each named in the garment wording; nothing when the set cannot be drafted. */
export function garmentSetPieces(
  set: GarmentSet,
  wording: GarmentWording = englishGarmentWording,
): SetPiece[] | undefined {
  const rebuilt = rebuildDraft(set, false, wording);
  return rebuilt?.draft.pieces.map((piece) => ({
    id: piece.id,
    name: wording.text(pieceNameKey(set.garmentId, piece.id, piece.sleeveSide)),
    qty: piece.qty,
  }));
}
