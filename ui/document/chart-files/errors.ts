export type PatReadErrorKind = "tooBig" | "notAChartFile" | "badGrid" | "corrupt";
export type ChartReadErrorKind = "tooBig" | "obfuscated" | "notAChartFile" | "badGrid" | "corrupt";

/** A cross-stitch chart file the reader refuses. */
export class PatReadError extends Error {
  override readonly name = "PatReadError";
  constructor(
    readonly kind: PatReadErrorKind,
    message: string,
  ) {
    super(message);
  }
}

/** A yarn chart file the reader refuses. */
export class ChartReadError extends Error {
  override readonly name = "ChartReadError";
  constructor(
    readonly kind: ChartReadErrorKind,
    message: string,
  ) {
    super(message);
  }
}
