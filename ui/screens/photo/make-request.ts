// The make request on the screen: carried out once the preview is current and
// nothing the chart is made from is still coming (the mask, the picked thing,
// a removal, the lines, a portrait's faces); the button is disabled from the
// press until the chart is made.
import { useEffect, useMemo, useState } from "react";
import type { EmbroideryInfo } from "../../document";
import type { StashEntry } from "../../yarn";
import {
  keepDetailsRecord,
  type EngineRunResult,
  type EngineRunSettings,
  type PhotoEngine,
  type PhotoProject,
} from "../../photo";
import type { KeepDetailsState } from "./keep/keep-details";
import { stashPalette } from "./colors/stash";
import { makePhotoChart, type MakeCore } from "./make";
import { hasStitches } from "./settings/run";
import { sourcePhotoMaker } from "./source-photo";

export interface MakeRequest {
  readonly core: MakeCore;
  readonly tabId: string;
  readonly name: string;
  readonly engine: Pick<PhotoEngine, "picture">;
  readonly chart: EngineRunResult | null;
  /** The preview answers the settings in effect. */
  readonly current: boolean;
  /** Something the chart is made from is still coming. */
  readonly waiting: boolean;
  readonly project: PhotoProject;
  readonly design: EmbroideryInfo | null;
  /** The chart keeps its photo for Smart Select in the editor while that tool is offered. */
  readonly keepsPhoto: boolean;
  /** Matched to the user's stash: the palette names their yarn. */
  readonly stash: readonly StashEntry[] | null;
  readonly run: EngineRunSettings;
  readonly keep: KeepDetailsState;
  /** The turned picture's width over its height. */
  readonly aspect: number;
}

export interface Making {
  readonly busy: boolean;
  readonly onMake: () => void;
}

export function useMakeRequest(request: MakeRequest): Making {
  const { core, tabId, name, engine, chart, current, waiting, project, design, keepsPhoto, stash } = request;
  const [requested, setRequested] = useState(false);
  const [making, setMaking] = useState(false);
  // A chart is made from a current preview, so with the protection shown here.
  const { keepDetailsId, keepSimplify } = request.run;
  const { drawMask: protection, faces, strokes } = request.keep;
  const { aspect } = request;
  const keepRecord = useMemo(
    () =>
      keepDetailsId != null
        ? (made: EngineRunResult) =>
            keepDetailsRecord(made, made.ran, protection, { faces, strokes, simplify: keepSimplify ?? 0, aspect })
        : undefined,
    [keepDetailsId, keepSimplify, protection, faces, strokes, aspect],
  );
  useEffect(() => {
    if (!requested || !current || making || !chart || waiting) return;
    setRequested(false);
    if (!hasStitches(chart)) return;
    setMaking(true);
    const sourcePhoto = keepsPhoto ? sourcePhotoMaker(engine, chart.ran.rotation, chart.ran.crop) : undefined;
    void makePhotoChart(core, tabId, name, {
      chart,
      palette: stash ? stashPalette(chart.colors, core.t, stash) : undefined,
      project,
      notes: design?.notes,
      sourcePhoto,
      keepDetails: keepRecord,
    }).finally(() => setMaking(false));
  }, [
    requested,
    current,
    making,
    chart,
    waiting,
    core,
    tabId,
    name,
    project,
    design,
    keepsPhoto,
    engine,
    keepRecord,
    stash,
  ]);
  return { busy: making || requested, onMake: () => setRequested(true) };
}
