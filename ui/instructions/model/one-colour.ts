import type { InstructionResult } from "./types";

/**
 * The result as if worked in one colour: every row one run of the first
 * row's first colour over its whole count, and the colour key that colour's
 * entry alone, counting every cell. Its rows fold where the colours kept
 * them apart, so a writing of it shows the rows that read alike but for
 * their colour changes. A result without rows or colours is returned as it is.
 */
export function oneColourResult(result: InstructionResult): InstructionResult {
  const key = result.rows[0]?.runs[0]?.key;
  const entry = result.header.colorKey.find((colour) => colour.key === key);
  if (key === undefined || !entry) return result;
  const cells = result.header.colorKey.reduce((sum, colour) => sum + colour.cells, 0);
  return {
    ...result,
    header: { ...result.header, colorKey: [{ ...entry, cells }] },
    rows: result.rows.map((row) => ({
      ...row,
      runs: [{ key, count: row.runs.reduce((sum, run) => sum + run.count, 0) }],
    })),
  };
}
