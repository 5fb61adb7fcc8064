// The dispatcher: one request in, one reply out, against the state kept
// since the last start. The vision worker runs one; the client runs one on
// the interface thread where there is no worker.
import { MAX_FAILURE_CHARS, PHOTO_OF_OP, START_OF_PHOTO, isVisionOp, type VisionReply } from "./protocol";
import { VISION_OPERATIONS } from "./operations";
import { loadedSkein, loadedSwatch, type VisionOperationTable, type VisionState } from "./state";

/** A request as the dispatcher takes it: any operation name, with that operation's fields. */
export type DispatchedRequest = { readonly rid: number; readonly op: string } & object;

export interface VisionDispatcher {
  /** Runs the request's operation; never throws. */
  handle(request: DispatchedRequest): VisionReply;
}

/** An exception's message, at most `MAX_FAILURE_CHARS` characters. */
function failureMessage(error: unknown): string {
  let text: string;
  try {
    text = error instanceof Error ? error.message : String(error);
  } catch {
    text = "The vision operation failed.";
  }
  return text.slice(0, MAX_FAILURE_CHARS);
}

/** Fails a request for a photo's operation when that photo has not been loaded. */
function checkPhotoLoaded(op: string, state: VisionState): void {
  if (!isVisionOp(op)) return;
  const photo = PHOTO_OF_OP[op];
  if (op === START_OF_PHOTO[photo]) return;
  if (photo === "skein") loadedSkein(state);
  else loadedSwatch(state);
}

/**
 * A dispatcher with its own state over the operations (the readers' by
 * default). Each request runs synchronously; any exception becomes a
 * failure reply.
 */
export function createVisionDispatcher(operations: VisionOperationTable = VISION_OPERATIONS): VisionDispatcher {
  const state: VisionState = { skein: null, swatch: null, swatchGrey: new Map() };
  return {
    handle(request) {
      const { rid, op } = request;
      try {
        checkPhotoLoaded(op, state);
        const run = Object.prototype.hasOwnProperty.call(operations, op) ? operations[op] : undefined;
        if (!run) throw new Error(`Unknown vision operation "${String(op).slice(0, 40)}".`);
        return {
          rid,
          ok: true,
          value: (run as (request: DispatchedRequest, state: VisionState) => unknown)(request, state),
        };
      } catch (error) {
        return { rid, ok: false, message: failureMessage(error) };
      }
    },
  };
}
