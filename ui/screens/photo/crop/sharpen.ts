// Sharpening small artwork: the picture (at most 512 pixels a side) goes to
// the upscaling model and the four times larger answer becomes the screen's
// photo; undo brings the small-artwork copy back with its own record and
// analysis.
import { useEffect, useRef, useState } from "react";
import { toAiToolError } from "../../../base/services/errors";
import type { AiGroup } from "../../../base/services/types";
import type { ConversionResult, RgbaPicture } from "../../../photo";
import { canvasOf, type OpenedPhoto } from "../kit/picture";
import { SLOW_AFTER_MS } from "../kit/ai-tool-session";

/** The longest side of the picture sent to the upscaling model. */
export const SHARPEN_PICTURE_SIDE = 512;

export type SharpenState = "idle" | "working" | "done";

export interface SharpenTool {
  /** The small-artwork picture. */
  readonly original: RgbaPicture;
  readonly state: SharpenState;
  readonly slow: boolean;
  readonly failed: boolean;
  /** The sharpened picture's size once done. */
  readonly to: { readonly w: number; readonly h: number } | null;
  readonly run: () => void;
  readonly undo: () => void;
  readonly stop: () => void;
}

const copyOf = (picture: RgbaPicture): RgbaPicture => ({
  width: picture.width,
  height: picture.height,
  data: new Uint8ClampedArray(picture.data),
});

const samePicture = (a: RgbaPicture, b: RgbaPicture) =>
  a.width === b.width && a.height === b.height && a.data.every((v, i) => v === b.data[i]);

export interface SharpenOptions {
  readonly ai: AiGroup | null;
  /** Sharpening is offered for this source (its switch is on and it is no embroidery design). */
  readonly offered: boolean;
  /** What the screen opened, with its small-artwork copy. */
  readonly opened: OpenedPhoto | null;
  /** Makes the picture the screen's photo (the opened record is whole when it comes back as it was). */
  readonly onPhoto: (opened: OpenedPhoto) => void;
  readonly onLog: (from: number, to: number) => void;
}

/** The sharpening tool for the opened picture's small-artwork copy; null when sharpening is not offered. */
export function useSharpen({ ai, offered, opened, onPhoto, onLog }: SharpenOptions): SharpenTool | null {
  const [state, setState] = useState<SharpenState>("idle");
  const [slow, setSlow] = useState(false);
  const [failed, setFailed] = useState(false);
  const [to, setTo] = useState<{ w: number; h: number } | null>(null);
  const job = useRef<number | null>(null);
  const before = useRef<RgbaPicture | null>(null);
  const busy = useRef(false);
  const alive = useRef(true);
  const latest = useRef({ onPhoto, onLog });
  latest.current = { onPhoto, onLog };
  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  // A new source starts unsharpened.
  const source = opened?.small ?? null;
  useEffect(() => {
    setState("idle");
    setTo(null);
    setFailed(false);
    before.current = null;
  }, [source]);

  if (!ai || !opened?.small || !offered) return null;
  const { engine, small } = opened;

  /** Loads the picture into the engine as the photo, on the record of the opened one. */
  const load = async (picture: RgbaPicture): Promise<OpenedPhoto> => {
    const analysis = await engine.load(copyOf(picture), 1);
    return {
      ...opened,
      width: picture.width,
      height: picture.height,
      display: canvasOf(picture),
      big: false,
      analysis,
    };
  };

  return {
    original: small,
    state,
    slow,
    failed,
    to,
    run: () => {
      if (busy.current || state !== "idle") return;
      busy.current = true;
      setFailed(false);
      setState("working");
      const timer = setTimeout(() => setSlow(true), SLOW_AFTER_MS);
      void engine
        .picture(0, SHARPEN_PICTURE_SIDE)
        .then(async (picture) => {
          before.current = picture;
          const run = ai.upscale(copyOf(picture));
          job.current = run.job;
          const result = await run.done;
          job.current = null;
          const photo = await load(result);
          if (!alive.current) return;
          latest.current.onPhoto(photo);
          setTo({ w: result.width, h: result.height });
          setState("done");
          latest.current.onLog(picture.width, result.width);
        })
        .catch((error: unknown) => {
          if (!alive.current) return;
          setState("idle");
          if (toAiToolError(error).kind !== "cancelled") setFailed(true);
        })
        .finally(() => {
          clearTimeout(timer);
          job.current = null;
          busy.current = false;
          if (alive.current) setSlow(false);
        });
    },
    undo: () => {
      if (busy.current || state !== "done") return;
      busy.current = true;
      const was = before.current;
      const back = !was || samePicture(was, small) ? engine.load(copyOf(small), 1).then(() => opened) : load(was);
      void back
        .then((photo) => {
          if (!alive.current) return;
          before.current = null;
          latest.current.onPhoto(photo);
          setState("idle");
          setTo(null);
        })
        .catch(() => {
          // the engine keeps the sharpened picture, so the tool stays done
        })
        .finally(() => {
          busy.current = false;
        });
    },
    stop: () => {
      if (job.current !== null) ai.cancel(job.current);
    },
  };
}

/**
 * The chart made before sharpening, to compare with the one after: kept from
 * the run's start, offered once the run is done and a newer chart of the same
 * size is shown; dropped when the tool goes back to idle.
 */
export function useSharpenComparison(state: SharpenState, chart: ConversionResult | null): ConversionResult | null {
  const [before, setBefore] = useState<ConversionResult | null>(null);
  const shown = useRef(chart);
  shown.current = chart;
  useEffect(() => {
    if (state === "working") setBefore(shown.current);
    else if (state === "idle") setBefore(null);
  }, [state]);
  return state === "done" &&
    before !== null &&
    chart !== null &&
    chart !== before &&
    chart.cols === before.cols &&
    chart.rows === before.rows
    ? before
    : null;
}
