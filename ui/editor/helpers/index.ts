// Small rule-carrying functions that several parts of the editor share.
// Stateless (but for the cache of licence texts); they draw nothing.
export * from "./errors";
export * from "./texts";
export * from "./yarn";
export * from "./photo";
export * from "./fonts";
export * from "./dates";
export * from "./text-ranges";
export * from "./cells";
export * from "./lettering";
export * from "./caret";
export * from "./placeholders";
