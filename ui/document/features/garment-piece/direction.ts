// The direction a garment piece's chart is drawn in: which edge its rows
// start from, what its edges are called, and, for a band worked sideways,
// where its stitches start, which edge is sewn on and where it folds.
import type { Gauge, Pattern } from "../../pattern/types";
import { isPlainRecord, ownField } from "./own";
import { garmentPieceRecordOf } from "./piece";

export type ConstructionKind = "bottomUp" | "topDown" | "inRound" | "sidewaysBand";
export type ConstructionEdge = "top" | "bottom" | "left" | "right";
/** What a piece's first and last edges are called. */
export type ConstructionWord = "crown" | "neck" | "brim" | "hem" | "attach" | "free" | "start" | "end";

/** A band folded in two: the chart draws one face, and with `turn` the other face's lines run turned round. */
export interface ConstructionFold {
  /** "rows": the fold runs across the chart's rows, "columns": across its columns. */
  readonly axis: "rows" | "columns";
  /** Where the fold lies, as a share of the chart's rows or columns, strictly between 0 and 1. */
  readonly at: number;
  /** The part that shows when the band is worn. */
  readonly visible: "first" | "last";
  readonly turn: boolean;
}

export interface ConstructionDirection {
  readonly kind: ConstructionKind;
  /** The chart edge the first worked row lies at: "left" for a sideways band, whose rows are the chart's columns. */
  readonly rowsFrom: "bottom" | "top" | "left";
  readonly startLabel: ConstructionWord;
  readonly endLabel: ConstructionWord;
  /** The edge sewn onto the garment; a sideways band always has one. */
  readonly attachEdge?: ConstructionEdge;
  /** A sideways band: the chart edge stitch 1 of every row sits at. */
  readonly stitchesFrom?: "top" | "bottom";
  readonly bandAxis?: "horizontal" | "vertical";
  readonly railAxis?: "rows" | "columns";
  readonly railStart?: "top" | "bottom";
  readonly railReverse?: boolean;
  readonly fold?: ConstructionFold;
}

const EDGES: readonly unknown[] = ["top", "bottom", "left", "right"];
const WORDS: readonly unknown[] = ["crown", "neck", "brim", "hem", "attach", "free", "start", "end"];
const TOP_BOTTOM: readonly unknown[] = ["top", "bottom"];
const AXES: readonly unknown[] = ["rows", "columns"];
const BAND_AXES: readonly unknown[] = ["horizontal", "vertical"];

/** A band worked side to side and sewn on by `attachEdge`; its stitches start at the top only when it is sewn on there. */
export function sidewaysBandDirection(
  attachEdge: ConstructionEdge,
  bandAxis: "horizontal" | "vertical" = "horizontal",
  stitchesFrom: "top" | "bottom" = attachEdge === "top" ? "top" : "bottom",
): ConstructionDirection {
  return {
    kind: "sidewaysBand",
    rowsFrom: "left",
    startLabel: "start",
    endLabel: "end",
    attachEdge,
    stitchesFrom,
    bandAxis,
  };
}

/** The direction a piece is drawn in as worn, by how it is worked; none for a way of working that has none. */
export function constructionForWorked(worked: unknown): ConstructionDirection | undefined {
  switch (worked) {
    case "bottomUp":
      return { kind: "bottomUp", rowsFrom: "bottom", startLabel: "hem", endLabel: "end" };
    case "sideways":
      return sidewaysBandDirection("bottom");
    case "folded":
      return {
        ...sidewaysBandDirection("left", "vertical"),
        fold: { axis: "columns", at: 0.5, visible: "last", turn: true },
      };
    case "rounds":
      return { kind: "inRound", rowsFrom: "top", startLabel: "crown", endLabel: "brim" };
    case "attachedRows":
      return { kind: "topDown", rowsFrom: "top", startLabel: "attach", endLabel: "end" };
    case "edging":
    case "inRound":
    case "round":
      return { kind: "inRound", rowsFrom: "bottom", startLabel: "attach", endLabel: "free" };
    default:
      return undefined;
  }
}

function parseFold(value: unknown): ConstructionFold | undefined {
  if (!isPlainRecord(value)) return undefined;
  const [axis, at, visible, turn] = ["axis", "at", "visible", "turn"].map((key) => ownField(value, key));
  if (!AXES.includes(axis) || typeof at !== "number" || !(at > 0 && at < 1)) return undefined;
  if ((visible !== "first" && visible !== "last") || typeof turn !== "boolean") return undefined;
  return { axis: axis as ConstructionFold["axis"], at, visible, turn };
}

