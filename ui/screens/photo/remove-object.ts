// "Remove something": the user paints over a thing on a grid of at most
// 1,024 cells a side (or hands a Smart Select mask); the painted region,
// widened, is filled in at the working picture's resolution (at most 3,000
// pixels a side) by the removal model or by the engine's own inpainting, and
// only a crop around it travels. Each fill is a history entry that undo and
// redo write back into the working picture and the engine.
import { useEffect, useRef, useState } from "react";
import { AiToolError, toAiToolError } from "../../base/services/errors";
import type { AiGroup, AiMask } from "../../base/services/types";
import {
  dilateMask,
  EditMark,
  paintEditLayer,
  RemoveGrow,
  type PhotoEngine,
  type PictureMask,
  type Point,
  type RgbaPicture,
} from "../../photo";
import { SLOW_AFTER_MS } from "./smart-select";

/** The longest side of the working picture that removals fill. */
export const REMOVAL_PICTURE_SIDE = 3000;
/** The longest side of the grid the removal brush paints on. */
export const PAINT_GRID_SIDE = 1024;
/** The least margin of picture around the painted region sent to be filled in. */
export const CROP_MARGIN = 96;
/** Brush radii as fractions of the paint grid's larger side. */
export const BRUSH_SIZES = { S: 0.008, M: 0.016, L: 0.03 } as const;
export type BrushSize = keyof typeof BRUSH_SIZES;
/** The longest side of the display picture the engine answers after a patch. */
export const PATCH_DISPLAY_SIDE = 1600;

export type RemoveEdges = keyof typeof RemoveGrow;

export interface GridSize {
  readonly width: number;
  readonly height: number;
}

/** The paint grid of a working picture, and the grid cells per picture pixel. */
export function paintGrid(width: number, height: number): GridSize & { readonly scale: number } {
  const scale = Math.min(1, PAINT_GRID_SIDE / Math.max(width, height));
  return {
    width: Math.max(1, Math.round(width * scale)),
    height: Math.max(1, Math.round(height * scale)),
    scale,
  };
}

/** What a fill sends: the crop's place in the working picture, its pixels and its mask (128 or more = fill in). */
export interface RemovalCrop {
  readonly x: number;
  readonly y: number;
  readonly picture: RgbaPicture;
  readonly mask: AiMask;
}

/** The bounding box [x0, y0, x1, y1] (inclusive) of the values at or above `least`, or null. */
function boundsOf(
  data: ArrayLike<number>,
  width: number,
  height: number,
  least: number,
): [number, number, number, number] | null {
  let x0 = width;
  let y0 = height;
  let x1 = -1;
  let y1 = -1;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      if (data[y * width + x] < least) continue;
      if (x < x0) x0 = x;
      if (x > x1) x1 = x;
      if (y < y0) y0 = y;
      if (y > y1) y1 = y;
    }
  }
  return x1 < 0 ? null : [x0, y0, x1, y1];
}

/**
 * The crop a fill sends for the painted grid: the grid taken to the
 * picture's size by nearest sampling, widened by the edges' share of the
 * picture plus one grid cell's worth of pixels, and cut with a margin of at
 * least CROP_MARGIN (or the region's larger side less one), clipped to the
 * picture. Null when nothing painted lies in the picture. Only a window
 * around the painted cells is sampled and widened, which gives the same
 * pixels as doing it to the whole picture.
 */
