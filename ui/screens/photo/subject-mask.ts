// The subject mask of background removal: while it is wanted, the turned
// picture (at most 1,024 pixels on its longer side) goes to the host's
// subject finder and the answer to the engine under a fresh mask id. An
// answer for a picture no longer shown is dropped and its job cancelled.
import { useEffect, useRef, useState } from "react";
import { maskCoverage, type PhotoEngine, type PictureMask } from "../../photo";
import type { Services } from "../../base/services/types";

export type SubjectStatus = "off" | "working" | "ready" | "none" | "fallback";

export type SubjectEvent =
  | { readonly kind: "found" | "none"; readonly ms: number }
  | { readonly kind: "fallback"; readonly reason: string };

/** The model's picture: the turned picture at most this many pixels on its longer side. */
export const SUBJECT_PICTURE_SIDE = 1024;
/** Answers below either limit count as "no clear subject" and keep the whole picture. */
export const SUBJECT_MIN_RAW_MAX = 0.5;
export const SUBJECT_MIN_COVERAGE = 0.002;

export interface SubjectMaskOptions {
  readonly engine: Pick<PhotoEngine, "subjectInput" | "setSubjectMask">;
  readonly finder: Services["subject"];
  readonly wanted: boolean;
  readonly rotation: number;
  /** Names the picture the engine holds (it changes when pictures are combined); a mask belongs to one picture. */
  readonly picture?: string;
  readonly onEvent: (event: SubjectEvent) => void;
}

export interface SubjectMaskState {
  readonly status: SubjectStatus;
  /** The engine's id of the mask in use, once there is one. */
  readonly maskId: number | null;
}

interface Found {
  readonly rotation: number;
  readonly picture: string;
  readonly status: "ready" | "none" | "fallback";
  readonly maskId: number | null;
}

const isCancelled = (error: unknown) =>
  typeof error === "object" && error !== null && (error as { kind?: unknown }).kind === "cancelled";
const reasonOf = (error: unknown) => (error instanceof Error ? error.message : String(error)).slice(0, 160);
const keepAll = (mask: PictureMask): PictureMask => ({
  width: mask.width,
  height: mask.height,
  data: new Uint8Array(mask.data.length).fill(255),
});

export function useSubjectMask({
  engine,
  finder,
  wanted,
  rotation,
  picture: shown = "",
  onEvent,
}: SubjectMaskOptions): SubjectMaskState {
  const [found, setFound] = useState<Found | null>(null);
  const lastId = useRef(0);
  const event = useRef(onEvent);
  event.current = onEvent;
  const done = found !== null && found.rotation === rotation && found.picture === shown;

  // A failure is not kept: asking for the subject again tries again.
  useEffect(() => {
    if (!wanted) setFound((f) => (f?.status === "fallback" ? null : f));
  }, [wanted]);

  useEffect(() => {
    if (!wanted || done) return;
    if (!finder) {
      setFound({ rotation, picture: shown, status: "fallback", maskId: null });
      event.current({ kind: "fallback", reason: "no subject finder here" });
      return;
    }
    let alive = true;
    let job: number | null = null;
    const started = performance.now();
    engine
      .subjectInput(rotation, SUBJECT_PICTURE_SIDE)
      .then((picture) => {
        if (!alive) return null;
        const search = finder.find(picture);
        job = search.job;
        return search.done;
      })
      .then(
        (answer) => {
          if (!alive || !answer) return;
          job = null;
          const none = answer.rawMax < SUBJECT_MIN_RAW_MAX || maskCoverage(answer.mask) < SUBJECT_MIN_COVERAGE;
          if (lastId.current > 0) engine.setSubjectMask(lastId.current, null);
          const maskId = ++lastId.current;
          engine.setSubjectMask(maskId, none ? keepAll(answer.mask) : answer.mask);
          setFound({ rotation, picture: shown, status: none ? "none" : "ready", maskId });
          event.current({ kind: none ? "none" : "found", ms: Math.round(performance.now() - started) });
        },
        (error: unknown) => {
          job = null;
          if (!alive || isCancelled(error)) return;
          setFound({ rotation, picture: shown, status: "fallback", maskId: null });
          event.current({ kind: "fallback", reason: reasonOf(error) });
        },
      );
    return () => {
      alive = false;
      if (job !== null) void finder.cancel(job);
    };
  }, [engine, finder, wanted, rotation, shown, done]);

  if (!wanted) return { status: "off", maskId: null };
  if (done) return { status: found.status, maskId: found.maskId };
  return { status: "working", maskId: null };
}
