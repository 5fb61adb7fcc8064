// The finished look's options, their defaults and the model they pick.
import type { Rgb } from "../../base/vocabulary";
import type { FinishedEdge } from "../source/settings";
import type { RenderSource } from "../source/types";
import type { TurnedSide } from "../yarn/models/crochet-rows";
import { chooseYarnModel, yarnLookOf } from "../yarn/looks";
import type { YarnLook, YarnModel } from "../yarn/model";

export interface FinishedLookOptions {
  /** The look to use instead of the craft's. */
  readonly look?: YarnLook;
  /** Row stitch of crochet looks; default the chart's instruction row stitch, else "sc". */
  readonly stitch?: string;
  readonly turned?: TurnedSide | null;
  readonly seed?: number;
  readonly backdrop?: Rgb;
  /** Cells of margin around the chart. */
  readonly padCells?: number;
  readonly tileCacheBytes?: number;
  readonly minStitchPx?: number;
  readonly edge?: FinishedEdge;
  readonly drape?: boolean;
}

export const FINISHED_SEED = 5_707_716;
export const FINISHED_BACKDROP: Rgb = { r: 236, g: 233, b: 227 };
export const FINISHED_TILE_CACHE_BYTES = 67_108_864;
export const FABRIC_COLOUR: Rgb = { r: 244, g: 241, b: 233 };

/** Options with every default filled in and every value made usable. */
export interface ResolvedOptions {
  readonly look: YarnLook;
  readonly stitch: string;
  readonly turned: TurnedSide | undefined;
  readonly seed: number;
  readonly backdrop: Rgb;
  readonly padCells: number;
  readonly tileCacheBytes: number;
  readonly minStitchPx: number;
  readonly edge: FinishedEdge;
  readonly drape: boolean;
}

const finiteOr = (value: number | undefined, fallback: number): number =>
  value !== undefined && Number.isFinite(value) ? value : fallback;

export function resolveOptions(source: RenderSource, options: FinishedLookOptions): ResolvedOptions {
  const look = options.look ?? yarnLookOf(source.craft);
  const edge = options.edge ?? { kind: "plain" };
  return {
    look,
    stitch: options.stitch ?? source.instructions?.rowStitch ?? "sc",
    turned: options.turned ?? undefined,
    seed: finiteOr(options.seed, FINISHED_SEED) >>> 0,
    backdrop: options.backdrop ?? FINISHED_BACKDROP,
    padCells: Math.max(0, finiteOr(options.padCells, look === "cross" ? 2 : 0.4)),
    tileCacheBytes: Math.max(0, finiteOr(options.tileCacheBytes, FINISHED_TILE_CACHE_BYTES)),
    minStitchPx: Math.max(1, finiteOr(options.minStitchPx, 3)),
    // A hoop holds only cross stitch on fabric; every other look shows its edge plain.
    edge: edge.kind === "hoop" && look !== "cross" ? { kind: "plain" } : edge,
    drape: options.drape ?? false,
  };
}

/** A craft whose own look is each look, so that a chosen look draws with that craft's model. */
const LOOK_CRAFTS = {
  cross: "crossStitch",
  c2c: "c2c",
  filet: "filet",
  granny: "grannyPixel",
  knit: "knitStranded",
  bead: "beadLoom",
  beadUpright: "beadBrick",
  drill: "diamondPainting",
  weave: "weaving",
} as const;

export interface FinishedModel {
  readonly model: YarnModel;
  readonly maskKey: number;
  /** Tapestry crochet carries the row's other colours inside its stitches. */
  readonly carries: boolean;
}

/**
 * The crochet look takes the row model of the stitch (turned when asked) on
 * every craft but tunisian, which has its own; other looks take their model.
 */
export function finishedModel(source: RenderSource, options: ResolvedOptions): FinishedModel {
  const craft =
    options.look === "crochet"
      ? source.craft !== undefined && yarnLookOf(source.craft) === "crochet"
        ? source.craft
        : "graphghan"
      : LOOK_CRAFTS[options.look];
  const chosen = chooseYarnModel({
    craft,
    rowStitch: options.stitch,
    turned: options.turned,
    cols: source.grid.cols,
  });
  const rowModel = options.look === "crochet" && craft !== "tunisian";
  return { ...chosen, carries: rowModel && craft === "tapestry" };
}
