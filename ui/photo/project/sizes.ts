import type { Craft } from "../../base/vocabulary";
import { cellAspectFor, defaultGaugeByCraft, isKnitCraft, stitchGauge, type Gauge } from "../../document/index";
import { hasYarnWeight, projectKind, sizeGroupOf, type SizeGroup } from "./kinds";

/** What a picture or a new chart is made for. */
export interface PhotoProject {
  readonly kindId: string;
  /** Yarn weight, 0 (lace) to 7 (jumbo). */
  readonly weight: number;
  /** Cross stitch only: overrides the kind's fabric count. */
  readonly fabricCount?: number;
  readonly rowStitch?: "sc" | "hdc" | "dc" | "tr";
}

export interface SizePreset {
  readonly id: string;
  readonly labelKey: string;
  readonly widthIn: number;
  readonly heightIn: number;
}

const preset =
  (prefix: string) =>
  (id: string, widthIn: number, heightIn: number): SizePreset => ({
    id,
    labelKey: `${prefix}${id}`,
    widthIn,
    heightIn,
  });
const blanket = preset("newPattern.size.");
const diamond = preset("size.shortcut.diamond.");
const bead = preset("size.shortcut.bead.");
const weave = preset("size.shortcut.weave.");

/** Each group's presets, and which of them a new project starts with. */
export const SIZE_PRESETS: Readonly<
  Record<SizeGroup, { readonly presets: readonly SizePreset[]; readonly defaultId: string }>
> = {
  crochet: {
    presets: [blanket("baby", 30, 36), blanket("throw", 50, 60), blanket("twin", 66, 90), blanket("queen", 90, 90)],
    defaultId: "throw",
  },
  knit: { presets: [blanket("baby", 30, 36), blanket("throw", 50, 60), blanket("scarf", 8, 60)], defaultId: "throw" },
  crossStitch: {
    presets: [blanket("card", 5, 7), blanket("hoop", 6, 6), blanket("frame", 8, 10), blanket("bigFrame", 11, 14)],
    defaultId: "frame",
  },
  diamondPainting: {
    presets: [
      diamond("coaster", 4, 4),
      diamond("card", 5, 7),
      diamond("small", 8, 10),
      diamond("medium", 12, 16),
      diamond("large", 16, 20),
    ],
    defaultId: "small",
  },
  bead: {
    presets: [bead("band", 0.75, 7), bead("cuff", 1.5, 7), bead("strap", 1, 36), bead("panel", 3, 4)],
    defaultId: "band",
  },
  weaving: {
    presets: [
      weave("coaster", 4, 4),
      weave("mug", 5, 7),
      weave("placemat", 12, 18),
      weave("runner", 14, 36),
      weave("wall", 20, 30),
    ],
    defaultId: "placemat",
  },
};

export interface YarnWeight {
  readonly weight: number;
  readonly hookMm: number;
  readonly needleMm: number;
  readonly crochetFactor: number;
  readonly knitFactor: number;
}

const yarn = (
  weight: number,
  hookMm: number,
  needleMm: number,
  crochetFactor: number,
  knitFactor: number,
): YarnWeight => ({
  weight,
  hookMm,
  needleMm,
  crochetFactor,
  knitFactor,
});

/** The eight yarn weights; the factors scale a craft's base gauge (weight 4 is the base). */
export const YARN_WEIGHTS: readonly YarnWeight[] = [
  yarn(0, 2, 2, 2.96, 36.5 / 18),
  yarn(1, 2.75, 2.75, 2.12, 29.5 / 18),
  yarn(2, 3.5, 3.5, 1.44, 24.5 / 18),
  yarn(3, 4.5, 4, 1.16, 22.5 / 18),
  yarn(4, 5, 5, 1, 1),
  yarn(5, 6.5, 6.5, 0.76, 13.5 / 18),
  yarn(6, 9, 9, 0.64, 9 / 18),
  yarn(7, 15, 12.75, 0.48, 6 / 18),
];

export const DEFAULT_WEIGHT = 4;

export function projectCraft(project: PhotoProject): Craft {
  return projectKind(project.kindId).craft;
}

export function projectSizeGroup(project: PhotoProject): SizeGroup {
  return sizeGroupOf(projectCraft(project));
}

export function defaultPreset(group: SizeGroup): SizePreset {
  const { presets, defaultId } = SIZE_PRESETS[group];
  return presets.find((p) => p.id === defaultId)!;
}

/** The project's own count, else its kind's, else 14. */
export function fabricCountOf(project: PhotoProject): number {
  return project.fabricCount ?? projectKind(project.kindId).fabricCount ?? 14;
}

/**
 * The gauge a project's chart gets: none for cross stitch, the craft's own
 * where no yarn weight applies, else the base gauge scaled by the weight.
 */
export function projectGauge(project: PhotoProject): Gauge | undefined {
  const craft = projectCraft(project);
  const rowStitch = project.rowStitch;
  const base =
    (craft === "graphghan" || craft === "tapestry") && (rowStitch === "sc" || rowStitch === "hdc")
      ? stitchGauge(craft, rowStitch)
      : defaultGaugeByCraft(craft);
  if (!base || !hasYarnWeight(craft)) return base;
  const weight = YARN_WEIGHTS[Math.min(7, Math.max(0, Math.round(project.weight)))] ?? YARN_WEIGHTS[DEFAULT_WEIGHT];
  const factor = isKnitCraft(craft) ? weight.knitFactor : weight.crochetFactor;
  return { ...base, stitchesPer4in: base.stitchesPer4in * factor, rowsPer4in: base.rowsPer4in * factor };
}

export function projectCellAspect(project: PhotoProject): number {
  return cellAspectFor(projectCraft(project), projectGauge(project));
}

/** One cell's finished width and height in inches. */
export function cellInches(project: PhotoProject): { readonly widthIn: number; readonly heightIn: number } {
  const gauge = projectGauge(project);
  if (projectCraft(project) === "crossStitch" || !gauge) {
    const side = 1 / fabricCountOf(project);
    return { widthIn: side, heightIn: side };
  }
  return {
    widthIn: (gauge.cellStitches * 4) / gauge.stitchesPer4in,
    heightIn: (gauge.cellRows * 4) / gauge.rowsPer4in,
  };
}
