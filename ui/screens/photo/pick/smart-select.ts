// Smart Select: the picture (turned, at most 1,024 pixels a side) is
// prepared once per source and turn, then every prompt asks only for a mask.
// Only the newest mask request counts; hover requests run one at a time, the
// positions arriving meanwhile collapsing into the latest.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { toAiToolError } from "../../../base/services/errors";
import type { AiGroup } from "../../../base/services/types";
import { maskBounds, type Crop, type PhotoEngine, type PictureMask } from "../../../photo";
import {
  START_HISTORY,
  clicksOf,
  currentPrompt,
  isEmptyPrompt,
  redone,
  startedOver,
  undone,
  withBox,
  withClick,
  type PromptHistory,
} from "./pick-history";
import { startToolSession, type ToolSessionHandle } from "../kit/ai-tool-session";

/** The longest side of the picture prepared for Smart Select. */
export const PICK_PICTURE_SIDE = 1024;
/** Masks the picker hands to the engine count up from here, apart from the subject finder's ids. */
export const FIRST_PICK_MASK_ID = 1_000_001;

export type SmartSelectStatus = "off" | "preparing" | "ready" | "unavailable";

export interface SmartSelectOptions {
  readonly ai: AiGroup | null;
  readonly engine: Pick<PhotoEngine, "picture" | "setSubjectMask">;
  readonly wanted: boolean;
  readonly sourceReady: boolean;
  readonly rotation: number;
  readonly sourceKey: string;
  /** Hand each mask to the engine (the picker of "Just one thing"). */
  readonly toWorker: boolean;
}

export interface SmartSelect {
  readonly status: SmartSelectStatus;
  readonly size: { readonly width: number; readonly height: number } | null;
  readonly prompt: PromptHistory["items"][number];
  readonly mask: PictureMask | null;
  /** The engine's id of `mask`; 0 until the engine holds it. */
  readonly maskId: number;
  readonly hover: PictureMask | null;
  readonly crop: Crop | null;
  readonly clicks: number;
  readonly click: (x: number, y: number, keep: boolean) => void;
  readonly box: (rect: readonly [number, number, number, number]) => void;
  readonly hoverAt: (x: number, y: number) => void;
  readonly hoverOff: () => void;
  readonly undo: () => void;
  readonly redo: () => void;
  readonly startOver: () => void;
  readonly canUndo: boolean;
  readonly canRedo: boolean;
  readonly reset: () => void;
  readonly cancel: () => void;
}

interface Prepared {
  readonly key: string;
  /** The job number of the prepare, which names the picture to the host. */
  readonly picture: number;
  readonly width: number;
  readonly height: number;
}

