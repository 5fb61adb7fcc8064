// The screen's chart preview: the runner each run goes through, the state it
// answers with (a new recommendation joining the settings in the same render
// as its chart), the request made before the browser paints, and the first
// chart of the opened picture traced from the choice to the frame that shows it.
import {
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type Dispatch,
  type MutableRefObject,
  type SetStateAction,
} from "react";
import type { EngineRunSettings, PhotoEngine } from "../../../photo";
import { withRecommendation, type PhotoSettings } from "../settings/state";
import { recommendKey } from "../settings/run";
import { markOpening, traceFirstPreview } from "./first-preview";
import { NO_PREVIEW, PreviewRunner, type EarlyPreview, type PreviewState } from "./preview";

export interface ScreenPreview {
  readonly state: PreviewState;
  /** The chart pane calls it once a chart is on screen. */
  readonly onDrawn: () => void;
  readonly runner: PreviewRunner;
  readonly early: EarlyPreview | null;
  /** The first chart of the opened picture: asked for, answered, then drawn. */
  readonly first: MutableRefObject<"waiting" | "answered" | "drawn">;
}

export interface RunRequest {
  /** No run while the pictures are being combined or cannot be. */
  readonly held: boolean;
  /** A colour count is recommended with the run (never for pixel art, a line drawing or a portrait). */
  readonly recommends: boolean;
}

export function usePreview(
  engine: PhotoEngine,
  early: EarlyPreview | null,
  onSettings: Dispatch<SetStateAction<PhotoSettings>>,
): ScreenPreview {
  const [state, setState] = useState<PreviewState>(NO_PREVIEW);
  const firstPreview = useRef<"waiting" | "answered" | "drawn">("waiting");
  const recommendedSeen = useRef<number | undefined>(undefined);
  const runner = useMemo(
    () =>
      new PreviewRunner(
        engine,
        (answer) => {
          if (answer.chart && firstPreview.current === "waiting") {
            firstPreview.current = "answered";
            markOpening("answered");
          }
          setState(answer);
          if (answer.recommended !== recommendedSeen.current) {
            recommendedSeen.current = answer.recommended;
            onSettings((s) => withRecommendation(s, answer.recommended));
          }
        },
        undefined,
        early,
      ),
    // The early run belongs to the engine it was started in.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [engine],
  );
  useEffect(() => () => runner.dispose(), [runner]);
  return {
    state,
    onDrawn: () => {
      if (firstPreview.current !== "answered") return;
      firstPreview.current = "drawn";
      traceFirstPreview();
    },
    runner,
    early,
    first: firstPreview,
  };
}

/** Asked for before the browser paints the screen, so the engine converts while the screen is drawn. */
export function useRunRequest(
  { runner, early, first }: ScreenPreview,
  run: EngineRunSettings,
  key: string,
  { held, recommends }: RunRequest,
): void {
  const asked = useRef<string | null>(null);
  useLayoutEffect(() => {
    if (held) return;
    const recommend = recommends && recommendKey(run) !== asked.current;
    asked.current = recommendKey(run);
    // An early run taken over was asked for when it started.
    if (first.current === "waiting" && early?.key !== key) markOpening("asked");
    runner.request(run, recommend, key);
    // The key stands for every field of the run.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [runner, key, held]);
}
