/**
 * Several pictures in one chart: the picture list, its arrangements, the
 * limits on how many and how big, and the plan the engine combines them by.
 * Places are fractions of the combined picture; the first picture is at the
 * bottom. Every operation answers new records.
 */

export type PictureFit = "cover" | "contain";
export type PictureBlend = "normal" | "multiply" | "screen";
export type Arrangement = "row" | "column" | "grid" | "stack";

/** Where a picture sits in the combined picture, as fractions of it. */
export interface LayerPlace {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

/** One picture of a composition; `display` is the view's drawable copy, which this module never reads. */
export interface PictureLayer<Display = unknown> {
  readonly id: number;
  readonly name: string;
  /** The work picture's size. */
  readonly width: number;
  readonly height: number;
  readonly display: Display;
  readonly displayWidth: number;
  readonly displayHeight: number;
  readonly place: LayerPlace;
  readonly fit: PictureFit;
  /** 0..1. */
  readonly opacity: number;
  readonly blend: PictureBlend;
  /** Faded by the stack arrangement rather than by the user. */
  readonly autoFaded?: boolean;
}

/** One layer of a plan, in pixels of the combined picture. */
export interface ComposeLayer {
  readonly id: number;
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
  readonly fit: PictureFit;
  readonly opacity: number;
  readonly blend: PictureBlend;
}

export interface ComposePlan {
  readonly width: number;
  readonly height: number;
  readonly layers: readonly ComposeLayer[];
}

export const MAX_PICTURES = 12;
/** Pixels the pictures of one composition may hold together. */
export const MAX_SET_PIXELS = 32_000_000;
/** Long side an added picture is decoded to. */
export const ADDED_WORK_SIDE = 2000;
/** Long side of a combined picture. */
const MAX_COMBINED_SIDE = 3000;
const WHOLE: LayerPlace = Object.freeze({ x: 0, y: 0, width: 1, height: 1 });

/** Why another picture of width × height cannot join, or null when it can. */
export function canAddPicture(
  layers: readonly PictureLayer[],
  width: number,
  height: number,
): "tooMany" | "setTooBig" | null {
  if (layers.length >= MAX_PICTURES) return "tooMany";
  const scale = Math.min(1, ADDED_WORK_SIDE / Math.max(width, height));
  const added = Math.round(width * scale) * Math.round(height * scale);
  const held = layers.reduce((sum, layer) => sum + layer.width * layer.height, 0);
  return held + added > MAX_SET_PIXELS ? "setTooBig" : null;
}

const aspectOf = (layer: PictureLayer) => layer.width / layer.height;

/** Places for every picture by the arrangement, and the combined picture's aspect (width over height). */
export function arrangePictures<L extends PictureLayer>(
  layers: readonly L[],
  arrangement: Arrangement,
): { layers: L[]; aspect: number } {
  const n = layers.length;
  if (n === 0) return { layers: [], aspect: 1 };
  if (arrangement === "stack") {
    return {
      layers: layers.map((layer, i) =>
        i > 0 && layer.opacity > 0.5
          ? { ...layer, place: WHOLE, opacity: 0.5, autoFaded: true }
          : { ...layer, place: WHOLE },
      ),
      aspect: aspectOf(layers[0]),
    };
  }
  const unfaded = (layer: L): L => (layer.autoFaded ? { ...layer, opacity: 1, autoFaded: false } : layer);
  if (arrangement === "row" || arrangement === "column") {
    const row = arrangement === "row";
    const shares = layers.map((layer) => (row ? aspectOf(layer) : 1 / aspectOf(layer)));
    const total = shares.reduce((sum, v) => sum + v, 0);
    let start = 0;
    const placed = layers.map((layer, i) => {
      const size = shares[i] / total;
      const place = row ? { x: start, y: 0, width: size, height: 1 } : { x: 0, y: start, width: 1, height: size };
      start += size;
      return { ...unfaded(layer), place };
    });
    return { layers: placed, aspect: row ? total : 1 / total };
  }
  const columns = Math.ceil(Math.sqrt(n));
  const rows = Math.ceil(n / columns);
  const meanAspect = layers.reduce((sum, layer) => sum + aspectOf(layer), 0) / n;
  return {
    layers: layers.map((layer, i) => ({
      ...unfaded(layer),
      place: { x: (i % columns) / columns, y: Math.floor(i / columns) / rows, width: 1 / columns, height: 1 / rows },
    })),
    aspect: (columns / rows) * meanAspect,
  };
}

/** Whether every picture sits exactly (within 1e-6) where the arrangement would put it. */
export function isArranged(layers: readonly PictureLayer[], arrangement: Arrangement): boolean {
  const arranged = arrangePictures(layers, arrangement).layers;
  const keys = ["x", "y", "width", "height"] as const;
  return layers.every((layer, i) => keys.every((k) => Math.abs(layer.place[k] - arranged[i].place[k]) <= 1e-6));
}

/** Width and height 0.04..1 (not finite: 1), then x and y inside the unit square (not finite: 0). */
export function clampPlace(place: LayerPlace): LayerPlace {
  const side = (v: number) => (Number.isFinite(v) ? Math.min(1, Math.max(0.04, v)) : 1);
  const width = side(place.width);
  const height = side(place.height);
  const start = (v: number, size: number) => (Number.isFinite(v) ? Math.min(1 - size, Math.max(0, v)) : 0);
  return { x: start(place.x, width), y: start(place.y, height), width, height };
}

/**
 * The combined picture's size for an aspect: big enough that no picture is
 * shrunk in its frame, then at most 3,000 pixels on the longer side.
 */
export function compositionSize(layers: readonly PictureLayer[], aspect: number): { width: number; height: number } {
  let r = 1;
  for (const layer of layers) {
    const place = clampPlace(layer.place);
    r = Math.max(r, layer.width / place.width, (aspect * layer.height) / place.height);
  }
  const width = r;
  const height = r / aspect;
  const scale = Math.min(1, MAX_COMBINED_SIDE / Math.max(width, height));
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

/** The pixel plan of a composition of the given size. */
export function compositionPlan(layers: readonly PictureLayer[], size: { width: number; height: number }): ComposePlan {
  const width = Math.max(1, Math.round(size.width));
  const height = Math.max(1, Math.round(size.height));
  return {
    width,
    height,
    layers: layers.map((layer) => {
      const place = clampPlace(layer.place);
      return {
        id: layer.id,
        x: place.x * width,
        y: place.y * height,
        width: place.width * width,
        height: place.height * height,
        fit: layer.fit,
        opacity: Math.min(1, Math.max(0, layer.opacity)),
        blend: layer.blend,
      };
    }),
  };
}

const two = (v: number) => String(Math.round(v * 100) / 100);

/** A text that changes exactly when the plan changes visibly (numbers to 2 decimals). */
export function compositionKey(plan: ComposePlan): string {
  const layers = plan.layers.map(
    (l) => `${l.id}:${[l.x, l.y, l.width, l.height].map(two).join(",")},${l.fit},${two(l.opacity)},${l.blend}`,
  );
  return [two(plan.width), two(plan.height), ...layers].join("|");
}

/** The list with one picture's fields changed. */
export function updatePicture<L extends PictureLayer>(
  layers: readonly L[],
  id: number,
  changes: Partial<Omit<L, "id">>,
): L[] {
  return layers.map((layer) => (layer.id === id ? { ...layer, ...changes } : layer));
}

/** The list with one picture swapped with the one above (+1) or below (-1); unchanged at the ends. */
export function movePicture<L extends PictureLayer>(layers: readonly L[], id: number, direction: 1 | -1): L[] {
  const out = layers.slice();
  const i = out.findIndex((layer) => layer.id === id);
  const j = i + direction;
  if (i < 0 || j < 0 || j >= out.length) return out;
  [out[i], out[j]] = [out[j], out[i]];
  return out;
}

/** The place as seen on the combined picture turned clockwise by quarter turns. */
export function rotatePlace(place: LayerPlace, quarterTurns: number): LayerPlace {
  const { x, y, width: w, height: h } = place;
  switch ((((Math.round(quarterTurns) % 4) + 4) % 4) as 0 | 1 | 2 | 3) {
    case 0:
      return place;
    case 1:
      return { x: 1 - y - h, y: x, width: h, height: w };
    case 2:
      return { x: 1 - x - w, y: 1 - y - h, width: w, height: h };
    case 3:
      return { x: y, y: 1 - x - w, width: h, height: w };
  }
}
