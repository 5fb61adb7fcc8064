// The part-stitch, backstitch and no-stitch tools: their sessions, the
// commands that mark cells and the tools' options.
export * from "./backstitch";
export * from "./commands";
export * from "./fractional";
export * from "./geometry";
export * from "./no-stitch";
export * from "./sessions";
export * from "./strings";
