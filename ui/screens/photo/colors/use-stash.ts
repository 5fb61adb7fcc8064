// The photo screen's view of the user's stash: the store's snapshot and the
// remote settings it is matched under, and the match of each new preview.
import { useMemo, useSyncExternalStore } from "react";
import type { Craft } from "../../../base/vocabulary";
import { normalizeCloseness, type YarnCloseness } from "../../../document";
import type { YarnLibrary, YarnLine } from "../../../document/yarn-library";
import type { ConversionResult } from "../../../photo";
import { useCore } from "../../../shell/core";
import type { StashSnapshot } from "../../../yarn/stores";
import type { StashSettings, YardageTable } from "../../../yarn";
import { stashMatchView, stashUse, type StashMatchView, type StashUse } from "./stash";

export interface StashContext {
  readonly snapshot: Pick<StashSnapshot, "loaded" | "entries">;
  readonly settings: StashSettings;
  /** Typical yards per cell with the remote override. */
  readonly typical: YardageTable;
  readonly closeness: YarnCloseness;
  /** Opens My yarn. */
  readonly manage: () => void;
}

/** The stash as it changes, with the remote `stash`, `yarnTypical` and `yarnMatch` groups as they are now. */
export function useStashContext(): StashContext {
  const core = useCore();
  const { stash } = core.materials;
  const snapshot = useSyncExternalStore(stash.subscribe, stash.getSnapshot);
  const flags = useSyncExternalStore(core.remoteConfig.subscribe, () => core.remoteConfig.getSnapshot()).config.flags;
  const { bitLeftPercent, threadBeads } = core.materials.stashSettings();
  const settings = useMemo(() => ({ bitLeftPercent, threadBeads }), [bitLeftPercent, threadBeads]);
  const match = flags.yarnMatch;
  const closeness = useMemo(
    () => normalizeCloseness({ veryClose: match.veryCloseDeltaE, close: match.closeDeltaE }),
    [match],
  );
  return {
    snapshot,
    settings,
    typical: core.materials.typicalYardage(),
    closeness,
    manage: () => void core.registry.execute("color.myYarn"),
  };
}

/** The stash entries that take part, worked out again only when the entries, the craft, the weight or any weight change. */
export function useStashUse(
  context: StashContext,
  library: YarnLibrary,
  craft: Craft,
  weight: number,
  anyWeight: boolean,
): StashUse {
  const { entries } = context.snapshot;
  const { settings } = context;
  return useMemo(
    () => stashUse(entries, settings, library, craft, weight, anyWeight),
    [entries, settings, library, craft, weight, anyWeight],
  );
}

export interface StashMatchRequest<C extends ConversionResult> {
  readonly context: StashContext;
  readonly use: StashUse;
  readonly lines: readonly YarnLine[];
  readonly craft: Craft;
  readonly weight: number;
  readonly anyWeight: boolean;
  /** Stash mode. */
  readonly on: boolean;
  readonly chart: C | null;
}

/**
 * The match of the preview, worked out again only when the entries, the
 * lines, the craft, the weight, any weight or the preview change (or the
 * settings they are matched under), never on a mere render.
 */
export function useStashMatch<C extends ConversionResult>({
  context,
  use,
  lines,
  craft,
  weight,
  anyWeight,
  on,
  chart,
}: StashMatchRequest<C>): StashMatchView<C> {
  const { entries } = context.snapshot;
  const { typical, closeness } = context;
  return useMemo(
    () => stashMatchView({ chart, entries, use, lines, closeness, typical, craft, weight, anyWeight, on }),
    [chart, entries, use, lines, closeness, typical, craft, weight, anyWeight, on],
  );
}
