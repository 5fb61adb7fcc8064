// What the women's jacket drafts from: the size's body record with the
// maker's own measurements over it, the cup, the body and rib gauges and
// the adjustments. The input comes from typing and from stored files, so
// only its own keys are read.
import { DraftError, ownValue, type GarmentInput } from "../../framework";
import { basicInputs, measurementsOver, type GarmentBasics } from "../shared";
import { unknownSizeMessage } from "../varsity-jacket-mens";
import { WOMENS_JACKET_BODY_FIELDS, WOMENS_JACKET_TABLE, type WomensJacketBodyField } from "./table";

export type WomensJacketMeasurements = Readonly<Record<WomensJacketBodyField, number>>;

export interface WomensJacketInputs extends GarmentBasics {
  readonly cup: string;
  /** The body measurements drafted from: the size's, each replaced by the maker's where given. */
  readonly measurements: WomensJacketMeasurements;
}

const sizeIndexOf = (size: unknown): number =>
  typeof size === "string" ? WOMENS_JACKET_TABLE.sizes.indexOf(size) : -1;

/** A size's measurements as the form starts from them, the apex spacing from `bust`. */
function sizeDefaults(size: string, bust: number): Record<WomensJacketBodyField, number> {
  const row = WOMENS_JACKET_TABLE.body[size];
  return {
    bust: row.bust,
    waist: row.waist,
    hips: row.hips,
    crossBack: row.crossBack,
    upperArm: row.upperArm,
    armholeDepth: row.armholeDepth,
    neckToWrist: WOMENS_JACKET_TABLE.range[size].neckToWrist[1],
    backWaistLength: row.backWaistLength,
    apexSpacing: 2 * WOMENS_JACKET_TABLE.bust.apexHalfSpacing * bust,
  };
}

/**
 * A size's measurements, as the measurement form starts from: the body record, the neck to wrist at the top
 * of its range and the bust points 0.2 × the bust apart. An unknown size is the DraftError "unknownSize".
 */
export function womensJacketPrefill(size: string): Record<WomensJacketBodyField, number> {
  if (sizeIndexOf(size) < 0) throw new DraftError("unknownSize", unknownSizeMessage(size), ["size"]);
  return sizeDefaults(size, WOMENS_JACKET_TABLE.body[size].bust);
}

/**
 * The drafting inputs of an input that passed the shared checks, or undefined when the table has no such
 * size. Without a bust-point spacing of the maker's, the bust points are 0.2 × the maker's bust apart.
 */
export function womensJacketInputs(input: GarmentInput): WomensJacketInputs | undefined {
  const { sizes, gauge, ribGauge, body, bust } = WOMENS_JACKET_TABLE;
  const basics = basicInputs(input, sizes, gauge, ribGauge);
  if (!basics) return undefined;
  const makersBust = ownValue(ownValue(input, "measurements"), "bust") as number | undefined;
  return {
    ...basics,
    cup: (ownValue(input, "cup") as string | undefined) ?? bust.baseCup,
    measurements: measurementsOver(
      input,
      WOMENS_JACKET_BODY_FIELDS,
      sizeDefaults(basics.size, makersBust ?? body[basics.size].bust),
    ),
  };
}
