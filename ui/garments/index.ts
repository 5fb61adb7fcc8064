// Garment drafting: the maths every engine drafts with, the garment wording,
// finished measurements and size tables, the drafting framework, piece
// charts, assembly, the drafting pipeline, the yarn estimate and the engines;
// the drawings of finished garments, the schematic views' geometry, and the
// pattern maker's garment cards and screen records.
export * from "./maths";
export * from "./wording";
export * from "./sizes";
export * from "./framework";
export * from "./charts";
export * from "./assembly";
export * from "./yarn";
export * from "./draft";
export * from "./engines";
export * from "./registry";
export * from "./illustrations";
export * from "./schematic";
export * from "./cards";
export * from "./scene";
