import type { StartCorner } from "../../document";
import type { C2CPhase, ChartCell, CornerId, CornerMarker, EdgeId, RowDirection } from "../model/types";

/** Tiles on diagonal `index` (from 0) of a chart: 0 outside the chart. */
export function diagonalLength(rows: number, cols: number, index: number): number {
  if (index < 0 || index > rows + cols - 2) return 0;
  return Math.min(index, cols - 1, rows - 1, rows + cols - 2 - index) + 1;
}

/**
 * The frame a corner-to-corner chart is worked in. Cells are indexed by i,
 * the distance from the start row edge, and f, the distance from the start
 * side; diagonal d holds the cells with i + f = d.
 */
export interface C2CFrame {
  readonly rows: number;
  readonly cols: number;
  readonly startRowEdge: "top" | "bottom";
  readonly farRowEdge: "top" | "bottom";
  readonly startSide: "left" | "right";
  readonly farSide: "left" | "right";
}

export function c2cFrame(rows: number, cols: number, startCorner: StartCorner): C2CFrame {
  const bottom = startCorner === "bottomRight" || startCorner === "bottomLeft";
  const right = startCorner === "bottomRight" || startCorner === "topRight";
  return {
    rows,
    cols,
    startRowEdge: bottom ? "bottom" : "top",
    farRowEdge: bottom ? "top" : "bottom",
    startSide: right ? "right" : "left",
    farSide: right ? "left" : "right",
  };
}

export function frameCell(frame: C2CFrame, i: number, f: number): ChartCell {
  return {
    row: frame.startRowEdge === "bottom" ? frame.rows - 1 - i : i,
    col: frame.startSide === "right" ? frame.cols - 1 - f : f,
  };
}

function cornerOf(rowEdge: "top" | "bottom", side: "left" | "right"): CornerId {
  return `${rowEdge}${side === "left" ? "Left" : "Right"}` as CornerId;
}

const FORWARD_DIRECTION: Readonly<Record<StartCorner, RowDirection>> = {
  bottomRight: "upRight",
  bottomLeft: "upLeft",
  topRight: "downRight",
  topLeft: "downLeft",
};
const OPPOSITE: Readonly<Partial<Record<RowDirection, RowDirection>>> = {
  upRight: "downLeft",
  downLeft: "upRight",
  upLeft: "downRight",
  downRight: "upLeft",
};

/** Whether even rows run away from the start row edge (odd rows run the other way). */
export function evenRowsRunForward(startCorner: StartCorner, leftHanded: boolean): boolean {
  return (startCorner === "bottomRight" || startCorner === "topLeft") !== leftHanded;
}

export function diagonalDirection(startCorner: StartCorner, forward: boolean): RowDirection {
  return forward ? FORWARD_DIRECTION[startCorner] : OPPOSITE[FORWARD_DIRECTION[startCorner]]!;
}

/** One diagonal as it is worked: its cells (by i) in working order, its ends and its phase. */
export interface DiagonalPlan {
  readonly index: number;
  readonly iFirst: number;
  readonly iStep: 1 | -1;
  readonly length: number;
  readonly forward: boolean;
  readonly startEdge: EdgeId;
  readonly phase: C2CPhase;
}

export function planDiagonal(frame: C2CFrame, index: number, evenForward: boolean): DiagonalPlan {
  const number = index + 1;
  const forward = number % 2 === 0 ? evenForward : !evenForward;
  const iLo = Math.max(0, index - (frame.cols - 1));
  const iHi = Math.min(index, frame.rows - 1);
  // A: the low-i end still lies on the start row edge; B: the high-i end still lies on the start side.
  const a = index <= frame.cols - 1;
  const b = index <= frame.rows - 1;
  const lowEdge = a ? frame.startRowEdge : frame.farSide;
  const highEdge = b ? frame.startSide : frame.farRowEdge;
  let phase: C2CPhase;
  if (number === 1) phase = "first";
  else if (a && b) phase = "increase";
  else if (!a && !b) phase = "decrease";
  else phase = (forward ? a : b) ? "incDec" : "decInc";
  return {
    index,
    iFirst: forward ? iLo : iHi,
    iStep: forward ? 1 : -1,
    length: iHi - iLo + 1,
    forward,
    startEdge: forward ? lowEdge : highEdge,
    phase,
  };
}

/**
 * The corner marker of diagonal `index` (none on the last diagonal): the
 * corners it reaches and the edges along which the next diagonal grows and
 * shrinks.
 */
export function cornerMarkerAt(frame: C2CFrame, index: number): CornerMarker | undefined {
  const { rows, cols } = frame;
  if (index >= rows + cols - 2) return undefined;
  const corners: CornerId[] = [];
  if (index === cols - 1) corners.push(cornerOf(frame.startRowEdge, frame.farSide));
  if (index === rows - 1) corners.push(cornerOf(frame.farRowEdge, frame.startSide));
  if (corners.length === 0) return undefined;
  const increaseEdges: EdgeId[] = [];
  const decreaseEdges: EdgeId[] = [];
  if (index + 1 <= cols - 1) increaseEdges.push(frame.startRowEdge);
  else decreaseEdges.push(frame.farSide);
  if (index + 1 <= rows - 1) increaseEdges.push(frame.startSide);
  else decreaseEdges.push(frame.farRowEdge);
  return { corners, increaseEdges, decreaseEdges };
}

/** The corner markers of a rectangular chart by row number, without writing its rows. */
export function c2cCornerMarkers(
  rows: number,
  cols: number,
  startCorner: StartCorner,
): { readonly row: number; readonly marker: CornerMarker }[] {
  const frame = c2cFrame(rows, cols, startCorner);
  const indices = [...new Set([cols - 1, rows - 1])].sort((x, y) => x - y);
  const markers: { row: number; marker: CornerMarker }[] = [];
  for (const index of indices) {
    const marker = cornerMarkerAt(frame, index);
    if (marker) markers.push({ row: index + 1, marker });
  }
  return markers;
}
