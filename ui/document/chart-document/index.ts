export * from "./document";
export * from "./execute-steps";
export type { HistoryView } from "./history";
