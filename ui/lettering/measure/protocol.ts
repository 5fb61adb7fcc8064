import type { FontMeasureFacts } from "../../fonts";
import { openOutlineFont } from "../../fonts/parser";
import { measureOutlineFont } from "./readability";

export interface MeasureRequest {
  readonly id: number;
  readonly bytes: Uint8Array;
}

export type MeasureReply =
  | { readonly id: number; readonly facts: FontMeasureFacts }
  | { readonly id: number; readonly error: string };

const MAX_ERROR = 160;

/** Opens font bytes (font id "measure") and measures them; an unreadable file throws. */
const measureFontBytes = (bytes: Uint8Array): FontMeasureFacts =>
  measureOutlineFont(openOutlineFont(bytes, { id: "measure" }));

/** The measuring worker's answer: the font's facts, or its error's message cut to 160 characters ("unreadable" when it has none). */
export function answerMeasureRequest(request: MeasureRequest): MeasureReply {
  try {
    return { id: request.id, facts: measureFontBytes(request.bytes) };
  } catch (error) {
    const message = error instanceof Error ? error.message : "";
    return { id: request.id, error: message.slice(0, MAX_ERROR) || "unreadable" };
  }
}
