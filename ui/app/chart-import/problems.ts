// Why an import was refused, and the text that says so: apart from the
// readers, which load with the first import.
export type ChartFileProblem =
  | "lockedChartFile"
  | "photoshopPattern"
  | "notAChartFile"
  | "tooBig"
  | "badGrid"
  | "damaged"
  | "unreadable";
export type Translate = (key: string, values?: Readonly<Record<string, string | number>>) => string;

/** Why an import was refused; "damaged" may carry the reader's `reason`. */
export class ChartFileError extends Error {
  override readonly name = "ChartFileError";
  constructor(
    readonly problem: ChartFileProblem,
    readonly vars: Readonly<Record<string, string>> = {},
  ) {
    super(`Chart import refused: ${problem}`);
  }
}

/** The text shown for a failed import. */
export function chartImportProblemText(translate: Translate, error: unknown): string {
  if (!(error instanceof ChartFileError)) return translate("chartImport.error.unreadable");
  if (error.problem === "damaged" && error.vars.reason)
    return translate("chartImport.error.unverified", { reason: error.vars.reason });
  return translate(`chartImport.error.${error.problem}`, { max: 32, ...error.vars });
}
