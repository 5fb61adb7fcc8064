// What the dispatcher keeps between requests: the current skein analysis
// and the current swatch photo, one of each; a new photo replaces the old.
import type { RgbaPicture } from "../base/services/types";
import { NO_SKEIN_PHOTO, NO_SWATCH_PHOTO } from "./errors";
import type { GreyPictures } from "./gauge/grey";
import type { VisionOp, VisionRequest } from "./protocol";

export interface VisionState {
  /** The skein reader's analysis of the current skein photo, made by "skeinStart". */
  skein: object | null;
  /** The current swatch photo, kept by "gaugeStart". */
  swatch: RgbaPicture | null;
  /** The gauge reader's greyscale pictures of the current swatch photo, made on first use and dropped with it. */
  readonly swatchGrey: GreyPictures;
}

/** The current skein analysis; throws "No skein photo loaded." before there is one. */
export function loadedSkein(state: VisionState): object {
  if (!state.skein) throw new Error(NO_SKEIN_PHOTO);
  return state.skein;
}

/** The current swatch photo; throws "No swatch photo loaded." before there is one. */
export function loadedSwatch(state: VisionState): RgbaPicture {
  if (!state.swatch) throw new Error(NO_SWATCH_PHOTO);
  return state.swatch;
}

const isSide = (n: unknown): n is number => typeof n === "number" && Number.isInteger(n) && n > 0;

/** The picture of a start request when its sides are whole and its bytes are exactly four a pixel; throws otherwise. */
export function wholePicture(image: unknown): RgbaPicture {
  const { width, height, data } = (image ?? {}) as Partial<RgbaPicture>;
  if (!isSide(width) || !isSide(height) || !(data instanceof Uint8Array || data instanceof Uint8ClampedArray))
    throw new Error("The photo has no pixels.");
  if (data.length !== width * height * 4)
    throw new Error(`The photo's ${width} × ${height} pixels need ${width * height * 4} bytes, not ${data.length}.`);
  return { width, height, data };
}

/** An operation: works on the dispatcher's state and answers the reply's value; it throws to fail. */
export type VisionOperation<K extends VisionOp = VisionOp> = (request: VisionRequest<K>, state: VisionState) => unknown;

/** The operations of the protocol that the readers have filled in. */
export type VisionOperations = { readonly [K in VisionOp]?: VisionOperation<K> };

/** Any table of operations by name (tests add operations of their own). */
export type VisionOperationTable = Readonly<Record<string, (request: never, state: VisionState) => unknown>>;
