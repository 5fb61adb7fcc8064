// The two-rectangle and circular ponchos for children, women and men: their size tables, inputs, geometry,
// validation, finished measurements, pieces and engines.
export { PONCHO_SHAPES, PONCHO_TABLE, ponchoId } from "./table";
export type { PonchoConstruction, PonchoShape, PonchoSizeRow } from "./table";
export { checkedPonchoInputs, PONCHO_FIELDS, ponchoInputs, ponchoPrefill } from "./inputs";
export type { CheckedPonchoInputs, PonchoField, PonchoInputs, PonchoKind } from "./inputs";
export { neckTarget, ponchoGeometry, ponchoHang } from "./geometry";
export type { PonchoCircle, PonchoGeometry, PonchoNotch, PonchoPanels } from "./geometry";
export { ponchoArea, validatePoncho } from "./validate";
export { CIRCULAR_LETTERS, ponchoFinished, TWO_RECTANGLE_LETTERS } from "./finished";
export { ponchoBandJoin, ponchoDraft, ponchoPieces, RING_MARKERS } from "./pieces";
export {
  circularPonchoKidsEngine,
  circularPonchoMensEngine,
  circularPonchoWomensEngine,
  twoRectanglePonchoKidsEngine,
  twoRectanglePonchoMensEngine,
  twoRectanglePonchoWomensEngine,
} from "./engine";
