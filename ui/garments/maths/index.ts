export {
  displayNumber,
  distributeEvenly,
  round3,
  roundDecimalExact,
  roundHalfEven,
  roundHalfEvenTo,
  roundHalfUp,
  roundToHalfInch,
  roundToQuarter,
} from "./rounding";
export { cosOfAngle, seriesCos, seriesSin, sinOfAngle, smoothstep, smoothstepInverse, splitCube } from "./trig";
export { seriesExp, seriesLog, seriesPower } from "./powers";
export { distance, pointAlong, polygonArea, polylineLength, quarterEllipse } from "./curves";
export type { Point } from "./curves";
export {
  checkRowStitches,
  landmarkCell,
  mirrorIntervals,
  normaliseIntervals,
  rectangleProfile,
  RowCollapseError,
  shapingEvents,
} from "./profiles";
export type { Interval, ProfileRow, RowProfile, ShapingEvent } from "./profiles";
export { bandJoin, stripeSections } from "./bands";
export type { BandJoin } from "./bands";
export { bandOutline, boundingBox, catmullRom, clipHalfPlane, cubicBezier, dressSizeRow, ellipticalArc } from "./dress";
export type { BoundingBox } from "./dress";
