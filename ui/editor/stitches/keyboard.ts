// The part-stitch and backstitch tools at the keyboard cursor (Enter or
// Space on the canvas): what a tap at the cell's top-left would do.
import type { CellPoint } from "../../render";
import type { EditorCore } from "../core/core";
import { blockedEdit } from "../gateway/editability";
import { finishBackstitchAt, setBackstitchAnchor } from "./backstitch";
import { placeFractional } from "./fractional";

/**
 * The fractional tool places its kind in the cell's top-left quarter. The
 * backstitch tool anchors a chain at the cell's top-left lattice point, and
 * later presses draw a line from the anchor to it (the anchor moves on
 * while chaining, else it is dropped); without a colour they draw nothing
 * and keep the anchor. False for other tools.
 */
export function stitchAtCursor(core: EditorCore, cell: CellPoint): boolean {
  const { tool, backstitchAnchor: anchor, currentKey: key } = core.ui;
  if (tool !== "fractional" && tool !== "backstitch") return false;
  if (blockedEdit(core)) return true;
  const corner = { x: 2 * cell.col, y: 2 * cell.row };
  if (tool === "fractional") placeFractional(core, cell, 0, false);
  else if (!anchor) setBackstitchAnchor(core, corner);
  else if (key !== 0) finishBackstitchAt(core, anchor, corner, key);
  return true;
}
