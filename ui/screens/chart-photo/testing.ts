// Tests only: key entries and reads made by hand.
import type { ChartKeyEntry, ChartRead } from "../../chart-read";
import { readOfJoined } from "./model";

export const keyEntry = (fields: Partial<ChartKeyEntry> = {}): ChartKeyEntry => ({
  symbolBitmap: null,
  color: { r: 10, g: 20, b: 30 },
  fromKey: true,
  count: 1,
  ...fields,
});

/** A read of `cols` x `rows` with the given cells, confidences and key. */
export function handRead(
  cols: number,
  rows: number,
  cells: readonly number[],
  confidence: readonly number[],
  key: readonly ChartKeyEntry[],
): ChartRead {
  return readOfJoined({
    cols,
    rows,
    cells: Int16Array.from(cells),
    confidence: Float32Array.from(confidence),
    key,
    report: { direction: null, order: [0], links: [], unplaced: [] },
  });
}
