import { CoreError } from "../pattern/errors";
import type { TextContent } from "../features/layers/types";

/**
 * A deep copy of a text record given to a command. Its stamp must hold one
 * key per cell; a placeholder given as nothing is left off.
 */
export function copyTextRecord(text: TextContent): TextContent {
  const stamp = text?.render?.stamp;
  const sized =
    stamp && Number.isInteger(stamp.cols) && Number.isInteger(stamp.rows) && stamp.cols >= 0 && stamp.rows >= 0;
  if (!sized || !(stamp.cells instanceof Uint16Array) || stamp.cells.length !== stamp.cols * stamp.rows) {
    throw new CoreError("INVALID_ARGUMENT", "Text stamp cells length does not match cols × rows.");
  }
  const copy = structuredClone(text) as { -readonly [K in keyof TextContent]: TextContent[K] };
  if (copy.placeholder == null) delete copy.placeholder;
  return copy;
}
