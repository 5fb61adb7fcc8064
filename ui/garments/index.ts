// Garment drafting: the maths every engine drafts with and the garment wording.
export * from "./maths";
export * from "./wording";
