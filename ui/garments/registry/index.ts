// The garments the pattern maker offers: the table of all thirty and the engines built so far.
export { GARMENT_ENGINE_TABLE, garmentTableRow } from "./table";
export type { GarmentTableFit, GarmentTableRow } from "./table";
export { findGarmentEngine, garmentEngines } from "./registry";
