// The code a chart tab's documents run on: the chart document with its
// features, the garment pieces made into documents and their save request,
// the time-lapse recorder with its journal, and the replacing of a chart's
// content by a file's. None of it runs before the first chart tab,
// so `code.ts` loads this module on its own: no module of the start names
// these values.
export {
  ChartDocument,
  TIMELAPSE_JOURNAL_ENTRY,
  TimelapseRecorder,
  readTimelapseJournal,
  replacePatternCommand,
  withoutTimelapseJournal,
  writeTimelapseJournal,
} from "../../document/index";
export {
  garmentSaveRequest,
  pickActivePiece,
  pieceProgressKey,
  pieceRuntimesOf,
  readablePatterns,
  tabPieces,
  toGarmentDocument,
} from "../../document/garment/index";
