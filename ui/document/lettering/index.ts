export * from "./note";
export * from "./note-record";
export * from "./records";
export * from "./orientation";
export * from "./note-step";
export * from "./follow-grid";
export { rideWithBlock, type PlacedCell, type BlockRide } from "./ride";
export * from "./follow-layers";
