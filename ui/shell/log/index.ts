export { AppLog, MEMORY_LINES, FLUSH_DELAY_MS, type AppLogOptions } from "./log";
export {
  formatLogLine,
  failureText,
  FAILURE_TEXT_LIMIT,
  type LogLevel,
  type LogFields,
  type LogFieldValue,
} from "./format";
export { scrubText, scrubLogLine, type ScrubContext } from "./scrub";
export { LOG_FOLDER, DAY_FILE_CAP, DAY_FILE_KEEP, LOG_FOLDER_CAP, RETENTION_DAYS, dayFilePath } from "./day-files";
export { LogWriteError } from "./errors";
