// What the garment engines share beyond the framework: the block of set-in and dropped shoulders.
export {
  armholeCurve,
  armholeNotches,
  armholeWithCap,
  capCurve,
  deepenArmhole,
  panelProfile,
  shoulderWithDrop,
  SMOOTHSTEP_INVERSE_TABLE,
  solveHalfBicep,
} from "./block";
export type { ArmholeNotches, CappedArmhole, DeepenedArmhole, ShoulderDrop } from "./block";
export { deepFreeze, keptFrozen } from "./freeze";
export { givenGauge } from "./gauge";
export { basicInputs, gaugesOf, measurementsOver } from "./inputs";
export { engineTableFields } from "./engine-table";
export type { OfferedTable } from "./engine-table";
export type { GarmentBasics, GarmentGauges } from "./inputs";
export { rowsBetweenGiven } from "./derived";
export { draftRecord } from "./draft";
export type { DraftRecordFields } from "./draft";
export type { BodyRow } from "./derived";
export { checkedSize, validateInFrame } from "./validation";
export type { GaugeWindow, ValidationFrame } from "./validation";
export { buildBandPiece, evenBandRows } from "./bands";
export type { BandPieceOptions } from "./bands";
export {
  buildDressPiece,
  buildHatPiece,
  buildPantsPiece,
  buildPonchoPiece,
  buildPulloverPiece,
  buildSkirtPiece,
  pulloverBandJoin,
} from "./builders";
export type { CountedPieceOptions } from "./builders";
