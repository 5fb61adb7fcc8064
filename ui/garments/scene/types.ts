// The records the scene's parts share: a garment set, a drafted piece of
// it, and what a region builder works from and gives.
import type { GarmentMark, GarmentRegion, GarmentView, PieceChart } from "../../video/garment";
import type { GarmentDraft, GarmentInput } from "../framework";

/** One garment's set of piece charts. */
export interface GarmentSet {
  readonly key: string;
  readonly garmentId: string;
  readonly size: string;
  readonly setId?: string;
  /** The stored input, copied; absent when the record holds none or one that cannot be copied within bounds. */
  readonly input?: Readonly<Record<string, unknown>>;
}

export interface SetPiece {
  readonly id: string;
  readonly name: string;
  readonly qty: number;
}

/** What a region builder works from. */
export interface RegionContext {
  readonly draft: GarmentDraft;
  readonly input: GarmentInput;
  readonly pictures: ReadonlyMap<string, PieceChart>;
  /** Fit the silhouette to the charts. */
  readonly fitted: boolean;
}

export interface RegionLayout {
  readonly views: readonly GarmentView[];
  readonly regions: Readonly<Record<GarmentView, readonly GarmentRegion[]>>;
  readonly marks: Readonly<Record<GarmentView, readonly GarmentMark[]>>;
}

export type RegionBuilder = (context: RegionContext) => RegionLayout;
