export { ReportDialog } from "./ReportDialog";
export { CrashReport } from "./CrashReport";
export { reportParams } from "./model";
export { REPORT_TEXT_EN } from "./text.en";
