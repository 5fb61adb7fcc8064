// "Remove something": the user paints over a thing on a grid of at most
// 1,024 cells a side (or hands a Smart Select mask); the painted region,
// widened, is filled in at the working picture's resolution (at most 3,000
// pixels a side) by the removal model or by the engine's own inpainting, and
// only a crop around it travels. Each fill is a history entry that undo and
// redo write back into the working picture and the engine.
import { useEffect, useRef, useState } from "react";
import { toAiToolError } from "../../../base/services/errors";
import type { AiGroup } from "../../../base/services/types";
import {
  gridFromMask,
  paintEditLayer,
  paintGrid,
  pastePicture,
  REMOVAL_PICTURE_SIDE,
  removalCrop,
  filledCrop,
  RemoveGrow,
  type GridSize,
  type PhotoEngine,
  type PictureMask,
  type Point,
  type RemovalEntry,
  type RgbaPicture,
} from "../../../photo";
import { SLOW_AFTER_MS } from "../kit/ai-tool-session";

/** Brush radii as fractions of the paint grid's larger side. */
export const BRUSH_SIZES = { S: 0.008, M: 0.016, L: 0.03 } as const;
export type BrushSize = keyof typeof BRUSH_SIZES;
/** The longest side of the display picture the engine answers after a patch. */
export const PATCH_DISPLAY_SIDE = 1600;

export type RemoveEdges = keyof typeof RemoveGrow;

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
      pastePicture(work.picture, pixels, entry.x, entry.y);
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
