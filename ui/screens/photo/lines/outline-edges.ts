// The picture's lines for a line drawing: the turned picture (at most 1,024
// pixels a side) goes to the outlining model once per source and turn, and
// its edge map to the engine under a fresh id.
import { useEffect, useRef, useState } from "react";
import { toAiToolError } from "../../../base/services/errors";
import type { AiGroup } from "../../../base/services/types";
import type { PhotoEngine } from "../../../photo";
import { SLOW_AFTER_MS, startToolSession, type ToolSessionHandle } from "../kit/ai-tool-session";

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
  const running = useRef<ToolSessionHandle | null>(null);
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
    setSlow(false);
    const timer = setTimeout(() => setSlow(true), SLOW_AFTER_MS);
    const session = startToolSession({
      picture: () => engine.picture(rotation, LINES_PICTURE_SIDE),
      run: (picture) => ai.outline(picture),
      cancel: (job) => ai.cancel(job),
      onAnswer: (edges) => {
        const id = nextId.current++;
        engine.setEdgeMask(id, edges);
        setResult({ key, id });
        setStatus("ready");
      },
      onFailure: (error) => setStatus(toAiToolError(error).kind === "cancelled" ? "off" : "unavailable"),
      onSettled: () => {
        clearTimeout(timer);
        setSlow(false);
      },
    });
    running.current = session;
    return () => {
      session.end();
      clearTimeout(timer);
      setSlow(false);
    };
  }, [wanted, ai, key, found, sourceReady, engine, rotation]);

  return {
    status,
    edgeMaskId: found ? result.id : 0,
    slow,
    stop: () => running.current?.stop(),
  };
}
