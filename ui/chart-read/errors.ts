export type ChartImportErrorKind = "invalid" | "cancelled" | "noGrid";

/** Why a chart picture could not be read; the message is the engine's own short text. */
export class ChartImportError extends Error {
  override readonly name = "ChartImportError";
  readonly kind: ChartImportErrorKind;

  constructor(kind: ChartImportErrorKind, message: string) {
    super(message);
    this.kind = kind;
  }
}
