// The finished-look picture worker's messages: one chart drawn per message,
// its pixels handed back, and its PNG file too when asked for (encoded where
// it was drawn: a large picture's pixels then never pass through a canvas of
// the interface thread, whose copy and encoding take hundreds of
// milliseconds).
import type { RgbaPicture } from "../../render";
import { renderFinishedLook, type FinishedChart, type FinishedLookDrawOptions } from "./picture";

export interface FinishedPictureRequest {
  readonly chart: FinishedChart;
  readonly cellPx: number;
  readonly options: FinishedLookDrawOptions & { readonly maxSide?: number };
  /** Asks for the picture's PNG file as well. */
  readonly png?: boolean;
}

export type FinishedPictureReply =
  | {
      readonly ok: true;
      readonly width: number;
      readonly height: number;
      readonly data: Uint8ClampedArray;
      readonly cellPx: number;
      readonly downscaled: boolean;
      /** The PNG file, when asked for and encoded. */
      readonly png?: Uint8Array;
    }
  | { readonly ok: false; readonly message: string };

export function answerFinishedPicture(request: FinishedPictureRequest): FinishedPictureReply {
  try {
    const { image, cellPx, downscaled } = renderFinishedLook(request.chart, request.cellPx, request.options);
    return { ok: true, width: image.width, height: image.height, data: image.data, cellPx, downscaled };
  } catch (error) {
    return { ok: false, message: error instanceof Error ? error.message : String(error) };
  }
}

/** Encodes a picture as a PNG file; the worker gives the seller tools' encoder. */
export type FinishedPngEncoder = (picture: RgbaPicture) => Promise<Uint8Array>;

/** The answer with the PNG file when the request asks for it; a failed encoding fails the answer. */
export async function answerFinishedPictureFile(
  request: FinishedPictureRequest,
  encode: FinishedPngEncoder,
): Promise<FinishedPictureReply> {
  const reply = answerFinishedPicture(request);
  if (!reply.ok || !request.png) return reply;
  try {
    return { ...reply, png: await encode({ width: reply.width, height: reply.height, data: reply.data }) };
  } catch (error) {
    return { ok: false, message: error instanceof Error ? error.message : String(error) };
  }
}
