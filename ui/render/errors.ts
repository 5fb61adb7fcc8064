/**
 * Errors of the render package. Messages of the package's own failures start
 * with "@marrowlace/render: " so a log line names where it came from.
 */
export const RENDER_ERROR_PREFIX = "@marrowlace/render: ";

/**
 * NO_CANVAS, NO_CONTEXT: the platform gave no canvas or 2D context.
 * UNKNOWN_BUCKET: a tile was stored under a zoom key never ensured.
 * ENCODE_FAILED: a page canvas produced no encoded picture.
 */
export type RenderErrorCode = "NO_CANVAS" | "NO_CONTEXT" | "UNKNOWN_BUCKET" | "ENCODE_FAILED";

export class RenderError extends Error {
  override readonly name = "RenderError";
  constructor(
    readonly code: RenderErrorCode,
    message: string,
  ) {
    super(message);
  }
}

/** A label function was asked for a position that is not a non-negative integer. */
export class LabelRangeError extends RangeError {
  override readonly name = "LabelRangeError";
}
