// The clip-art converter's messages: a drawing's picture converted into
// cells by the photo package's art path, in the worker or, without one, on
// the calling thread.
import { convertArtSync, type ArtOptions, type ArtResult, type ArtTarget, type RgbaPicture } from "../../photo";

export interface ClipArtConvertRequest {
  readonly id: number;
  readonly image: RgbaPicture;
  readonly target: ArtTarget;
  readonly options: ArtOptions;
}

export type ClipArtConvertReply =
  | { readonly id: number; readonly result: ArtResult }
  | { readonly id: number; readonly error: string };

/** The worker's answer to one request; the caller hands the cells' buffer back. */
export function answerClipArtRequest(request: ClipArtConvertRequest): ClipArtConvertReply {
  try {
    return { id: request.id, result: convertArtSync(request.image, request.target, request.options) };
  } catch (error) {
    return { id: request.id, error: (error instanceof Error ? error.message : String(error)).slice(0, 160) };
  }
}