export function removalCrop(picture: RgbaPicture, grid: PictureMask, edges: number): RemovalCrop | null {
  const { width: w, height: h } = picture;
  const { width: gw, height: gh } = grid;
  const cells = boundsOf(grid.data, gw, gh, 1);
  if (!cells) return null;
  const scale = Math.min(1, PAINT_GRID_SIDE / Math.max(w, h));
  const radius = Math.round(edges * Math.max(w, h)) + Math.max(1, Math.round(1 / scale));
  // Pixels sampling painted cells lie within these bounds (a cell covers pixels ⌈c·w/gw⌉ … ⌈(c+1)·w/gw⌉ − 1).
  const wx0 = Math.max(0, Math.ceil((cells[0] * w) / gw) - radius - 1);
  const wy0 = Math.max(0, Math.ceil((cells[1] * h) / gh) - radius - 1);
  const wx1 = Math.min(w - 1, Math.ceil(((cells[2] + 1) * w) / gw) + radius);
  const wy1 = Math.min(h - 1, Math.ceil(((cells[3] + 1) * h) / gh) + radius);
  const ww = wx1 - wx0 + 1;
  const wh = wy1 - wy0 + 1;
  const sampled = new Uint8Array(ww * wh);
  for (let y = 0; y < wh; y++) {
    const row = Math.min(gh - 1, Math.floor(((y + wy0) * gh) / h)) * gw;
    for (let x = 0; x < ww; x++) {
      if (grid.data[row + Math.min(gw - 1, Math.floor(((x + wx0) * gw) / w))] !== 0) sampled[y * ww + x] = 255;
    }
  }
  const widened = dilateMask({ width: ww, height: wh, data: sampled }, radius);
  const box = boundsOf(widened.data, ww, wh, 128);
  if (!box) return null;
  const [bx0, by0, bx1, by1] = [box[0] + wx0, box[1] + wy0, box[2] + wx0, box[3] + wy0];
  const margin = Math.max(CROP_MARGIN, Math.round(Math.max(bx1 - bx0, by1 - by0)));
  const x = Math.max(0, bx0 - margin);
  const y = Math.max(0, by0 - margin);
  const cw = Math.min(w - 1, bx1 + margin) - x + 1;
  const ch = Math.min(h - 1, by1 + margin) - y + 1;
  const pixels = new Uint8ClampedArray(cw * ch * 4);
  const mask = new Uint8Array(cw * ch);
  for (let row = 0; row < ch; row++) {
    const from = ((y + row) * w + x) * 4;
    pixels.set(picture.data.subarray(from, from + cw * 4), row * cw * 4);
    const wy = y + row - wy0;
    if (wy < 0 || wy >= wh) continue;
    for (let col = 0; col < cw; col++) {
      const wx = x + col - wx0;
      if (wx >= 0 && wx < ww) mask[row * cw + col] = widened.data[wy * ww + wx];
    }
  }
  return { x, y, picture: { width: cw, height: ch, data: pixels }, mask: { width: cw, height: ch, data: mask } };
}

/** The crop with the filled pixels taken from `result` where the mask says so; a result of another size fails. */
export function filledCrop(crop: RemovalCrop, result: RgbaPicture): RgbaPicture {
  const { width, height, data } = crop.picture;
  if (result.width !== width || result.height !== height || result.data.length !== data.length)
    throw new AiToolError("failed", "size changed");
  const after = new Uint8ClampedArray(data);
  for (let i = 0; i < crop.mask.data.length; i++) {
    if (crop.mask.data[i] >= 128) after.set(result.data.subarray(i * 4, i * 4 + 4), i * 4);
  }
  return { width, height, data: after };
}

/** Copies `patch` into `picture` with its top-left corner at (x, y). */
function paste(picture: RgbaPicture, patch: RgbaPicture, x: number, y: number): void {
  for (let row = 0; row < patch.height; row++) {
    const from = row * patch.width * 4;
    picture.data.set(patch.data.subarray(from, from + patch.width * 4), ((y + row) * picture.width + x) * 4);
  }
}

/** A Smart Select mask as painted grid cells: nearest sampling to the grid, 128 or more painted. */
export function gridFromMask(mask: PictureMask, grid: GridSize): Uint8Array {
  const cells = new Uint8Array(grid.width * grid.height);
  for (let y = 0; y < grid.height; y++) {
    const row = Math.min(mask.height - 1, Math.floor((y * mask.height) / grid.height)) * mask.width;
    for (let x = 0; x < grid.width; x++) {
      const at = row + Math.min(mask.width - 1, Math.floor((x * mask.width) / grid.width));
      if (mask.data[at] >= 128) cells[y * grid.width + x] = EditMark.remove;
    }
  }
  return cells;
}

export interface RemovalEntry {
  readonly rotation: number;
  readonly x: number;
  readonly y: number;
  readonly before: RgbaPicture;
  readonly after: RgbaPicture;
}

interface History {
  readonly items: readonly RemovalEntry[];
  readonly at: number;
}

