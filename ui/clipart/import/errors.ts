// Why a graphic of the user's own could not be brought in, and the limits
// it is held to.

export const GRAPHIC_IMPORT_ERROR_KINDS = ["format", "tooBig", "unreadable", "empty", "convert"] as const;
export type GraphicImportErrorKind = (typeof GRAPHIC_IMPORT_ERROR_KINDS)[number];

/** A refusal of one of the five kinds; its text is the catalogue's "clipart.import.error.{kind}". */
export class GraphicImportError extends Error {
  override readonly name = "GraphicImportError";

  constructor(readonly kind: GraphicImportErrorKind) {
    super(`graphic refused: ${kind}`);
  }
}

export const isGraphicImportError = (error: unknown): error is GraphicImportError =>
  error instanceof GraphicImportError;

/** The catalogue key of a failure: its own kind, or `fallback` for anything unexpected. */
export function graphicErrorKey(error: unknown, fallback: "unreadable" | "convert"): string {
  return `clipart.import.error.${isGraphicImportError(error) ? error.kind : fallback}`;
}

/** Largest graphic file: 10 MiB. */
export const MAX_GRAPHIC_FILE_BYTES = 10_485_760;
export const MAX_GRAPHIC_SIDE = 16_384;
export const MAX_GRAPHIC_PIXELS = 16_000_000;
export const MAX_SVG_CHARACTERS = 2_097_152;
export const MAX_SVG_ELEMENTS = 10_000;
export const MAX_SVG_DEPTH = 64;
/** The longer side a graphic is loaded at. */
export const GRAPHIC_WORKING_SIDE = 512;
export const GRAPHIC_EXTENSIONS = ["png", "jpg", "jpeg", "webp", "svg"] as const;

/** Sides of a picture or drawing: "unreadable" unless finite and above 0, "tooBig" beyond the side and pixel limits. */
export function checkGraphicSides(width: number, height: number): void {
  if (!(Number.isFinite(width) && Number.isFinite(height) && width > 0 && height > 0))
    throw new GraphicImportError("unreadable");
  if (width > MAX_GRAPHIC_SIDE || height > MAX_GRAPHIC_SIDE || width * height > MAX_GRAPHIC_PIXELS)
    throw new GraphicImportError("tooBig");
}
