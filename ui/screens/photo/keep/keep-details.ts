// Keep details: the faces the host's detector finds in the turned picture
// and the user's protect strokes become the protection mask the engine
// sharpens and spares. Faces belong to one picture and turn; strokes, kept
// as fractions of the turned picture, survive another picture of the same
// turn but not a turn.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import {
  eyeSpots,
  FACE_DEFAULTS,
  faceLineStrokes,
  paintDisc,
  protectMask,
  type Face,
  type PhotoEngine,
  type PictureMask,
  type Point,
  type ProtectStroke,
} from "../../../photo";
import type { DetectedFace, Services } from "../../../base/services/types";
import type { KeepDetailsConfig } from "./keep-config";
import { historyOf, pushed, redone, undone, type SwapHistory } from "../kit/swap-history";
import { startToolSession } from "../kit/ai-tool-session";

export type KeepStatus = "off" | "looking" | "found" | "none" | "unavailable";
export type ProtectMode = "protect" | "erase";

export type KeepEvent =
  | { readonly kind: "found" | "none"; readonly faces: number; readonly ms: number }
  | { readonly kind: "unavailable" };

export interface KeepFace extends Face {
  readonly score: number;
}

/** Brush radii as fractions of the protection mask's longer side. */
export const KEEP_BRUSH_SIZES = Object.freeze({ s: 0.015, m: 0.035, l: 0.07 });
export type KeepBrushSize = keyof typeof KEEP_BRUSH_SIZES;
/** The protection mask's longer side in pixels. */
export const PROTECT_MASK_SIDE = 512;
export const KEEP_UNDO_STEPS = 40;

export interface KeepDetailsOptions {
  readonly engine: Pick<PhotoEngine, "faceInput" | "setProtect">;
  readonly finder: Services["face"];
  readonly config: KeepDetailsConfig;
  readonly wanted: boolean;
  readonly sourceReady: boolean;
  readonly rotation: number;
  /** Names the picture the engine holds; faces belong to one picture. */
  readonly sourceKey: string;
  /** The turned picture's size. */
  readonly pictureWidth: number;
  readonly pictureHeight: number;
  /** Keep details starts on (and turns on again after a turn). */
  readonly defaultOn: boolean;
  /** Faces are protected along their eye and mouth lines rather than as whole boxes (portraits). */
  readonly faceLines?: boolean;
  readonly onEvent: (event: KeepEvent) => void;
}

export interface KeepDetailsState {
  readonly status: KeepStatus;
  readonly on: boolean;
  /** The user's choice; faces found no longer turn keep details on. */
  readonly setOn: (on: boolean) => void;
  readonly faces: readonly KeepFace[];
  readonly strokes: readonly ProtectStroke[];
  readonly simplify: number;
  readonly setSimplify: (level: number) => void;
  /** The engine's id of the protection now in use (0 before the first). */
  readonly protectId: number;
  /** The protection mask with the stroke in progress painted in. */
  readonly drawMask: PictureMask;
  /** Counts changes of `drawMask` during a stroke. */
  readonly liveVersion: number;
  /** Dabs at points in mask pixels of `radius` mask pixels. */
  readonly paint: (points: readonly Point[], radius: number, mode: ProtectMode) => void;
  readonly endStroke: () => void;
  readonly undo: () => void;
  readonly redo: () => void;
  readonly canUndo: boolean;
  readonly canRedo: boolean;
  /** The share of the protection mask's pixels protected, 0..1. */
  readonly protectedShare: number;
}

/** The protection mask's size for a turned picture of that size: 512 pixels on the longer side. */
export function protectMaskSize(width: number, height: number): { width: number; height: number } {
  const longer = Math.max(width, height, 1);
  const shorter = Math.min(width, height);
  const other = Math.max(1, Math.round((PROTECT_MASK_SIDE * shorter) / longer));
  return width >= height ? { width: PROTECT_MASK_SIDE, height: other } : { width: other, height: PROTECT_MASK_SIDE };
}

/** A detected face (pixels of the turned picture) as fractions of it; its first two keypoints are the eyes. */
export function keepFace(face: DetectedFace, width: number, height: number): KeepFace {
  const [x0, y0, x1, y1] = face.box;
  const eye = (k: number): Point => [(face.keypoints[k]?.[0] ?? 0) / width, (face.keypoints[k]?.[1] ?? 0) / height];
  return { score: face.score, box: [x0 / width, y0 / height, x1 / width, y1 / height], eyes: [eye(0), eye(1)] };
}

interface Search {
  readonly key: string;
  readonly status: KeepStatus;
  readonly faces: readonly KeepFace[];
}

type StrokeHistory = SwapHistory<readonly ProtectStroke[]>;

const NO_STROKES: StrokeHistory = historyOf([]);
const NO_FACES: readonly KeepFace[] = [];

const sameDab = (a: ProtectStroke | undefined, b: ProtectStroke) =>
  a !== undefined && a.x === b.x && a.y === b.y && a.mode === b.mode;

/** The stroke list after a finished stroke: its dabs less repeats of the one before, the old list one undo step. */
export function withStroke(history: StrokeHistory, dabs: readonly ProtectStroke[]): StrokeHistory {
  const added: ProtectStroke[] = [];
  let last = history.value[history.value.length - 1];
  for (const dab of dabs) {
    if (sameDab(last, dab)) continue;
    added.push(dab);
    last = dab;
  }
  return pushed(history, [...history.value, ...added], KEEP_UNDO_STEPS);
}

