export {
  applyJournalStep,
  EMPTY_TIMELAPSE_JOURNAL,
  isTimelapseJournalEmpty,
  journalEstimate,
  journalStartState,
  replayJournal,
  TIMELAPSE_JOURNAL_ENTRY,
  upgradeTimelapseJournal,
  withoutTimelapseJournal,
  type CellsStep,
  type JournalCellChange,
  type JournalChart,
  type JournalStart,
  type JournalStep,
  type LegacyTimelapseJournal,
  type PaletteStep,
  type ReplayState,
  type TimelapseJournal,
  type TimelapseJournalV2,
  type WholeStep,
} from "./journal";
export { MAX_JOURNAL_BYTES, MAX_JOURNAL_CELLS, readTimelapseJournal, writeTimelapseJournal } from "./codec";
export { trimTimelapseJournal } from "./trim";
export { TimelapseRecorder, type TimelapseRecorderOptions } from "./recorder";
