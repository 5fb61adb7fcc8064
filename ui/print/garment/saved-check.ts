// Whether the saved pieces of a garment still are the garment the pattern
// maker drafted: the garment is drafted again from the saved records and
// every saved piece compared with its twin. The measurement sheet and the
// making notes of the current size print from that redraft.
import { isPlainRecord, plainCopy, type Pattern } from "../../document";
import { draftGarment, type GarmentChartSet, type GarmentEngine, type GarmentInput } from "../../garments";
import {
  bustPairs,
  draftedCharts,
  garmentOf,
  field,
  MAX_PIECE_QUANTITY,
  recordOf,
  sameCells,
  sameWorking,
  SHAPING_FIELDS,
  wholeIn,
  withoutPieces,
  withQty,
  type SavedChart,
  type SavedPiece,
} from "./pieces";
import { sameStable } from "./stable-form";

export interface SavedGarmentOptions {
  /** Saved pieces may be fewer than the drafted ones; the redraft keeps them all. */
  readonly allowPartial?: boolean;
  /** Drafted pieces the garment no longer has are dropped from the redraft. */
  readonly allowRemovedPieces?: boolean;
  /** A piece may be made another number of times (1 to 10000). */
  readonly allowQuantityEdits?: boolean;
}

export interface SavedGarmentCheck {
  /** The redrafted garment, with removed pieces dropped and the saved quantities and names. */
  readonly made: GarmentChartSet;
  /** No saved drafting input was found: the garment was drafted from its size alone. */
  readonly standardBasis: boolean;
  /** Some saved piece's stitch or row gauge differs from its redrafted twin. */
  readonly editedGauge: boolean;
}

/** The record fields a saved piece must hold as drafted. */
const SAME_FIELDS = [...SHAPING_FIELDS, "qty", "frontNeckAttachment", "roundOpening", "notches", "chartZones"];

/** The garment of the first record and every piece of it, or null when a piece is missing or of another garment. */
function savedPieces(
  pieces: readonly SavedPiece[],
): { engine: GarmentEngine; size: string; saved: SavedChart[] } | null {
  if (pieces.length === 0 || pieces.some((chart) => !chart)) return null;
  const charts = pieces as readonly Pattern[];
  const first = recordOf(charts[0]);
  if (!first || field(first, "version") !== 1) return null;
  const garment = garmentOf(first);
  if (!garment) return null;
  const { engine, garmentId, size } = garment;
  const saved: SavedChart[] = [];
  for (const chart of charts) {
    const record = recordOf(chart);
    if (!record || field(record, "version") !== 1) return null;
    if (field(record, "garmentId") !== garmentId || field(record, "size") !== size) return null;
    const pieceId = field(record, "pieceId");
    if (typeof pieceId !== "string") return null;
    saved.push({ chart, record, pieceId });
  }
  return { engine, size, saved };
}

/** The first saved input, when every record that has one holds the same for this size; null when they disagree. */
function savedInput(saved: readonly SavedChart[], size: string): Record<string, unknown> | undefined | null {
  const found = saved.map(({ record }) => field(record, "input")).filter((input) => input !== undefined);
  if (found.length === 0) return undefined;
  const input = found[0];
  if (!isPlainRecord(input) || field(input, "size") !== size) return null;
  return found.every((other) => sameStable(other, input)) ? (plainCopy(input) as Record<string, unknown>) : null;
}

/** A saved piece against its redrafted twin; "gauge" when it matches but for its stitch or row gauge. */
function compare(
  { chart, record }: SavedChart,
  drafted: Pattern | undefined,
  options: SavedGarmentOptions,
): "same" | "gauge" | null {
  if (!drafted) return null;
  const twin = recordOf(drafted)!;
  if (options.allowQuantityEdits && !wholeIn(field(record, "qty"), 1, MAX_PIECE_QUANTITY)) return null;
  if (!sameWorking(chart, drafted)) return null;
  for (const key of SAME_FIELDS) {
    if (key === "qty" && options.allowQuantityEdits) continue;
    if (!sameStable(field(record, key), field(twin, key))) return null;
  }
  if ((field(record, "plainRows") ? 1 : 0) !== (field(twin, "plainRows") ? 1 : 0)) return null;
  if (!sameCells(chart, drafted)) return null;
  const gauge = chart.gauge;
  const draftedGauge = drafted.gauge;
  return gauge?.stitchesPer4in === draftedGauge?.stitchesPer4in && gauge?.rowsPer4in === draftedGauge?.rowsPer4in
    ? "same"
    : "gauge";
}

