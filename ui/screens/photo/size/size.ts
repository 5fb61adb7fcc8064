// The size step's rules: the project and its yarn weight, the presets, and a
// custom size typed as cells or as a finished length, with its two sides
// either linked (one typed, the other following the picture's shape) or free.
import {
  FABRIC_KINDS,
  defaultPreset,
  projectKind,
  projectSizeGroup,
  type ChartSizeChoice,
  type ChartSizePlan,
  type PhotoProject,
} from "../../../photo";
import type { PhotoSettings } from "../settings/state";

export type SizeSide = "cols" | "rows";

/** The custom size's sides are linked unless both were fixed. */
export const isLinked = (size: ChartSizeChoice): boolean => size.kind !== "custom" || !size.free;

/**
 * Another project kind: the weight and row stitch stay, the fabric count of
 * the one before goes; leaving the size group starts from the new group's
 * default preset.
 */
export function withKind(s: PhotoSettings, kindId: string): PhotoSettings {
  const { fabricCount: _dropped, ...kept } = s.project;
  const project: PhotoProject = { ...kept, kindId };
  const sameGroup = projectSizeGroup(project) === projectSizeGroup(s.project);
  return {
    ...s,
    project,
    size: sameGroup ? s.size : { kind: "preset", id: defaultPreset(projectSizeGroup(project)).id },
  };
}

export const withWeight = (s: PhotoSettings, weight: number): PhotoSettings => ({
  ...s,
  project: { ...s.project, weight },
});

/** A preset, or Custom with the typed width (100 cells when nothing usable is typed). */
export function chooseSize(s: PhotoSettings, entry: string, typedCols: number | undefined): PhotoSettings {
  if (entry !== "custom") return { ...s, size: { kind: "preset", id: entry } };
  return { ...s, size: { kind: "custom", cols: typedCols ?? 100 } };
}

/**
 * A committed side, in cells. Linked: the width alone, or the length
 * leading with the width the plan wants; free: both sides fixed, the other
 * taken from the custom size or else from the plan.
 */
export function commitSide(s: PhotoSettings, plan: ChartSizePlan, side: SizeSide, cells: number): PhotoSettings {
  if (isLinked(s.size)) {
    const size: ChartSizeChoice =
      side === "cols"
        ? { kind: "custom", cols: cells }
        : { kind: "custom", cols: plan.wantCols, rows: cells, lead: "rows" };
    return { ...s, size };
  }
  const other =
    s.size.kind === "custom"
      ? { cols: s.size.cols, rows: s.size.rows ?? plan.wantRows }
      : { cols: plan.wantCols, rows: plan.wantRows };
  return { ...s, size: { kind: "custom", ...other, [side]: cells, free: true } };
}

/** The link button: linking keeps the width the plan wants; unlinking fixes both wanted sides. */
export function setLinked(s: PhotoSettings, plan: ChartSizePlan, linked: boolean): PhotoSettings {
  const size: ChartSizeChoice = linked
    ? { kind: "custom", cols: plan.wantCols }
    : { kind: "custom", cols: plan.wantCols, rows: plan.wantRows, free: true };
  return { ...s, size };
}

/** The fabric a cross-stitch project is on: the start page's fabric of that count, else the kind. */
export function fabricTitleKey(project: PhotoProject): string {
  const fabric =
    project.fabricCount === undefined ? undefined : FABRIC_KINDS.find((k) => k.fabricCount === project.fabricCount);
  return (fabric ?? projectKind(project.kindId)).titleKey;
}