/**
 * A copy of a construction direction read from a chart, or undefined when
 * it is not one a chart can be drawn in: every member present holds one of
 * its values, a band starts its rows at the left and has an attached edge,
 * an axis and a side its stitches start from, and the other kinds start
 * their rows at the top or bottom (bottom-up ones at the bottom, top-down
 * ones at the top).
 */
export function parseConstructionDirection(value: unknown): ConstructionDirection | undefined {
  if (!isPlainRecord(value)) return undefined;
  const field = (key: string): unknown => ownField(value, key);
  const [kind, rowsFrom, startLabel, endLabel] = ["kind", "rowsFrom", "startLabel", "endLabel"].map(field);
  const [attachEdge, stitchesFrom, bandAxis] = ["attachEdge", "stitchesFrom", "bandAxis"].map(field);
  const [railAxis, railStart, railReverse, foldValue] = ["railAxis", "railStart", "railReverse", "fold"].map(field);
  if (railStart !== undefined && !TOP_BOTTOM.includes(railStart)) return undefined;
  if (railAxis !== undefined && !AXES.includes(railAxis)) return undefined;
  if (railReverse !== undefined && typeof railReverse !== "boolean") return undefined;
  if (attachEdge !== undefined && !EDGES.includes(attachEdge)) return undefined;
  if (!WORDS.includes(startLabel) || !WORDS.includes(endLabel)) return undefined;
  const fold = foldValue === undefined ? undefined : parseFold(foldValue);
  if (foldValue !== undefined && !fold) return undefined;
  if (kind === "sidewaysBand") {
    const band =
      rowsFrom === "left" &&
      attachEdge !== undefined &&
      BAND_AXES.includes(bandAxis) &&
      TOP_BOTTOM.includes(stitchesFrom);
    if (!band) return undefined;
  } else {
    const rows =
      kind === "bottomUp"
        ? rowsFrom === "bottom"
        : kind === "topDown"
          ? rowsFrom === "top"
          : kind === "inRound" && TOP_BOTTOM.includes(rowsFrom);
    if (!rows) return undefined;
  }
  return {
    kind: kind as ConstructionKind,
    rowsFrom: rowsFrom as ConstructionDirection["rowsFrom"],
    startLabel: startLabel as ConstructionWord,
    endLabel: endLabel as ConstructionWord,
    ...(attachEdge !== undefined ? { attachEdge: attachEdge as ConstructionEdge } : {}),
    ...(TOP_BOTTOM.includes(stitchesFrom) ? { stitchesFrom: stitchesFrom as "top" | "bottom" } : {}),
    ...(BAND_AXES.includes(bandAxis) ? { bandAxis: bandAxis as "horizontal" | "vertical" } : {}),
    ...(railAxis !== undefined ? { railAxis: railAxis as "rows" | "columns" } : {}),
    ...(railStart !== undefined ? { railStart: railStart as "top" | "bottom" } : {}),
    ...(railReverse !== undefined ? { railReverse: railReverse as boolean } : {}),
    ...(fold ? { fold } : {}),
  };
}

/** The direction of a garment piece charted as worn; undefined for other charts and for a direction that does not parse. */
export function asWornDirection(pattern: Pick<Pattern, "extensions">): ConstructionDirection | undefined {
  const record = garmentPieceRecordOf(pattern.extensions);
  if (ownField(record, "chartOrientation") !== "asWorn") return undefined;
  return parseConstructionDirection(ownField(record, "constructionDirection"));
}

/** The chart-setting commands' name for `asWornDirection`: a sideways band among them has its cells turned. */
export const pieceConstructionDirection = asWornDirection;

/**
 * The gauge the chart's columns and rows are worked at. A sideways band's
 * chart has the piece's rows as its columns, while its stored gauge is the
 * piece's own: the copy swaps stitches and rows, per 4 in and per cell.
 */
export function asWornGauge(pattern: Pick<Pattern, "gauge" | "extensions">): Gauge | undefined {
  const gauge = pattern.gauge;
  if (!gauge || asWornDirection(pattern)?.kind !== "sidewaysBand") return gauge;
  return {
    ...gauge,
    stitchesPer4in: gauge.rowsPer4in,
    rowsPer4in: gauge.stitchesPer4in,
    cellStitches: gauge.cellRows,
    cellRows: gauge.cellStitches,
  };
}
