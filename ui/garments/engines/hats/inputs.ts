// What a hat drafts from: the size, fit and stitch, the head circumference
// (the size's nominal unless the maker gives one), the crown and brim
// styles and the gauge. The input comes from typing and from stored files,
// so only its own keys are read; validation judges what is read.
import { DraftError, ownValue, type GarmentInput } from "../../framework";
import type { GarmentGauge } from "../../sizes";
import { englishGarmentWording } from "../../wording";
import { BEANIE_ID, HAT_TABLE, headSizeOf, type HatId, type HeadSize } from "./table";

export interface HatInputs {
  readonly hat: HatId;
  readonly size: HeadSize;
  readonly fit: unknown;
  readonly stitch: unknown;
  readonly head: unknown;
  readonly crown: unknown;
  /** The beanie's brim; nothing for the other hats unless the input names one. */
  readonly brim: unknown;
  readonly gauge: { readonly stitchesPer4in: unknown; readonly rowsPer4in: unknown };
}

/** Inputs whose every value validation has accepted. */
export interface CheckedHatInputs {
  readonly hat: HatId;
  readonly size: HeadSize;
  readonly fit: string;
  readonly head: number;
  readonly crown: "flat" | "domed";
  readonly folded: boolean;
  readonly gauge: GarmentGauge;
  readonly ribGauge: GarmentGauge;
  readonly spi: number;
  readonly rpi: number;
  readonly ribRpi: number;
}

/** The size a hat offers, or nothing. */
export function offeredSize(hat: HatId, size: unknown): HeadSize | undefined {
  return HAT_TABLE.sizes[hat].includes(size as string) ? headSizeOf(size) : undefined;
}

/** The body measurements of a size: its nominal head. An unknown size fails with "unknownSize". */
export function hatPrefill(hat: HatId, size: string): Record<string, number> {
  const known = offeredSize(hat, size);
  if (!known) throw new DraftError("unknownSize", englishGarmentWording.text("issue.hatSize"), ["size"]);
  return { headCircumference: known.nominal };
}

/** The inputs read from a hat input of an offered size; nothing for any other size. */
export function hatInputs(hat: HatId, input: GarmentInput): HatInputs | undefined {
  const size = offeredSize(hat, ownValue(input, "size"));
  if (!size) return undefined;
  const given = ownValue(ownValue(input, "measurements"), "headCircumference");
  const gauge = ownValue(input, "gauge");
  return {
    hat,
    size,
    fit: ownValue(input, "fit") ?? "classic",
    stitch: ownValue(input, "stitch") ?? "sc",
    head: given ?? size.nominal,
    crown: ownValue(input, "crown") ?? "flat",
    brim: ownValue(input, "brim") ?? (hat === BEANIE_ID ? "ribbed" : undefined),
    gauge:
      gauge === undefined
        ? HAT_TABLE.gauge
        : { stitchesPer4in: ownValue(gauge, "stitchesPer4in"), rowsPer4in: ownValue(gauge, "rowsPer4in") },
  };
}

/** The drafting values of inputs validation has accepted. */
export function checkedHatInputs(inputs: HatInputs): CheckedHatInputs {
  const gauge = inputs.gauge as GarmentGauge;
  const ribGauge = {
    stitchesPer4in: gauge.stitchesPer4in,
    rowsPer4in: (gauge.rowsPer4in * HAT_TABLE.ribRowsPer16Rounds) / HAT_TABLE.gauge.rowsPer4in,
  };
  return {
    hat: inputs.hat,
    size: inputs.size,
    fit: inputs.fit as string,
    head: inputs.head as number,
    crown: inputs.crown as "flat" | "domed",
    folded: inputs.brim === "folded",
    gauge: { ...gauge },
    ribGauge,
    spi: gauge.stitchesPer4in / 4,
    rpi: gauge.rowsPer4in / 4,
    ribRpi: ribGauge.rowsPer4in / 4,
  };
}
