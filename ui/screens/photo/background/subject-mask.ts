// The subject mask of background removal: while it is wanted, the turned
// picture (at most 1,024 pixels on its longer side) goes to the host's
// subject finder. The user's keep and remove touch-ups lie over the answer
// as an edit layer with its own undo; every finished change goes to the
// engine under a fresh mask id, the previous one withdrawn. An answer for a
// picture no longer shown is dropped and its job cancelled.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import {
  applyEditLayer,
  maskCoverage,
  paintEditLayer,
  paintStroke,
  type EditMode,
  type PhotoEngine,
  type PictureMask,
  type Point,
  type RgbaPicture,
} from "../../../photo";
import type { Rgb } from "../../../base/vocabulary";
import type { Services } from "../../../base/services/types";
import { historyOf, pushed, redone, undone, type SwapHistory } from "../kit/swap-history";
import { startToolSession } from "../kit/ai-tool-session";

export type SubjectStatus = "off" | "working" | "ready" | "none" | "fallback";

export type SubjectEvent =
  | { readonly kind: "found" | "none"; readonly ms: number }
  | { readonly kind: "fallback"; readonly reason: string };

/** The model's picture: the turned picture at most this many pixels on its longer side. */
export const SUBJECT_PICTURE_SIDE = 1024;
/** Answers below either limit count as "no clear subject" and keep the whole picture. */
export const SUBJECT_MIN_RAW_MAX = 0.5;
export const SUBJECT_MIN_COVERAGE = 0.002;
/** Touch-up steps kept for undo. */
export const TOUCH_UP_UNDO_STEPS = 30;

export interface SubjectMaskOptions {
  readonly engine: Pick<PhotoEngine, "subjectInput" | "setSubjectMask">;
  readonly finder: Services["subject"];
  readonly wanted: boolean;
  /** The engine holds the picture `sourceKey` names; until then the search waits. */
  readonly sourceReady?: boolean;
  readonly rotation: number;
  /** Names the picture the engine holds (it changes when pictures are combined, sharpened or edited); a mask belongs to one picture. */
  readonly sourceKey?: string;
  /**
   * Names the photo the touch-ups were painted on: something removed from it
   * changes `sourceKey` but not this, and its new mask keeps the touch-ups
   * (they lie where they were). Another photo or a turn drops them. The
   * source key by default.
   */
  readonly photoKey?: string;
  readonly onEvent: (event: SubjectEvent) => void;
}

export interface SubjectMaskState {
  readonly status: SubjectStatus;
  /** The finder's mask (all kept when no subject was found), before touch-ups. */
  readonly mask: PictureMask | null;
  /** The engine's id of the mask in use, once there is one. */
  readonly maskId: number | null;
  /** The mask with the touch-ups, the stroke in progress included; redrawn when `liveVersion` changes. */
  readonly drawMask: PictureMask | null;
  readonly liveVersion: number;
  /** The mean colour of the picture around the subject, when the finder found one. */
  readonly photoBackground: Rgb | null;
  /** Paints dabs (mask pixels) into the touch-ups. */
  readonly paint: (points: readonly Point[], radius: number, mode: EditMode) => void;
  readonly endStroke: () => void;
  readonly undo: () => void;
  readonly redo: () => void;
  readonly startOver: () => void;
  readonly canUndo: boolean;
  readonly canRedo: boolean;
  /** Some touch-up lies over the mask. */
  readonly edited: boolean;
}

interface Found {
  readonly rotation: number;
  readonly picture: string;
  readonly status: "ready" | "none" | "fallback";
  readonly mask: PictureMask | null;
  readonly photoBackground: Rgb | null;
}

type Layer = Uint8Array | null;

const isCancelled = (error: unknown) =>
  typeof error === "object" && error !== null && (error as { kind?: unknown }).kind === "cancelled";
const reasonOf = (error: unknown) => (error instanceof Error ? error.message : String(error)).slice(0, 160);
const keepAll = (mask: PictureMask): PictureMask => ({
  width: mask.width,
  height: mask.height,
  data: new Uint8Array(mask.data.length).fill(255),
});
const NO_EDITS: SwapHistory<Layer> = historyOf(null);

/**
 * The rounded mean colour of the picture's opaque pixels outside the
 * subject (mask under 128), or null when there are none or the sizes differ.
 */
export function backgroundColorOf(picture: RgbaPicture, mask: PictureMask): Rgb | null {
  if (picture.width !== mask.width || picture.height !== mask.height) return null;
  let r = 0;
  let g = 0;
  let b = 0;
  let n = 0;
  const px = picture.data;
  for (let i = 0; i < mask.data.length; i++) {
    if (mask.data[i] >= 128 || px[i * 4 + 3] < 128) continue;
    r += px[i * 4];
    g += px[i * 4 + 1];
    b += px[i * 4 + 2];
    n++;
  }
  return n === 0 ? null : { r: Math.round(r / n), g: Math.round(g / n), b: Math.round(b / n) };
}

