export { formatMessage, type MessageValues } from "./format";
export {
  createTranslator,
  APP_NAME,
  CHART_FILE_EXT,
  type Translate,
  type TranslatorOptions,
  type PlatformKeyLabels,
} from "./translator";
export { overlayTables, buildCatalogue, type TextTable } from "./tables";
export { CONSTRUCTION_LABELS_EN, createConstructionLabels, type ConstructionLabel } from "./construction";
