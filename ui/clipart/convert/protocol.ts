// The clip-art worker's messages: a drawing's picture converted into cells
// by the photo package's art path, or a user's SVG drawing sanitised, in the
// worker or, without one, on the calling thread.
import { convertArtSync, type ArtOptions, type ArtResult, type ArtTarget, type RgbaPicture } from "../../photo";
import { isGraphicImportError, type GraphicImportErrorKind } from "../import/errors";
import { sanitiseSvg } from "../import/sanitise";

export interface ClipArtConvertRequest {
  readonly id: number;
  readonly image: RgbaPicture;
  readonly target: ArtTarget;
  readonly options: ArtOptions;
}

export interface ClipArtSanitiseRequest {
  readonly id: number;
  /** The SVG text to rebuild. */
  readonly sanitise: string;
}

export type ClipArtRequest = ClipArtConvertRequest | ClipArtSanitiseRequest;

export type ClipArtConvertReply =
  | { readonly id: number; readonly result: ArtResult }
  | { readonly id: number; readonly svg: string }
  | { readonly id: number; readonly error: string; readonly kind?: GraphicImportErrorKind };

/** The worker's answer to one request; the caller hands the cells' buffer back. */
export function answerClipArtRequest(request: ClipArtRequest): ClipArtConvertReply {
  try {
    if ("sanitise" in request) return { id: request.id, svg: sanitiseSvg(request.sanitise) };
    return { id: request.id, result: convertArtSync(request.image, request.target, request.options) };
  } catch (error) {
    const message = (error instanceof Error ? error.message : String(error)).slice(0, 160);
    return isGraphicImportError(error)
      ? { id: request.id, error: message, kind: error.kind }
      : { id: request.id, error: message };
  }
}
