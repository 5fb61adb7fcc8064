// What the children's garments draft from: the size's row of the table and
// its group, the fit's ease for the size, the body measurements with the
// maker's own in place of the size's, the body and rib gauges, the
// adjustments and the jacket's pocket and snap options. Only the input's own
// keys are read.
import { ownValue, type GarmentInput } from "../../framework";
import type { GarmentGauge } from "../../sizes";
import { gaugesOf, measurementsOver } from "../pullover-sweater-mens";
import {
  KIDS_BODY_FIELDS,
  KIDS_TABLE,
  type KidsBody,
  type KidsGarment,
  type KidsGroupDimensions,
  type KidsSizeRow,
  type KidsStyle,
} from "./table";

/** A pocket the maker placed, in inches and degrees from the front edge and the hem. */
export interface ChildPocket {
  readonly openingLength: number;
  readonly bottom: number;
  readonly centreFromFrontEdge: number;
  readonly angleDegrees: number;
  readonly weltWidth: number;
  readonly pouchWidth: number;
  readonly pouchHeight: number;
}

/** The snaps the maker asked for: a count or positions, the insets and the hardware. */
export interface ChildClosure {
  readonly count?: number;
  readonly topInset?: number;
  readonly bottomInset?: number;
  readonly snapDiameter?: number;
  readonly clearance?: number;
  readonly minSpacing?: number;
  readonly positionsFromBottom?: readonly number[];
}

export interface KidsInputs {
  readonly garment: KidsGarment;
  readonly size: string;
  readonly row: KidsSizeRow;
  readonly dims: KidsGroupDimensions;
  readonly style: KidsStyle;
  readonly fit: string;
  readonly ease: number;
  readonly stitch: string;
  readonly measurements: KidsBody;
  readonly gauge: GarmentGauge;
  readonly ribGauge: GarmentGauge;
  readonly spi: number;
  readonly rpi: number;
  readonly ribRpi: number;
  readonly lengthAdjust: number;
  readonly sleeveAdjust: number;
  readonly plainRibs: boolean;
  readonly smallPockets: boolean;
  readonly neckCord: boolean;
  readonly pocket?: ChildPocket;
  readonly closure?: ChildClosure;
}

/** The plain error of a size the children's table has not. */
const unknownKidsSizeMessage = (size: string) => `Unknown children's size "${size}".`;

/** A size's body measurements, as the measurement form starts from. An unknown size is a `RangeError`. */
export function kidsPrefill(size: string): Record<string, number> {
  const row = Object.hasOwn(KIDS_TABLE.rows, size) ? KIDS_TABLE.rows[size] : undefined;
  if (!row) throw new RangeError(unknownKidsSizeMessage(size));
  return { ...row.body };
}

/** The drafting inputs of an input that passed the shared checks, or undefined for a size the table has not. */
export function kidsInputs(garment: KidsGarment, input: GarmentInput): KidsInputs | undefined {
  const size = ownValue(input, "size");
  if (typeof size !== "string" || !KIDS_TABLE.sizes.includes(size)) return undefined;
  const row = KIDS_TABLE.rows[size];
  const style = KIDS_TABLE.styles[garment];
  const fit = (ownValue(input, "fit") as string | undefined) ?? style.fit;
  const gauges = gaugesOf(input, KIDS_TABLE.gauge, KIDS_TABLE.ribGauge);
  const pocket = ownValue(input, "childPocket") as ChildPocket | undefined;
  const closure = ownValue(input, "childClosure") as ChildClosure | undefined;
  return {
    garment,
    size,
    row,
    dims: KIDS_TABLE.groups[row.group],
    style,
    fit,
    ease: row.ease[style.fit as "classic" | "roomy"],
    stitch: (ownValue(input, "stitch") as string | undefined) ?? "sc",
    measurements: measurementsOver(input, KIDS_BODY_FIELDS, kidsPrefill(size) as Record<keyof KidsBody, number>),
    gauge: gauges.gauge,
    ribGauge: gauges.ribGauge,
    spi: gauges.spi,
    rpi: gauges.rpi,
    ribRpi: gauges.ribRpi,
    lengthAdjust: (ownValue(input, "lengthAdjust") as number | undefined) ?? 0,
    sleeveAdjust: (ownValue(input, "sleeveAdjust") as number | undefined) ?? 0,
    plainRibs: ownValue(input, "plainRibs") === true,
    smallPockets: ownValue(input, "smallPockets") === true,
    neckCord: ownValue(input, "neckCord") === true,
    ...(pocket !== undefined && { pocket }),
    ...(closure !== undefined && { closure }),
  };
}
