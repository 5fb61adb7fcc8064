// The women's and girls' skirts (A-line, tiered and pencil): their size tables, inputs and geometry,
// validation, pieces, finished measurements and engines.
export { SKIRT_GIRLS_ID, SKIRT_LENGTHS, SKIRT_STYLES, SKIRT_TABLE, SKIRT_WOMENS_ID } from "./table";
export type { SkirtId, SkirtLength, SkirtShape, SkirtSizeRow, SkirtStyle } from "./table";
export { checkedSkirtInputs, quarterWidth, SKIRT_FIELDS, skirtGeometry, skirtInputs, skirtPrefill } from "./geometry";
export type { CheckedSkirtInputs, SkirtGeometry, SkirtInputs } from "./geometry";
export { skirtGeometryErrors, validateSkirt } from "./validate";
export { panelRowStitches, SKIRT_LETTERS, skirtDraft, skirtFinished, skirtPieces } from "./pieces";
export { girlsSkirtEngine, womensSkirtEngine } from "./engine";