const shareOf = (mask: PictureMask) => {
  let set = 0;
  for (const v of mask.data) if (v !== 0) set++;
  return mask.data.length > 0 ? set / mask.data.length : 0;
};

export function useKeepDetails({
  engine,
  finder,
  config,
  wanted,
  sourceReady,
  rotation,
  sourceKey,
  pictureWidth,
  pictureHeight,
  defaultOn,
  faceLines = false,
  onEvent,
}: KeepDetailsOptions): KeepDetailsState {
  const key = `${sourceKey}|${rotation}`;
  const [search, setSearch] = useState<Search | null>(null);
  const [history, setHistory] = useState<StrokeHistory>(NO_STROKES);
  const [choice, setChoice] = useState({ on: defaultOn, byUser: false });
  const [simplify, setSimplify] = useState(config.defaultSimplify);
  const [turn, setTurn] = useState(rotation);
  const [protectId, setProtectId] = useState(0);
  const [liveVersion, setLiveVersion] = useState(0);
  const searched = useRef<string | null>(null);
  const lastId = useRef(0);
  const pending = useRef<ProtectStroke[]>([]);
  const event = useRef(onEvent);
  event.current = onEvent;
  const defaults = useRef(defaultOn);
  defaults.current = defaultOn;

  // Strokes are fractions of the turned picture: a turn leaves them nowhere.
  if (turn !== rotation) {
    setTurn(rotation);
    setHistory(NO_STROKES);
    setChoice({ on: defaultOn, byUser: false });
  }

  const { faceDetection, minFacePercent } = config;
  useEffect(() => {
    if (!wanted || !sourceReady || searched.current === key) return;
    searched.current = key;
    if (!finder || !faceDetection) {
      setSearch({ key, status: "unavailable", faces: NO_FACES });
      event.current({ kind: "unavailable" });
      return;
    }
    setSearch({ key, status: "looking", faces: NO_FACES });
    let answered = false;
    const started = performance.now();
    const session = startToolSession({
      picture: () => engine.faceInput(rotation, { ...FACE_DEFAULTS, minFacePercent }),
      run: (input) => ({
        job: null,
        done: finder
          .find(input, { minFacePercent })
          .then((found) => found.map((face) => keepFace(face, input.width, input.height))),
      }),
      onAnswer: (faces) => {
        answered = true;
        const status = faces.length > 0 ? "found" : "none";
        setSearch({ key, status, faces });
        setChoice((c) => (c.byUser || !(defaults.current || faces.length > 0) ? c : { ...c, on: true }));
        event.current({ kind: status, faces: faces.length, ms: Math.round(performance.now() - started) });
      },
      onFailure: () => {
        answered = true;
        setSearch({ key, status: "unavailable", faces: NO_FACES });
        event.current({ kind: "unavailable" });
      },
    });
    return () => {
      // A search left unanswered is dropped and asked again when wanted.
      session.end();
      if (answered) return;
      searched.current = null;
      setSearch((s) => (s?.key === key && s.status === "looking" ? null : s));
    };
  }, [engine, finder, faceDetection, minFacePercent, wanted, sourceReady, key, rotation]);

  const current = search?.key === key ? search : null;
  const faces = current?.faces ?? NO_FACES;
  const size = protectMaskSize(pictureWidth, pictureHeight);
  const mask = useMemo(
    () =>
      faceLines
        ? protectMask(
            { faces: NO_FACES, strokes: faceLineStrokes(faces, history.value, pictureWidth, pictureHeight) },
            size.width,
            size.height,
          )
        : protectMask({ faces, strokes: history.value }, size.width, size.height),
    [faceLines, faces, history.value, pictureWidth, pictureHeight, size.width, size.height],
  );
  // The copy painted into during a stroke; a new mask replaces it.
  const live = useMemo(() => ({ ...mask, data: Uint8Array.from(mask.data) }), [mask]);

  useEffect(() => {
    const id = ++lastId.current;
    const { width, height, data } = mask;
    const eyes = eyeSpots(faces, width, height).filter(
      (spot) => data[Math.floor(spot.y * height) * width + Math.floor(spot.x * width)] > 0,
    );
    engine.setProtect(id, mask, eyes);
    setProtectId(id);
  }, [engine, mask, faces]);

  const paint = useCallback(
    (points: readonly Point[], radius: number, mode: ProtectMode) => {
      const { width, height, data } = live;
      const longer = Math.max(width, height);
      for (const [x, y] of points) {
        pending.current.push({ x: x / width, y: y / height, r: radius / longer, mode });
        paintDisc(data, width, height, x, y, radius, mode === "protect" ? 255 : 0);
      }
      setLiveVersion((v) => v + 1);
    },
    [live],
  );
  const endStroke = useCallback(() => {
    const dabs = pending.current;
    pending.current = [];
    if (dabs.length > 0) setHistory((h) => withStroke(h, dabs));
  }, []);
  const undo = useCallback(() => setHistory(undone), []);
  const redo = useCallback(() => setHistory(redone), []);
  const setOn = useCallback((on: boolean) => setChoice({ on, byUser: true }), []);
  const protectedShare = useMemo(() => shareOf(mask), [mask]);

  return {
    status: current?.status ?? "off",
    on: choice.on,
    setOn,
    faces,
    strokes: history.value,
    simplify,
    setSimplify,
    protectId,
    drawMask: live,
    liveVersion,
    paint,
    endStroke,
    undo,
    redo,
    canUndo: history.undo.length > 0,
    canRedo: history.redo.length > 0,
    protectedShare,
  };
}
