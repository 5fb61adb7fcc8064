// The finished-look picture worker's messages: one chart drawn per message,
// its pixels handed back.
import { renderFinishedLook, type FinishedChart, type FinishedLookDrawOptions } from "./picture";

export interface FinishedPictureRequest {
  readonly chart: FinishedChart;
  readonly cellPx: number;
  readonly options: FinishedLookDrawOptions & { readonly maxSide?: number };
}

export type FinishedPictureReply =
  | {
      readonly ok: true;
      readonly width: number;
      readonly height: number;
      readonly data: Uint8ClampedArray;
      readonly cellPx: number;
      readonly downscaled: boolean;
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
