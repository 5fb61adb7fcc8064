// Yarn amounts: units, typical figures, estimates, thread, beads, dye lots and sizes.
export * from "./units";
export * from "./typical";
export {
  estimateYardage,
  skeinsFor,
  skeinsNeeded,
  yardsPerCellFromSwatch,
  type EstimateOptions,
  type PerKey,
  type Swatch,
  type YardageEstimate,
  type YardageRow,
} from "./estimate";
export * from "./cross-stitch";
export * from "./chart";
export * from "./beads";
export * from "./dye-lots";
export * from "./sizes";