export function useSmartSelect({
  ai,
  engine,
  wanted,
  sourceReady,
  rotation,
  sourceKey,
  toWorker,
}: SmartSelectOptions): SmartSelect {
  const key = `${sourceKey}|${rotation}`;
  const [status, setStatus] = useState<SmartSelectStatus>("off");
  const [prepared, setPreparedState] = useState<Prepared | null>(null);
  const [history, setHistory] = useState<PromptHistory>(START_HISTORY);
  const [mask, setMask] = useState<PictureMask | null>(null);
  const [hover, setHover] = useState<PictureMask | null>(null);
  const [handed, setHanded] = useState<{ mask: PictureMask | null; id: number }>({ mask: null, id: 0 });
  const [retry, setRetry] = useState(0);
  const preparedRef = useRef<Prepared | null>(null);
  const historyKey = useRef<string | null>(null);
  const preparing = useRef<ToolSessionHandle | null>(null);
  const request = useRef(0);
  // The prompt an "invalid" answer already prepared again for: a second one
  // means the prompt itself is refused, and preparing again would loop.
  const reprepared = useRef<object | null>(null);
  const nextMaskId = useRef(FIRST_PICK_MASK_ID);
  const hoverState = useRef({ pending: null as { x: number; y: number } | null, running: false, generation: 0 });
  const prompt = currentPrompt(history);

  const setPrepared = (next: Prepared | null) => {
    preparedRef.current = next;
    setPreparedState(next);
  };

  useEffect(() => {
    if (!wanted) {
      setStatus((was) => (was === "unavailable" ? was : "off"));
      return;
    }
    if (!ai) {
      setStatus("unavailable");
      return;
    }
    if (preparedRef.current?.key === key) {
      setStatus("ready");
      return;
    }
    setStatus("preparing");
    if (!sourceReady) return;
    if (historyKey.current !== key) {
      historyKey.current = key;
      setHistory(START_HISTORY);
      setMask(null);
    }
    setHover(null);
    const session = startToolSession({
      picture: () => engine.picture(rotation, PICK_PICTURE_SIDE),
      // The prepared picture is named by its job.
      run: (picture) => {
        const run = ai.selectPrepare(picture);
        return { job: run.job, done: run.done.then(() => run.job) };
      },
      cancel: (job) => ai.cancel(job),
      onAnswer: (id, picture) => {
        setPrepared({ key, picture: id, width: picture.width, height: picture.height });
        setStatus("ready");
      },
      onFailure: (error) => setStatus(toAiToolError(error).kind === "cancelled" ? "off" : "unavailable"),
    });
    preparing.current = session;
    return session.end;
  }, [wanted, ai, key, sourceReady, engine, rotation, retry]);

  useEffect(() => {
    if (!ai || !prepared || prepared.key !== key || status !== "ready") return;
    if (isEmptyPrompt(prompt)) {
      setMask(null);
      return;
    }
    const n = ++request.current;
    ai.selectMask(prepared.picture, prompt).then(
      (answer) => {
        if (n === request.current) setMask(answer.mask);
      },
      (error: unknown) => {
        if (n !== request.current) return;
        if (toAiToolError(error).kind === "invalid" && reprepared.current !== prompt) {
          // The host no longer holds this picture (another was prepared since).
          reprepared.current = prompt;
          setPrepared(null);
          setRetry((r) => r + 1);
        } else {
          setStatus("unavailable");
        }
      },
    );
  }, [ai, prepared, key, status, prompt]);

  useEffect(() => {
    if (!toWorker) return;
    const id = nextMaskId.current++;
    engine.setSubjectMask(id, mask);
    setHanded({ mask, id });
    return () => engine.setSubjectMask(id, null);
  }, [engine, mask, toWorker]);

  const hoverAt = useCallback(
    (x: number, y: number) => {
      const state = hoverState.current;
      if (!ai || !preparedRef.current) return;
      state.pending = { x, y };
      if (state.running) return;
      state.running = true;
      void (async () => {
        try {
          for (let at = state.pending; at && preparedRef.current; at = state.pending) {
            state.pending = null;
            const generation = state.generation;
            const answer = await ai.selectMask(preparedRef.current.picture, { points: [{ ...at, keep: true }] });
            if (generation === state.generation) setHover(answer.mask);
          }
        } catch {
          // a hover preview that fails shows nothing; the clicks still work
        } finally {
          state.running = false;
        }
      })();
    },
    [ai],
  );
  const hoverOff = useCallback(() => {
    hoverState.current.pending = null;
    hoverState.current.generation += 1;
    setHover(null);
  }, []);
  const change = useCallback(
    (step: (history: PromptHistory) => PromptHistory, clearsHover: boolean) => {
      setHistory(step);
      if (clearsHover) hoverOff();
    },
    [hoverOff],
  );

  const crop = useMemo(() => (mask ? maskBounds(mask, 0.01) : null), [mask]);

  return {
    status,
    size: prepared && prepared.key === key ? { width: prepared.width, height: prepared.height } : null,
    prompt,
    mask,
    maskId: handed.mask === mask ? handed.id : 0,
    hover,
    crop,
    clicks: clicksOf(prompt),
    click: (x, y, keep) => change((h) => withClick(h, x, y, keep), true),
    box: (rect) => change((h) => withBox(h, rect), true),
    hoverAt,
    hoverOff,
    undo: () => change(undone, false),
    redo: () => change(redone, false),
    startOver: () => change(startedOver, true),
    canUndo: history.at > 0,
    canRedo: history.at < history.items.length - 1,
    reset: () => {
      change(() => START_HISTORY, true);
      setMask(null);
    },
    cancel: () => {
      preparing.current?.stop();
    },
  };
}
