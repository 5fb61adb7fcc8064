// The picture's lines for a line drawing: the turned picture (at most 1,024
// pixels a side) goes to the outlining model once per source and turn, and
// its edge map to the engine under a fresh id.
import { useEffect, useRef, useState } from "react";
import { toAiToolError } from "../../base/services/errors";
import type { AiGroup } from "../../base/services/types";
import type { PhotoEngine } from "../../photo";
import { SLOW_AFTER_MS } from "./smart-select";

/** The longest side of the picture sent to the outlining model. */
export const LINES_PICTURE_SIDE = 1024;

export type OutlineStatus = "off" | "finding" | "ready" | "unavailable";

export interface OutlineEdgesOptions {
  readonly ai: AiGroup | null;
  readonly engine: Pick<PhotoEngine, "picture" | "setEdgeMask">;
  readonly wanted: boolean;
  readonly sourceReady: boolean;
  readonly rotation: number;
  readonly sourceKey: string;
}

export interface OutlineEdges {
  readonly status: OutlineStatus;
  /** The engine's id of the current edge map; 0 when there is none for this picture. */
  readonly edgeMaskId: number;
  /** Finding has taken long enough to show its progress and Stop. */
  readonly slow: boolean;
  readonly stop: () => void;
}

export function useOutlineEdges({
  ai,
  engine,
  wanted,
  sourceReady,
  rotation,
  sourceKey,
}: OutlineEdgesOptions): OutlineEdges {
  const key = `${sourceKey}|${rotation}`;
  const [status, setStatus] = useState<OutlineStatus>("off");
  const [result, setResult] = useState<{ key: string; id: number } | null>(null);
  const [slow, setSlow] = useState(false);
  const running = useRef<number | null>(null);
  const nextId = useRef(1);
  const found = result?.key === key;

  useEffect(() => {
    if (!wanted) {
      setStatus((was) => (was === "unavailable" ? was : "off"));
      return;
    }
    if (!ai) {
      setStatus("unavailable");
      return;
    }
    if (found) {
      setStatus("ready");
      return;
    }
    setStatus("finding");
    if (!sourceReady) return;
    let alive = true;
    let job: number | null = null;
    setSlow(false);
    const timer = setTimeout(() => setSlow(true), SLOW_AFTER_MS);
    engine
      .picture(rotation, LINES_PICTURE_SIDE)
      .then(async (picture) => {
        if (!alive) return;
        const run = ai.outline(picture);
        job = running.current = run.job;
        const edges = await run.done;
        if (!alive) return;
        const id = nextId.current++;
        engine.setEdgeMask(id, edges);
        setResult({ key, id });
        setStatus("ready");
      })
      .catch((error: unknown) => {
        if (alive) setStatus(toAiToolError(error).kind === "cancelled" ? "off" : "unavailable");
      })
      .finally(() => {
        if (running.current === job) running.current = null;
        job = null;
        clearTimeout(timer);
        if (alive) setSlow(false);
      });
    return () => {
      alive = false;
      clearTimeout(timer);
      setSlow(false);
      if (job !== null) ai.cancel(job);
    };
  }, [wanted, ai, key, found, sourceReady, engine, rotation]);

  return {
    status,
    edgeMaskId: found ? result.id : 0,
    slow,
    stop: () => {
      if (running.current !== null) ai?.cancel(running.current);
    },
  };
}
