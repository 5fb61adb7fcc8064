// The leak check's worker messages: the file's bytes (handed over) and the
// copies log go in, the checked copy comes back.
import type { BuyerCopyLogEntry } from "../buyers/log";
import { checkLeakedCopy, type CheckedCopy } from "./check";

export interface LeakCheckRequest {
  readonly bytes: Uint8Array;
  readonly log: readonly BuyerCopyLogEntry[];
}

export type LeakCheckReply = { readonly checked: CheckedCopy } | { readonly error: string };

/** What the worker answers; nothing it meets escapes as an exception. */
export async function answerLeakCheck(request: LeakCheckRequest): Promise<LeakCheckReply> {
  try {
    return { checked: await checkLeakedCopy(request.bytes, request.log) };
  } catch (error) {
    return { error: error instanceof Error ? error.message : String(error) };
  }
}
