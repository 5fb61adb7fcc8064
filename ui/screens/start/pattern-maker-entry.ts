// Where the start page offers the pattern maker: its tile and its navigation
// entry, each while the remote feature flags switch it on, and the beta
// notice's badge on the tile while that notice is on.
import { useSyncExternalStore } from "react";
import { useCore } from "../../shell/core";
import { BUILT_IN_CONFIG } from "../../shell/remote-config";

export interface PatternMakerEntry {
  readonly tile: boolean;
  readonly nav: boolean;
  /** The badge text, or null while the notice is off. */
  readonly badge: string | null;
}

export function usePatternMakerEntry(): PatternMakerEntry {
  const { remoteConfig, t } = useCore();
  const flags = useSyncExternalStore(remoteConfig.subscribe, () => remoteConfig.getSnapshot()).config.flags;
  const on = (id: string) => Object.hasOwn(flags.flags, id) && flags.flags[id] === true;
  const group = flags.patternMaker;
  const remote = group.badge.trim();
  const badge = remote === "" || remote === BUILT_IN_CONFIG.flags.patternMaker.badge ? t("pm.beta.badge") : remote;
  return {
    tile: on("pattern-maker") && on("pattern-maker.home-card"),
    nav: on("pattern-maker") && on("pattern-maker.side-list"),
    badge: group.beta === false ? null : badge,
  };
}
