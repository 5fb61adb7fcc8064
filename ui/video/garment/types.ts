// The records of a garment scene: a piece chart in the form that is drawn,
// the regions a garment's views are cut into, the placement of one chart in
// one region, the marks drawn over the pieces, and the scene of them all.
// Garment units (inches) with y pointing up throughout.
import type { Rgb } from "../../base/vocabulary";
import type { ConstructionDirection, RowOrder } from "../../document";

/** A point in garment units, x across, y up. */
export type ScenePoint = readonly [x: number, y: number];

/** A column range [start, end) of a chart. */
export type ColumnRange = readonly [start: number, end: number];

/** A piece chart as it is drawn: its cells, which of them are worked, their colours and cell size. */
export interface PieceChart {
  readonly pieceId: string;
  /** Only on charts drawn as worn. */
  readonly constructionDirection?: ConstructionDirection;
  readonly cols: number;
  readonly rows: number;
  /** The columns of a sleeve worked in one piece that face the front and the back. */
  readonly sleeveFaces?: { readonly front: ColumnRange; readonly back: ColumnRange };
  /** Row-major palette keys, cols × rows. */
  readonly cells: ArrayLike<number>;
  /** One byte a cell: 1 where a stitch is worked, 0 where the chart marks no stitch. */
  readonly place: ArrayLike<number>;
  /** Palette key to colour. */
  readonly rgb: ReadonlyMap<number, Rgb>;
  /** Inches a cell covers across and along. */
  readonly stitchW: number;
  readonly stitchH: number;
  readonly numbering: "topDown" | "bottomUp";
  readonly rowOrder: RowOrder;
  readonly leftHanded: boolean;
  /** Worked sideways, folded, or with back-loop rows. */
  readonly ribbed: boolean;
  /** One byte a cell: 1 where the cell sits on top of the fabric (lettering, pasted stitches). */
  readonly patch?: ArrayLike<number>;
}

export type RegionMode = "ring" | "fill" | "band" | "stretch";

/** A fraction [from, to] of a chart's columns or rows. */
export type Fraction = readonly [from: number, to: number];

/** How a surface is shaded: folds across it, a rounded middle, a gather at the top; opaque covers what lies behind. */
export interface SurfaceShading {
  readonly folds?: number;
  readonly round?: number;
  readonly foldDepth?: number;
  readonly gather?: number;
  readonly opaque?: boolean;
}

/** A frame turned by `theta`, with the chart laid in it turned or mirrored by the flags. */
export interface RegionProjection {
  readonly theta: number;
  readonly transpose?: boolean;
  readonly flipX?: boolean;
  readonly flipY?: boolean;
}

export interface HemWave {
  readonly amplitude: number;
  readonly cycles: number;
  /** Every scallop as deep; otherwise they grow towards the middle. */
  readonly uniform?: boolean;
}

export interface TopWave {
  readonly amplitude: number;
  readonly cycles: number;
  /** The width the waves are counted over; the frame's width when absent. */
  readonly width?: number;
}

/** The drawing flags a region hands on to its placement. */
export interface PlacementLook {
  readonly surface?: SurfaceShading;
  readonly roundedApplique?: boolean;
  readonly curvedBand?: boolean;
  readonly crochetTexture?: boolean;
  readonly crochetKnots?: boolean;
  readonly ribAcross?: boolean;
  readonly stitchDetail?: "sc";
}

/** One visible part of a garment view, tied to the piece whose chart fills it. */
export interface GarmentRegion extends PlacementLook {
  readonly id: string;
  /** Empty for a fill region. */
  readonly pieceId: string;
  /** 0 or 1 for mirrored pairs. */
  readonly copy: number;
  /** Drawing order, rising. */
  readonly z: number;
  /** Only seen through openings. */
  readonly hidden?: boolean;
  readonly outline?: boolean;
  /** How far the region is darkened, 1 for not at all. */
  readonly shade?: number;
  readonly preserveBends?: boolean;
  /** The outer ring. */
  readonly polygon: readonly ScenePoint[];
  readonly holes?: readonly (readonly ScenePoint[])[];
  readonly mode?: RegionMode;
  readonly projection?: RegionProjection;
  /** The piece whose main colour paints a fill region. */
  readonly fillFrom?: string;
  /** Two polylines of as many points, the band's sides. */
  readonly rails?: readonly [readonly ScenePoint[], readonly ScenePoint[]];
  /** The part of the chart's columns and rows to use. */
  readonly slice?: Fraction;
  readonly depthSlice?: Fraction;
  /** Start and end angle of a ring, radians. */
  readonly arc?: Fraction;
  readonly bandTranspose?: boolean;
  readonly bandFlipX?: boolean;
  readonly asWornBandFlipX?: boolean;
  readonly asWornBandFlipY?: boolean;
  readonly fitBandRows?: boolean;
  readonly hemWave?: HemWave;
  readonly topWave?: TopWave;
}

/**
 * One region with its chart laid into it. Everything is in the placement's
 * frame, relative to the frame's centre: a point p lands at the garment
 * point (p.x cos θ − p.y sin θ + fx, p.y cos θ + p.x sin θ + fy).
 */
export interface PiecePlacement extends PlacementLook {
  readonly id: string;
  readonly pieceId: string;
  readonly copy: number;
  readonly z: number;
  readonly hidden: boolean;
  /** No usable chart (or no usable outline): drawn as a dashed outline. */
  readonly missing: boolean;
  readonly outline: boolean;
  readonly shade: number;
  readonly preserveBends?: true;
  readonly theta: number;
  readonly fx: number;
  readonly fy: number;
  readonly w: number;
  readonly h: number;
  /** The outline as x, y pairs; empty when the region's outline was not usable. */
  readonly ring: Float32Array;
  readonly holes: readonly Float32Array[];
  readonly n: number;
  /** 8 a stitch: top-left, top-right, bottom-right, bottom-left corners, x then y. */
  readonly quads: Float32Array;
  /** 3 a stitch. */
  readonly rgb: Uint8Array;
  /** 1 a stitch, 1 for a stitch on top of the fabric; only when some stitch is. */
  readonly patch?: Uint8Array;
  /** rows + 1 counts: the stitches of the worked rows before row r. */
  readonly rowEnds: Uint32Array;
  /** Worked rows: the chart's columns for a sideways band, else its rows. */
  readonly rows: number;
  readonly ribbed: boolean;
  /** The colour of a fill region, else null. */
  readonly fillRgb: Rgb | null;
}

/** A snap or button, or a zipper, drawn over the pieces. */
export interface GarmentMark {
  readonly x: number;
  readonly y: number;
  /** Radius in garment units. */
  readonly r: number;
  readonly material?: string;
  readonly finish?: string;
  readonly zipperPath?: readonly ScenePoint[];
  readonly zipperPull?: ScenePoint;
  readonly zipperColor?: Rgb;
  /** The height a vertical zipper runs up to. */
  readonly zipperTop?: number;
}

export type GarmentView = "front" | "back";

export interface ScenePiece {
  readonly id: string;
  readonly name: string;
  readonly qty: number;
  /** Worked rows of the piece's chart: its columns for a sideways band. */
  readonly rows: number;
  readonly present: boolean;
}

/** A drafted garment flat, front and back, as placements of its pieces. */
export interface GarmentScene {
  /** "front", or "front" and "back". */
  readonly views: readonly GarmentView[];
  readonly placements: { readonly front: readonly PiecePlacement[]; readonly back: readonly PiecePlacement[] };
  readonly pieces: readonly ScenePiece[];
  readonly marks: { readonly front: readonly GarmentMark[]; readonly back: readonly GarmentMark[] };
}