const NO_HISTORY: History = { items: [], at: 0 };

export interface RemoveObjectOptions {
  readonly ai: AiGroup | null;
  readonly engine: Pick<PhotoEngine, "picture" | "inpaint" | "patch">;
  /** The tool's card is open. */
  readonly open: boolean;
  /** Fill with the removal model (the engine's inpainting when it is unavailable); else the engine's only. */
  readonly useModel: boolean;
  readonly rotation: number;
  readonly sourceReady: boolean;
  /** The picture, without the removals' own version. */
  readonly sourceKey: string;
  readonly edges: RemoveEdges;
  readonly onDisplay: (display: RgbaPicture) => void;
}

export interface RemoveObject {
  readonly size: GridSize | null;
  /** Counts changes of the painted grid. */
  readonly liveVersion: number;
  readonly drawMask: PictureMask | null;
  readonly paint: (points: readonly Point[], radius: number) => void;
  readonly endStroke: () => void;
  readonly removeMask: (mask: PictureMask) => void;
  readonly filling: boolean;
  readonly slow: boolean;
  /** The fill running is the model's, which Stop ends (the engine's inpainting runs to its end). */
  readonly stoppable: boolean;
  readonly stop: () => void;
  readonly undo: () => void;
  readonly redo: () => void;
  readonly canUndo: boolean;
  readonly canRedo: boolean;
  /** Removals in effect. */
  readonly count: number;
  /** Counts changes of the picture: fills, undos and redos. */
  readonly version: number;
  readonly last: { readonly before: RgbaPicture; readonly after: RgbaPicture } | null;
  readonly failed: boolean;
}

