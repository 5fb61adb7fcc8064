/**
 * Errors of the render package. Messages of the package's own failures start
 * with "@marrowlace/render: " so a log line names where it came from.
 */
export const RENDER_ERROR_PREFIX = "@marrowlace/render: ";

export type RenderErrorCode = "NO_CANVAS" | "NO_CONTEXT" | "UNKNOWN_BUCKET";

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