/** The redraft as the saved garment has it: removed pieces dropped, the saved quantities and names taken. */
function asSaved(
  made: GarmentChartSet,
  saved: ReadonlyMap<string, SavedChart>,
  removePieces: boolean,
): GarmentChartSet {
  const removed = new Set(removePieces ? [...draftedCharts(made).keys()].filter((id) => !saved.has(id)) : []);
  const assembly = removed.size > 0 ? withoutPieces(made.patterns.assembly, removed) : made.patterns.assembly;
  const qtyOf = (id: string | undefined) => {
    const twin = id === undefined ? undefined : saved.get(id);
    return twin && (field(twin.record, "qty") as number);
  };
  const draftPieces = made.draft.pieces
    .filter((piece) => !removed.has(piece.id))
    .map((piece) => withQty(piece, qtyOf(piece.id) ?? piece.qty));
  const rows = assembly.pieces.map((row) => {
    const twin = row.pieceId === undefined ? undefined : saved.get(row.pieceId);
    if (!twin) return row;
    const name = field(twin.record, "pieceName");
    return { ...row, qty: qtyOf(row.pieceId)!, ...(typeof name === "string" && name.trim() !== "" && { name }) };
  });
  return {
    ...made,
    draft: {
      ...made.draft,
      pieces: draftPieces,
      pieceCount: draftPieces.reduce((sum, piece) => sum + piece.qty, 0),
    },
    patterns: {
      ...made.patterns,
      assembly: { ...assembly, pieces: rows },
      pieces: made.patterns.pieces.filter(({ piece }) => !removed.has(piece.id)),
    },
  };
}

/**
 * The saved pieces checked against the garment drafted again from their records, or null when they do not
 * match a verified draft. Cell colours are not compared (artwork on a piece is allowed), a changed stitch or
 * row gauge is allowed and reported. Never throws: anything that goes wrong is null.
 */
export function checkSavedGarment(
  pieces: readonly SavedPiece[],
  options: SavedGarmentOptions = {},
): SavedGarmentCheck | null {
  try {
    const garment = savedPieces(pieces);
    if (!garment) return null;
    const { engine, size, saved } = garment;
    const input = savedInput(saved, size);
    if (input === null) return null;
    // Without a saved input the standard draft of the size is drawn as the saved charts are, as worn or not,
    // so that it can match them.
    const orientation = field(saved[0].record, "chartOrientation") === "asWorn" ? { chartOrientation: "asWorn" } : {};
    const redraft = (input ?? { size, ...orientation }) as unknown as GarmentInput;
    const made = draftGarment(engine, redraft, {}, { exportMetadata: true });
    const drafted = draftedCharts(made);
    const loose = options.allowPartial === true || options.allowRemovedPieces === true;
    if (!loose && drafted.size !== saved.length) return null;
    const byId = new Map(saved.map((piece) => [piece.pieceId, piece]));
    if (byId.size !== saved.length) return null;
    if (loose && bustPairs(made).some(([main, bust]) => byId.has(main) !== byId.has(bust))) return null;
    let editedGauge = false;
    for (const piece of saved) {
      const result = compare(piece, drafted.get(piece.pieceId), options);
      if (result === null) return null;
      if (result === "gauge") editedGauge = true;
    }
    return {
      made: asSaved(made, byId, options.allowRemovedPieces === true),
      standardBasis: input === undefined,
      editedGauge,
    };
  } catch {
    return null;
  }
}
