// The font stores over the storage services: preferences, measures and the
// user font index, the downloaded-font index, the web-font list and the
// signed catalogue, and the user's object library. Each index or settings file that was unreadable is kept
// aside before writing.
export * from "./kept-file";
export * from "./marked-recent";
export * from "./prefs";
export * from "./clipart-prefs";
export * from "./measures";
export * from "./user-index";
export * from "./user-fonts";
export * from "./downloaded-index";
export * from "./web-fonts";
export * from "./catalogue-document";
export * from "./catalogue";
export * from "./library";
