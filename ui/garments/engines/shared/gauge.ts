// The gauge a garment is drafted at.
import { ownValue, type GarmentInput } from "../../framework";
import type { GarmentGauge } from "../../sizes";

/**
 * The gauge an input gives, replacing the default whole and copied as it stands (validation judges it), or
 * a copy of the engine's default when it gives none.
 */
export function givenGauge(input: GarmentInput, fallback: GarmentGauge): GarmentGauge {
  const gauge = ownValue(input, "gauge");
  if (gauge === undefined) return { ...fallback };
  return {
    stitchesPer4in: ownValue(gauge, "stitchesPer4in") as number,
    rowsPer4in: ownValue(gauge, "rowsPer4in") as number,
  };
}
