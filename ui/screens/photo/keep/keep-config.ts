// Keep details as the remote settings tune it: the conversion settings the
// engine takes and the screen's own thresholds, each value outside its
// range taking the built-in one.
import { useMemo, useSyncExternalStore } from "react";
import { normaliseKeepSettings, type KeepDetailsSettings } from "../../../photo";
import { useCore } from "../../../shell/core";

export interface KeepDetailsConfig {
  readonly settings: KeepDetailsSettings;
  /** Off only when the remote settings say false. */
  readonly faceDetection: boolean;
  /** The simplify level keep details starts at, never past the last stop. */
  readonly defaultSimplify: number;
  /** The smallest face looked for, as a percentage of the picture. */
  readonly minFacePercent: number;
  /** From this many faces on, the status suggests more colours. */
  readonly manyFaces: number;
  /** Above this share (percent) protected, the screen says there is little left to simplify. */
  readonly mostlyProtectedPercent: number;
}

const within = (v: unknown, lo: number, hi: number, fallback: number): number =>
  typeof v === "number" && Number.isFinite(v) && v >= lo && v <= hi ? v : fallback;

/** The configuration from the remote group `keepDetails` (anything else gives the built-in values). */
export function keepDetailsConfig(group: unknown): KeepDetailsConfig {
  const v = (group && typeof group === "object" ? group : {}) as Record<string, unknown>;
  const settings = normaliseKeepSettings(v);
  const lastStop = settings.simplifyCleanup.length - 1;
  return {
    settings,
    faceDetection: v.faceDetection !== false,
    defaultSimplify: Math.min(lastStop, Math.round(within(v.defaultSimplify, 0, 7, 2))),
    minFacePercent: within(v.minFacePercent, 0, 50, 1.5),
    manyFaces: Math.round(within(v.manyFaces, 1, 100, 6)),
    mostlyProtectedPercent: within(v.mostlyProtectedPercent, 1, 100, 60),
  };
}

/** The levels "Simplify background" offers: 0 to the last stop, at least one step. */
export const simplifyTop = (config: KeepDetailsConfig): number =>
  Math.max(1, config.settings.simplifyCleanup.length - 1);

/** The configuration of the remote settings in force, following a newer document. */
export function useKeepDetailsConfig(): KeepDetailsConfig {
  const { remoteConfig } = useCore();
  const group = useSyncExternalStore(remoteConfig.subscribe, () => remoteConfig.getSnapshot()).config.flags.keepDetails;
  return useMemo(() => keepDetailsConfig(group), [group]);
}
