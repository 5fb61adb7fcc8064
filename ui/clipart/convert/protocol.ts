// The clip-art worker's messages: a drawing's picture converted into cells
// by the photo package's art path, or a user's SVG drawing sanitised (and
// drawn, when it is plain enough to be drawn there), in the worker or,
// without one, on the calling thread.
import { convertArtSync, type ArtOptions, type ArtResult, type ArtTarget, type RgbaPicture } from "../../photo";
import { isGraphicImportError, type GraphicImportErrorKind } from "../import/errors";
import { drawSvgPicture } from "../import/draw";
import { sanitiseSvg, sanitiseSvgTree, serialiseSvg } from "../import/sanitise";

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

export interface ClipArtPictureRequest {
  readonly id: number;
  /** The SVG text to rebuild and draw with its longer side at `side` pixels. */
  readonly picture: string;
  readonly side: number;
}

export type ClipArtRequest = ClipArtConvertRequest | ClipArtSanitiseRequest | ClipArtPictureRequest;

export type ClipArtConvertReply =
  | { readonly id: number; readonly result: ArtResult }
  | { readonly id: number; readonly svg: string }
  | { readonly id: number; readonly picture: RgbaPicture }
  | { readonly id: number; readonly error: string; readonly kind?: GraphicImportErrorKind };

/**
 * The worker's answer to one request; the caller hands the cells' or the
 * picture's buffer back. A drawing asked for as a picture comes back drawn
 * when this thread can draw it, else as its sanitised text for an image.
 */
export function answerClipArtRequest(request: ClipArtRequest): ClipArtConvertReply {
  try {
    if ("sanitise" in request) return { id: request.id, svg: sanitiseSvg(request.sanitise) };
    if ("picture" in request) {
      const tree = sanitiseSvgTree(request.picture);
      const picture = drawSvgPicture(tree, request.side);
      return picture ? { id: request.id, picture } : { id: request.id, svg: serialiseSvg(tree) };
    }
    return { id: request.id, result: convertArtSync(request.image, request.target, request.options) };
  } catch (error) {
    const message = (error instanceof Error ? error.message : String(error)).slice(0, 160);
    return isGraphicImportError(error)
      ? { id: request.id, error: message, kind: error.kind }
      : { id: request.id, error: message };
  }
}
