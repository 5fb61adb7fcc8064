// The pictures of one chart as the photo screen holds them: the list and its
// arrangement, whether a picture is being added, the last combined picture
// the engine made, and the rules that say when the screen shows the
// combined picture rather than the first one.
import {
  arrangePictures,
  compositionKey,
  compositionPlan,
  compositionSize,
  isArranged,
  type Arrangement,
  type ComposePlan,
  type LayerPlace,
  type PictureAnalysis,
  type PictureLayer,
} from "../../../photo";
import type { DisplayPicture } from "../kit/picture";

export type ScreenPicture = PictureLayer<DisplayPicture | null>;

export interface Composed {
  readonly key: string;
  readonly analysis: PictureAnalysis;
}

export interface PicturesState {
  readonly pictures: readonly ScreenPicture[];
  readonly arrangement: Arrangement;
  /** A picture is being opened. */
  readonly adding: boolean;
  readonly composed: Composed | null;
  /** The last combining failed. */
  readonly problem: boolean;
  /** Combining has started at least once since the source opened. */
  readonly combinedOnce: boolean;
  readonly nextId: number;
  readonly selectedId: number;
}

const WHOLE: LayerPlace = { x: 0, y: 0, width: 1, height: 1 };
/** Where a picture added to pictures the user has moved goes. */
export const ADDED_PLACE: LayerPlace = { x: 0.25, y: 0.25, width: 0.5, height: 0.5 };

/** A file's name without its last extension, trimmed; the whole name when that leaves nothing. */
export function pictureName(fileName: string): string {
  const dot = fileName.lastIndexOf(".");
  const bare = (dot > 0 ? fileName.slice(0, dot) : fileName).trim();
  return bare || fileName;
}

/** What a decoded picture brings to the list. */
export interface NewPicture {
  readonly name: string;
  readonly width: number;
  readonly height: number;
  readonly display: DisplayPicture | null;
  readonly displayWidth: number;
  readonly displayHeight: number;
}

function layerOf(id: number, picture: NewPicture): ScreenPicture {
  return { id, ...picture, name: pictureName(picture.name), place: WHOLE, fit: "cover", opacity: 1, blend: "normal" };
}

/** The source's own picture, alone, as picture 1. */
export function firstPictures(picture: NewPicture): PicturesState {
  return {
    pictures: [layerOf(1, picture)],
    arrangement: "row",
    adding: false,
    composed: null,
    problem: false,
    combinedOnce: false,
    nextId: 2,
    selectedId: 1,
  };
}

/**
 * The list with the source's picture as it now is (sharpening replaces it):
 * picture 1 takes its size and display, keeping its place and look; the same
 * state when nothing changed or picture 1 was removed.
 */
export function withFirstPicture(state: PicturesState, picture: NewPicture): PicturesState {
  const first = state.pictures.find((p) => p.id === 1);
  if (
    !first ||
    (first.width === picture.width &&
      first.height === picture.height &&
      first.display === picture.display &&
      first.displayWidth === picture.displayWidth &&
      first.displayHeight === picture.displayHeight)
  )
    return state;
  const { width, height, display, displayWidth, displayHeight } = picture;
  return {
    ...state,
    pictures: state.pictures.map((p) =>
      p === first ? { ...p, width, height, display, displayWidth, displayHeight } : p,
    ),
  };
}

/**
 * The list with a new picture under the next id, selected: all pictures
 * arranged again when they sat exactly in their arrangement, else the new
 * one in the middle over the others.
 */
export function withAdded(state: PicturesState, picture: NewPicture): PicturesState {
  const layer = layerOf(state.nextId, picture);
  const pictures = isArranged(state.pictures, state.arrangement)
    ? arrangePictures([...state.pictures, layer], state.arrangement).layers
    : [...state.pictures, { ...layer, place: ADDED_PLACE }];
  return { ...state, pictures, nextId: state.nextId + 1, selectedId: layer.id };
}

/** The list without a picture (never the last one); a lone picture left gets the whole frame, unfaded. */
export function withRemoved(state: PicturesState, id: number): PicturesState {
  if (state.pictures.length < 2 || !state.pictures.some((p) => p.id === id)) return state;
  let pictures = state.pictures.filter((p) => p.id !== id);
  if (pictures.length === 1) pictures = [{ ...pictures[0], place: WHOLE, opacity: 1, autoFaded: false }];
  return { ...state, pictures, selectedId: pictures[pictures.length - 1].id };
}

export function withArrangement(state: PicturesState, arrangement: Arrangement): PicturesState {
  return { ...state, arrangement, pictures: arrangePictures(state.pictures, arrangement).layers };
}

/** The list changed in place (a picture's fields, its order); the selection stays unless its picture went. */
export function withPictures(state: PicturesState, pictures: readonly ScreenPicture[]): PicturesState {
  const selectedId = pictures.some((p) => p.id === state.selectedId)
    ? state.selectedId
    : pictures[pictures.length - 1].id;
  return { ...state, pictures, selectedId };
}

/** The screen shows the combined picture: several pictures, a lone one other than the first, or any once combining began. */
export const isCombined = (state: PicturesState): boolean =>
  state.pictures.length > 1 ||
  (state.pictures.length === 1 && state.pictures[0].id !== 1) ||
  (state.combinedOnce && state.pictures.length > 0);

/** The combined picture's size and the plan the engine combines by. */
export function planOf(state: PicturesState): { plan: ComposePlan; key: string } {
  const { aspect } = arrangePictures(state.pictures, state.arrangement);
  const plan = compositionPlan(state.pictures, compositionSize(state.pictures, aspect));
  return { plan, key: compositionKey(plan) };
}

/** Combined, not failed, and the engine's combined picture is not the current plan's. */
export const isStale = (state: PicturesState, key: string): boolean =>
  isCombined(state) && !state.problem && state.composed?.key !== key;

/** Megapixels the pictures hold together, to one decimal. */
export const usedMegapixels = (pictures: readonly ScreenPicture[]): number =>
  Math.round(pictures.reduce((sum, p) => sum + p.width * p.height, 0) / 100_000) / 10;
