// The garment cards of the pattern maker's picker, the screen record of each engine, the lookups over them
// and the constants the screens share.
export type {
  FinishedRow,
  GarmentAudience,
  GarmentCard,
  GarmentScreenRecord,
  GarmentStyle,
  GeometryBuilder,
  LengthAdjuster,
  OptionValue,
  OptionValues,
  PartCondition,
  PieceTag,
  ScreenDrawing,
  ScreenNumber,
  ScreenOption,
  ScreenPart,
} from "./types";
export { GARMENT_CARDS, garmentCard } from "./cards";
export { SCREEN_RECORDS } from "./records";
export { highlightOf, RIGHT_SLEEVE, withRightSleeve } from "./geometry";
export {
  cardOfEngine,
  cardRecords,
  defaultEngine,
  engineFor,
  engineInput,
  enginesForAudience,
  initialOptions,
  isEngineOffered,
  optionChoices,
  partsShown,
  screenRecord,
  stylesOffered,
} from "./lookups";
export { SCREEN_TEXT_SUFFIXES, SCREEN_WORDING_KEYS } from "./wording-keys";
export { clampLengthAdjust, HOUSE_GAUGE, LENGTH_ADJUST_LIMIT, LENGTH_ADJUST_STEP, stepLengthAdjust } from "./constants";
