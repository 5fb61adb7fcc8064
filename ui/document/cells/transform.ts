/** Whole-array transforms of row-major cell arrays. */
export type TransformOp = "flipH" | "flipV" | "rotateCW" | "rotateCCW" | "rotate180";

/** The ops `transformCells` knows; record transforms elsewhere also take rotate180. */
export type ArrayTransformOp = Exclude<TransformOp, "rotate180">;

type CellArray = Uint8Array | Uint16Array | Uint32Array | Int32Array | Float64Array;

export function inverseTransform(op: TransformOp): TransformOp {
  if (op === "rotateCW") return "rotateCCW";
  if (op === "rotateCCW") return "rotateCW";
  return op;
}

export function sizeAfterTransform(cols: number, rows: number, op: TransformOp): { cols: number; rows: number } {
  return op === "rotateCW" || op === "rotateCCW" ? { cols: rows, rows: cols } : { cols, rows };
}

/** A new array of the same type with the cells moved by the op. */
export function transformCells<T extends CellArray>(array: T, cols: number, rows: number, op: ArrayTransformOp): T {
  const out = new (array.constructor as new (length: number) => T)(array.length);
  for (let r = 0; r < rows; r++) {
    for (let c = 0; c < cols; c++) {
      const value = array[r * cols + c];
      let target: number;
      switch (op) {
        case "flipH":
          target = r * cols + (cols - 1 - c);
          break;
        case "flipV":
          target = (rows - 1 - r) * cols + c;
          break;
        case "rotateCW":
          target = c * rows + (rows - 1 - r);
          break;
        case "rotateCCW":
          target = (cols - 1 - c) * rows + r;
          break;
      }
      out[target] = value;
    }
  }
  return out;
}
