import type { Craft } from "../../base/vocabulary";

/** The size presets and yarn weights a project offers follow from this group of its craft. */
export type SizeGroup = "crochet" | "knit" | "crossStitch" | "diamondPainting" | "bead" | "weaving";

/**
 * A kind's icon: five rows of five squares, "#" on and "." off, top to
 * bottom. The two mosaic kinds are drawn as four horizontal bars instead.
 */
export type KindGlyph = { readonly squares: readonly string[] } | { readonly bars: readonly boolean[] };

export interface ProjectKind {
  readonly id: string;
  readonly craft: Craft;
  readonly fabricCount?: number;
  readonly titleKey: string;
  readonly descKey: string;
  readonly glyph: KindGlyph;
}

const squares = (rows: string): KindGlyph => ({ squares: rows.split("/") });

function kind(id: string, craft: Craft, glyph: KindGlyph): ProjectKind {
  return { id, craft, titleKey: `newPattern.kind.${id}`, descKey: `newPattern.kind.${id}.desc`, glyph };
}

/** Every project kind, in menu order. */
export const PROJECT_KINDS: readonly ProjectKind[] = [
  kind("c2c", "c2c", squares("....#/...##/..###/.####/#####")),
  kind("graphghan", "graphghan", squares("#####/#.#.#/#####/#.#.#/#####")),
  kind("tapestry", "tapestry", squares("#.##./.##.#/#.#.#/##.#./.#.##")),
  kind("mosaic", "mosaicOverlay", { bars: [true, false, true, false] }),
  kind("mosaicInset", "mosaicInset", { bars: [true, true, false, false] }),
  kind("filet", "filet", squares("#####/#...#/#.#.#/#...#/#####")),
  kind("tunisian", "tunisian", squares("#.#.#/#.#.#/#.#.#/#.#.#/#####")),
  kind("grannyPixel", "grannyPixel", squares("##.##/##.##/...../##.##/##.##")),
  kind("stranded", "knitStranded", squares("#.#.#/.#.#./#####/.#.#./#.#.#")),
  kind("intarsia", "knitIntarsia", squares("##.../##.../###../..###/...##")),
  {
    id: "crossStitch",
    craft: "crossStitch",
    fabricCount: 14,
    titleKey: "start.tile.crossStitch.title",
    descKey: "start.tile.crossStitch.desc",
    glyph: squares("#...#/.#.#./..#../.#.#./#...#"),
  },
  kind("diamondPainting", "diamondPainting", squares("..#../.###./#####/.###./..#..")),
  kind("beadLoom", "beadLoom", squares(".###./...../.###./...../.###.")),
  kind("beadPeyote", "beadPeyote", squares("#####/#.#.#/.#.#./#####/#.#.#")),
  kind("beadBrick", "beadBrick", squares("##.##/#.##./##.##/#.##./##.##")),
  kind("weaving", "weaving", squares("#.#.#/#.#.#/#####/#.#.#/#.#.#")),
];

/** The kind of that id; an unknown id is read as the first kind. */
export function projectKind(id: string): ProjectKind {
  return PROJECT_KINDS.find((k) => k.id === id) ?? PROJECT_KINDS[0];
}

export function sizeGroupOf(craft: Craft): SizeGroup {
  switch (craft) {
    case "crossStitch":
    case "diamondPainting":
    case "weaving":
      return craft;
    case "beadLoom":
    case "beadPeyote":
    case "beadBrick":
      return "bead";
    case "knitStranded":
    case "knitIntarsia":
      return "knit";
    default:
      return "crochet";
  }
}

/** Crafts whose gauge does not follow a yarn weight. */
export function hasYarnWeight(craft: Craft): boolean {
  return !["crossStitch", "diamondPainting", "beadLoom", "beadPeyote", "beadBrick"].includes(craft);
}

/** The cross-stitch fabrics the new-chart screen offers; each is a project kind of craft crossStitch. */
export const FABRIC_KINDS: readonly ProjectKind[] = (
  [
    ["aida14", 14],
    ["aida16", 16],
    ["aida18", 18],
    ["aida11", 11],
    ["evenweave28", 14],
  ] as const
).map(([id, count]) => ({
  ...projectKind("crossStitch"),
  id,
  fabricCount: count,
  titleKey: `newPattern.fabric.${id}`,
  descKey: `newPattern.fabric.${id}.desc`,
}));

/** The four ways into a new chart from the start page. */
export type StartKind = "crochet" | "knit" | "crossStitch" | "blank";

export const START_KINDS: readonly StartKind[] = ["crochet", "knit", "crossStitch", "blank"];

export interface KindRun {
  /** The run's heading key; null for a list of one run. */
  readonly titleKey: string | null;
  readonly kinds: readonly ProjectKind[];
}

const kindsOf = (...ids: string[]) => ids.map(projectKind);

/**
 * The kinds each way in lists, in runs. The blank grid lists every kind:
 * the crochet kinds with granny pixels, the knit crafts, and the rest as
 * stitch and bead.
 */
export function kindRuns(start: StartKind): readonly KindRun[] {
  switch (start) {
    case "crochet":
      return [
        {
          titleKey: null,
          kinds: kindsOf("c2c", "graphghan", "tapestry", "mosaic", "mosaicInset", "filet", "tunisian"),
        },
      ];
    case "knit":
      return [{ titleKey: null, kinds: kindsOf("stranded", "intarsia") }];
    case "crossStitch":
      return [{ titleKey: null, kinds: FABRIC_KINDS }];
    case "blank": {
      const group = (k: ProjectKind) => sizeGroupOf(k.craft);
      return [
        { titleKey: "newPattern.run.crochet", kinds: PROJECT_KINDS.filter((k) => group(k) === "crochet") },
        { titleKey: "newPattern.run.knit", kinds: PROJECT_KINDS.filter((k) => group(k) === "knit") },
        {
          titleKey: "newPattern.run.stitchBead",
          kinds: PROJECT_KINDS.filter((k) => group(k) !== "crochet" && group(k) !== "knit"),
        },
      ];
    }
  }
}
