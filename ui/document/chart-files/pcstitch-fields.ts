// The newer, length-prefixed layout of cross-stitch chart files. Its reader
// is not built yet: such files are refused with a plain reason rather than
// read half-way.
import { PatReadError } from "./errors";
import type { ImportWarning, PcStitchChart } from "./types";

export function readLengthPrefixed(_bytes: Uint8Array, _from: number, _warnings: ImportWarning[]): PcStitchChart {
  throw new PatReadError("corrupt", "Charts saved in the newer length-prefixed layout cannot be read by this version yet.");
}
