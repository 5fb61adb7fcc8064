// What a garment engine offers straight from its size table.
import type { GarmentEngine, GarmentFit, GarmentSection, GarmentStitch } from "../../framework";
import type { GarmentGauge } from "../../sizes";

/** The parts of a size table an engine offers as they stand. */
export interface OfferedTable {
  readonly sizes: readonly string[];
  /** The sizes whose body values are estimates; a table without them has none. */
  readonly estimatedSizes?: readonly string[];
  readonly fits: readonly GarmentFit[];
  readonly stitches: readonly GarmentStitch[];
  readonly sections: readonly GarmentSection[];
  readonly gauge: GarmentGauge;
}

/** An engine's sizes, estimated sizes, fits and stitches from its table, with copies of the sections and default gauge. */
export const engineTableFields = (
  table: OfferedTable,
): Pick<GarmentEngine, "sizes" | "estimatedSizes" | "fits" | "stitches" | "sections" | "defaultGauge"> => ({
  sizes: table.sizes,
  estimatedSizes: table.estimatedSizes ?? [],
  fits: table.fits,
  stitches: table.stitches,
  sections: structuredClone(table.sections),
  defaultGauge: { ...table.gauge },
});