export function useRemoveObject({
  ai,
  engine,
  open,
  useModel,
  rotation,
  sourceReady,
  sourceKey,
  edges,
  onDisplay,
}: RemoveObjectOptions): RemoveObject {
  const key = `${sourceKey}|${rotation}`;
  const [working, setWorkingState] = useState<{ key: string; picture: RgbaPicture } | null>(null);
  const [history, setHistoryState] = useState<History>(NO_HISTORY);
  const [filling, setFilling] = useState(false);
  const [slow, setSlow] = useState(false);
  const [failed, setFailed] = useState(false);
  const [stoppable, setStoppable] = useState(false);
  const [liveVersion, setLiveVersion] = useState(0);
  const [version, setVersion] = useState(0);
  const [reload, setReload] = useState(0);
  const workingRef = useRef(working);
  const historyRef = useRef(history);
  const grid = useRef<Uint8Array | null>(null);
  const fillingRef = useRef(false);
  const job = useRef<number | null>(null);
  const alive = useRef(true);
  const latest = useRef({ ai, engine, useModel, rotation, sourceKey, edges, onDisplay });
  latest.current = { ai, engine, useModel, rotation, sourceKey, edges, onDisplay };

  const setHistory = (next: History) => {
    historyRef.current = next;
    setHistoryState(next);
  };

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  // A new source starts without removals.
  useEffect(() => {
    workingRef.current = null;
    setWorkingState(null);
    historyRef.current = NO_HISTORY;
    setHistoryState(NO_HISTORY);
    grid.current = null;
  }, [sourceKey]);

  useEffect(() => {
    if (!open || !sourceReady || workingRef.current?.key === key) return;
    let current = true;
    engine.picture(rotation, REMOVAL_PICTURE_SIDE).then(
      (picture) => {
        if (!current) return;
        workingRef.current = { key, picture };
        setWorkingState(workingRef.current);
      },
      () => {
        // without its picture the tool offers nothing to paint on
      },
    );
    return () => {
      current = false;
    };
  }, [open, sourceReady, key, engine, rotation, reload, working]);

  const ready = working?.key === key ? working : null;
  const grown = ready && paintGrid(ready.picture.width, ready.picture.height);
  const size = grown && { width: grown.width, height: grown.height };

  const forgetGrid = () => {
    grid.current = null;
    setLiveVersion((v) => v + 1);
  };

  const fill = (painted: Uint8Array) => {
    const work = workingRef.current;
    const { ai, engine, useModel, rotation, sourceKey: source, edges } = latest.current;
    if (!work || fillingRef.current) return;
    const cells = paintGrid(work.picture.width, work.picture.height);
    const crop = removalCrop(work.picture, { ...cells, data: painted }, RemoveGrow[edges]);
    if (!crop) {
      forgetGrid();
      return;
    }
    fillingRef.current = true;
    setFilling(true);
    setFailed(false);
    setSlow(false);
    const timer = setTimeout(() => setSlow(true), SLOW_AFTER_MS);
    const byModel = async (): Promise<RgbaPicture> => {
      if (!useModel || !ai) return engine.inpaint(crop.picture, crop.mask);
      const run = ai.removeObject(crop.picture, crop.mask);
      job.current = run.job;
      setStoppable(true);
      try {
        return await run.done;
      } catch (error) {
        if (toAiToolError(error).kind !== "unavailable") throw error;
        job.current = null;
        setStoppable(false);
        return engine.inpaint(crop.picture, crop.mask);
      }
    };
    void byModel()
      .then((result) => {
        const after = filledCrop(crop, result);
        // a fill that outlived its picture's source changes nothing
        if (!alive.current || latest.current.sourceKey !== source) return;
        const entry: RemovalEntry = { rotation, x: crop.x, y: crop.y, before: crop.picture, after };
        const { items, at } = historyRef.current;
        setHistory({ items: [...items.slice(0, at), entry], at: at + 1 });
        apply(work, entry, after);
      })
      .catch((error: unknown) => {
        if (alive.current && toAiToolError(error).kind !== "cancelled") setFailed(true);
      })
      .finally(() => {
        clearTimeout(timer);
        job.current = null;
        fillingRef.current = false;
        if (!alive.current) return;
        setFilling(false);
        setSlow(false);
        setStoppable(false);
        forgetGrid();
      });
  };

  /**
   * Writes an entry's pixels into the working picture it was made on (or,
   * when that picture has since been replaced, fetches it again after the
   * engine has them) and into the engine.
   */
  const apply = (work: { key: string; picture: RgbaPicture } | null, entry: RemovalEntry, pixels: RgbaPicture) => {
    const { engine, rotation, onDisplay } = latest.current;
    if (work && work === workingRef.current && entry.rotation === rotation) {
      paste(work.picture, pixels, entry.x, entry.y);
    } else {
      workingRef.current = null;
      setReload((r) => r + 1);
    }
    engine.patch(entry.rotation, entry.x, entry.y, pixels, PATCH_DISPLAY_SIDE).then(
      (display) => {
        if (alive.current) onDisplay(display);
      },
      () => {
        // the photo pane keeps its last picture; the next change sends the pixels again
      },
    );
    setVersion((v) => v + 1);
  };

  const step = (back: boolean) => {
    if (fillingRef.current) return;
    const { items, at } = historyRef.current;
    const entry = back ? items[at - 1] : items[at];
    if (!entry) return;
    setHistory({ items, at: back ? at - 1 : at + 1 });
    apply(workingRef.current, entry, back ? entry.before : entry.after);
  };

  const paint = (points: readonly Point[], radius: number) => {
    if (fillingRef.current || !size) return;
    grid.current ??= new Uint8Array(size.width * size.height);
    if (paintEditLayer(grid.current, size.width, size.height, points, radius, "remove")) setLiveVersion((v) => v + 1);
  };

  const { items, at } = history;
  const last = at > 0 ? items[at - 1] : null;
  return {
    size,
    liveVersion,
    drawMask: grid.current && size ? { ...size, data: grid.current } : null,
    paint,
    endStroke: () => {
      if (grid.current && !fillingRef.current) fill(grid.current);
    },
    removeMask: (mask) => {
      if (fillingRef.current || !size) return;
      grid.current = gridFromMask(mask, size);
      setLiveVersion((v) => v + 1);
      fill(grid.current);
    },
    filling,
    slow,
    stoppable,
    stop: () => {
      if (job.current !== null) ai?.cancel(job.current);
    },
    undo: () => step(true),
    redo: () => step(false),
    canUndo: at > 0 && !filling,
    canRedo: at < items.length && !filling,
    count: at,
    version,
    last: last && { before: last.before, after: last.after },
    failed,
  };
}
