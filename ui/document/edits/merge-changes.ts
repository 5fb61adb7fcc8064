import { unionRect } from "../../base/vocabulary";
import type { DocumentChange } from "./types";

const MAX_CELL_RECORDS = 32;

/**
 * The list listeners receive: cells records first (dropped when the grid
 * changed, folded into one past 32), then one record per other kind.
 */
export function mergeChanges(changes: readonly DocumentChange[]): DocumentChange[] {
  let cells: Extract<DocumentChange, { kind: "cells" }>[] = [];
  const others: DocumentChange["kind"][] = [];
  for (const change of changes) {
    if (change.kind === "cells") cells.push(change);
    else if (!others.includes(change.kind)) others.push(change.kind);
  }
  if (others.includes("grid")) cells = [];
  else if (cells.length > MAX_CELL_RECORDS) {
    cells = [{ kind: "cells", dirty: cells.reduce((acc, c) => unionRect(acc, c.dirty), cells[0].dirty) }];
  }
  return [...cells, ...others.map((kind) => ({ kind }) as DocumentChange)];
}