export function useSubjectMask({
  engine,
  finder,
  wanted,
  sourceReady = true,
  rotation,
  sourceKey: shown = "",
  photoKey = shown,
  onEvent,
}: SubjectMaskOptions): SubjectMaskState {
  const [found, setFound] = useState<Found | null>(null);
  const [edits, setEdits] = useState(NO_EDITS);
  const [liveVersion, setLiveVersion] = useState(0);
  const lastId = useRef(0);
  const withdrawn = useRef(0);
  // The photo and turn the touch-ups were painted on.
  const editsOn = useRef<string | null>(null);
  // The layer a stroke paints into, a copy of the current one made at its first dab.
  const stroke = useRef<Uint8Array | null>(null);
  const event = useRef(onEvent);
  event.current = onEvent;
  const done = found !== null && found.rotation === rotation && found.picture === shown;

  // A failure is not kept: asking for the subject again tries again.
  useEffect(() => {
    if (!wanted) setFound((f) => (f?.status === "fallback" ? null : f));
  }, [wanted]);

  useEffect(() => {
    if (!wanted || done || !sourceReady) return;
    if (!finder) {
      setFound({ rotation, picture: shown, status: "fallback", mask: null, photoBackground: null });
      event.current({ kind: "fallback", reason: "no subject finder here" });
      return;
    }
    const started = performance.now();
    return startToolSession({
      picture: () => engine.subjectInput(rotation, SUBJECT_PICTURE_SIDE),
      run: (picture) => finder.find(picture),
      cancel: (job) => void finder.cancel(job),
      onAnswer: (answer, asked) => {
        const none = answer.rawMax < SUBJECT_MIN_RAW_MAX || maskCoverage(answer.mask) < SUBJECT_MIN_COVERAGE;
        stroke.current = null;
        const on = `${photoKey}|${rotation}`;
        const size = answer.mask.width * answer.mask.height;
        if (editsOn.current !== on) setEdits(NO_EDITS);
        else setEdits((h) => (h.value === null || h.value.length === size ? h : NO_EDITS));
        editsOn.current = on;
        setFound({
          rotation,
          picture: shown,
          status: none ? "none" : "ready",
          mask: none ? keepAll(answer.mask) : answer.mask,
          photoBackground: none ? null : backgroundColorOf(asked, answer.mask),
        });
        event.current({ kind: none ? "none" : "found", ms: Math.round(performance.now() - started) });
      },
      onFailure: (error) => {
        if (isCancelled(error)) return;
        setFound({ rotation, picture: shown, status: "fallback", mask: null, photoBackground: null });
        event.current({ kind: "fallback", reason: reasonOf(error) });
      },
    }).end;
  }, [engine, finder, wanted, sourceReady, rotation, shown, photoKey, done]);

  const result = done ? found.mask : null;
  const effective = useMemo(() => (result ? applyEditLayer(result, edits.value) : null), [result, edits]);
  // The copy painted into during a stroke; a new effective mask replaces it, except after a stroke,
  // whose dabs the copy already holds pixel for pixel: kept, it need not be drawn again.
  const carried = useRef<(PictureMask & { readonly data: Uint8Array }) | null>(null);
  const live = useMemo(() => {
    const kept = carried.current;
    carried.current = null;
    if (!effective) return null;
    if (kept && kept.width === effective.width && kept.height === effective.height) return kept;
    return { ...effective, data: Uint8Array.from(effective.data) };
  }, [effective]);

  // Each new mask goes to the engine under the next id, and the one before is withdrawn. The id is
  // taken as the mask is made, so a run asked for in the same render already names it.
  const maskId = useMemo(() => (effective ? ++lastId.current : null), [effective]);
  useEffect(() => {
    if (!effective || maskId === null) return;
    if (withdrawn.current > 0) engine.setSubjectMask(withdrawn.current, null);
    withdrawn.current = maskId;
    engine.setSubjectMask(maskId, effective);
  }, [engine, effective, maskId]);

  const paint = useCallback(
    (points: readonly Point[], radius: number, mode: EditMode) => {
      if (!live) return;
      const { width, height } = live;
      stroke.current ??= edits.value ? Uint8Array.from(edits.value) : new Uint8Array(width * height);
      const changed = paintEditLayer(stroke.current, width, height, points, radius, mode);
      paintStroke(live.data, width, height, points, radius, mode === "keep" ? 255 : 0);
      if (changed) setLiveVersion((v) => v + 1);
    },
    [live, edits],
  );
  const endStroke = useCallback(() => {
    const layer = stroke.current;
    stroke.current = null;
    if (!layer) return;
    carried.current = live;
    setEdits((h) => pushed(h, layer, TOUCH_UP_UNDO_STEPS));
  }, [live]);
  const undo = useCallback(() => setEdits(undone), []);
  const redo = useCallback(() => setEdits(redone), []);
  const startOver = useCallback(() => setEdits((h) => pushed(h, null, TOUCH_UP_UNDO_STEPS)), []);

  const operations = {
    liveVersion,
    paint,
    endStroke,
    undo,
    redo,
    startOver,
    canUndo: done && edits.undo.length > 0,
    canRedo: done && edits.redo.length > 0,
    edited: done && edits.value !== null,
  };
  const nothing = { mask: null, maskId: null, drawMask: null, photoBackground: null };
  if (!wanted) return { status: "off", ...nothing, ...operations };
  if (!done) return { status: "working", ...nothing, ...operations };
  return {
    status: found.status,
    mask: found.mask,
    maskId,
    drawMask: live,
    photoBackground: found.photoBackground,
    ...operations,
  };
}
