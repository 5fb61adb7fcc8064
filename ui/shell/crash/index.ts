export { CrashBoundary, type CrashBoundaryProps, type CrashReportProps } from "./CrashBoundary";
export { CrashScreen, type CrashScreenProps } from "./CrashScreen";
export { CRASH_TEXT_EN } from "./text.en";
