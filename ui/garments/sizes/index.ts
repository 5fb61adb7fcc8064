export { finishedMeasurementList, labelFromKey, measurementFieldsFor, UPPER_BODY_LETTERS } from "./fields";
export type { MeasurementField, MeasurementLetter, MeasurementVisibility } from "./fields";
export type { BodyValue, GarmentGauge, GarmentSizeTable } from "./table";
