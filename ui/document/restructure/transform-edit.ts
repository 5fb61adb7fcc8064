import { inverseTransform, sizeAfterTransform, transformCells, type ArrayTransformOp } from "../cells/transform";
import type { DocumentChange, DocumentEdit, DocumentState } from "../edits/types";
import { featureSnapshot, restoreFeatures, type FeatureSnapshot } from "../features/snapshot";
import type { Pattern } from "../pattern/types";
import { moveChart, transformMove } from "./move-features";

function transformChart(pattern: Pattern, op: ArrayTransformOp): void {
  const { cols, rows } = pattern.grid;
  const cells = transformCells(pattern.cells, cols, rows, op);
  moveChart(pattern, cells, { ...pattern.grid, ...sizeAfterTransform(cols, rows, op) }, transformMove(op, cols, rows));
}

/**
 * The whole chart flipped or turned a quarter, with every chart-shaped
 * record. Undo turns it back and then puts back the feature values from
 * before, so text layers that a flip made into stitches, and anything a
 * record could not carry, return exactly.
 */
export class TransformEdit implements DocumentEdit {
  readonly structural = true;
  private before: FeatureSnapshot | undefined;

  constructor(readonly op: ArrayTransformOp) {}

  reapply({ pattern }: DocumentState): void {
    this.before = featureSnapshot(pattern);
    transformChart(pattern, this.op);
  }

  revert({ pattern }: DocumentState): void {
    transformChart(pattern, inverseTransform(this.op) as ArrayTransformOp);
    if (this.before) restoreFeatures(pattern, this.before);
  }

  describe(changes: DocumentChange[]): void {
    changes.push({ kind: "grid" });
  }
}
