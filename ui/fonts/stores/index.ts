// The font stores over the storage services: preferences, measures and the
// user font index. Each keeps an unreadable file aside before writing.
export * from "./kept-file";
export * from "./prefs";
export * from "./measures";
export * from "./user-index";
export * from "./user-fonts";
