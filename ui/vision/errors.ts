/**
 * Why a vision call failed: "failed" when the operation answered a failure
 * (its message is the operation's own), "stopped" when the worker stopped
 * before answering, "closed" when the client was disposed first.
 */
export type VisionErrorCode = "failed" | "stopped" | "closed";

export const WORKER_STOPPED = "The vision worker stopped.";
export const CLIENT_CLOSED = "Closed.";
export const NO_SKEIN_PHOTO = "No skein photo loaded.";
export const NO_SWATCH_PHOTO = "No swatch photo loaded.";

export class VisionError extends Error {
  override readonly name = "VisionError";

  constructor(
    readonly code: VisionErrorCode,
    message: string,
  ) {
    super(message);
  }
}
