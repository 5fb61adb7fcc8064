// Which reader warnings become cautions of the import report, and the
// English texts of the import's catalogue keys.
import type { ImportWarning } from "../../document/index";

export interface ImportCaution {
  readonly key: string;
  readonly detail: string;
}

export const PCSTITCH_CAUTIONS: Readonly<Record<string, string>> = {
  skippedSection: "skippedElements",
  truncated: "incomplete",
  capped: "incomplete",
  paletteIndexOutOfRange: "missingColors",
  threadCopiesDisagree: "colorsDisagree",
  nonSquareFabric: "nonSquareFabric",
  unexpectedPadding: "unfamiliar",
  unverifiedVersion: "unfamiliar",
  creditsUnreadable: "creditsBlank",
  transposedGrid: "sizeDisagrees",
  dimensionsDisagree: "sizeDisagrees",
  unverifiedBackstitchSubCell: "outlinePlacement",
  partStitchesMerged: "partStitchesFilled",
  halfStitchSide: "halfStitchSide",
  partStitchDropped: "partStitchDropped",
};

export const YARN_CHART_CAUTIONS: Readonly<Record<string, string>> = {
  skippedSection: "skippedElements",
  threadCopiesDisagree: "colorsDisagree",
  paletteCountMismatch: "unfamiliar",
  unexpectedSeparator: "unfamiliar",
  unexpectedRowHeader: "unfamiliar",
  unverifiedVersion: "unfamiliar",
};

/** One caution per key, in the order of the first warning that gave it, with that warning's detail. */
export function cautionsOf(
  warnings: readonly ImportWarning[],
  table: Readonly<Record<string, string>>,
): ImportCaution[] {
  const out: ImportCaution[] = [];
  for (const w of warnings) {
    const key = Object.prototype.hasOwnProperty.call(table, w.kind) ? table[w.kind] : undefined;
    if (key && !out.some((c) => c.key === key)) out.push({ key, detail: w.detail });
  }
  return out;
}
